// Small helpers of the triangulator tests: captured standard streams, a
// scratch current directory and a folder for the diagnostic files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/TempFolder.h"
#include "triangle/PolygonRings.h"
#include "triangle/Triangulate.h"

namespace tarvo::triangle::testing {

struct Outcome {
  bool ok = false;
  std::string out;
  std::string err;
};

// Runs entry() with standard output and error captured.
template <typename Entry>
Outcome RunCapturedWith(Entry&& entry) {
  Outcome o;
  std::fflush(stdout);
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  o.ok = entry();
  std::fflush(stdout);
  std::fflush(stderr);
  o.err = ::testing::internal::GetCapturedStderr();
  o.out = ::testing::internal::GetCapturedStdout();
  return o;
}

// The triangulator's hgrid route, crossing test first.
inline Outcome RunCaptured(PolygonRings& rings, Strategy strategy = Strategy::kFast) {
  return RunCapturedWith([&] { return Triangulate(rings, strategy); });
}

// The same route on any rings, crossing ones included.
inline Outcome RunCapturedUnchecked(PolygonRings& rings, Strategy strategy = Strategy::kFast) {
  return RunCapturedWith([&] { return TriangulateUnchecked(rings, strategy); });
}

/// A text file as text (Windows ends its lines with CR LF).
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A fresh empty current directory for the length of a test.
class ScratchDirectory {
 public:
  ScratchDirectory() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder_.path());
  }
  ~ScratchDirectory() { std::filesystem::current_path(previous_); }
  const std::filesystem::path& path() const { return folder_.path(); }

 private:
  ::tarvo::testing::TempFolder folder_{"tarvo-triangle"};
  std::filesystem::path previous_;
};

// A fresh folder named in TARVO_TRIANGLE_DIAGNOSTICS for the length of a
// test; the variable is cleared again afterwards.
class DiagnosticsFolder {
 public:
  DiagnosticsFolder() { Set(folder_.path().string().c_str()); }
  ~DiagnosticsFolder() { Set(nullptr); }
  std::filesystem::path File(const char* name) const { return folder_.path() / name; }

  static void Set(const char* value) {
#ifdef _WIN32
    _putenv_s("TARVO_TRIANGLE_DIAGNOSTICS", value ? value : "");
#else
    if (value) {
      setenv("TARVO_TRIANGLE_DIAGNOSTICS", value, 1);
    } else {
      unsetenv("TARVO_TRIANGLE_DIAGNOSTICS");
    }
#endif
  }

 private:
  ::tarvo::testing::TempFolder folder_{"tarvo-diagnostics"};
};

// True when a folder holds nothing.
inline bool EmptyFolder(const std::filesystem::path& path) {
  return std::filesystem::directory_iterator(path) == std::filesystem::directory_iterator();
}

inline PolygonRings RingsOf(std::initializer_list<std::initializer_list<Vect2D>> rings) {
  PolygonRings r;
  for (const auto& ring : rings) {
    for (const Vect2D& p : ring) r.points.push_back(p);
    r.ringSizes.push_back(static_cast<int32_t>(ring.size()));
  }
  return r;
}

}  // namespace tarvo::triangle::testing
