// Writing a drawing of one million lines (or solids, as a large fill makes
// them), against plain writes of the same number of bytes in the same run:
// in large blocks through the same file object, and as one buffer handed to
// the system in one write; and the memory the document holds against the
// size of its file.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "framework/File.h"
#include "jww/Document.h"
#include "jww/Writer.h"
#include "platform/Files.h"

namespace {

using namespace tarvo;
using Clock = std::chrono::steady_clock;

constexpr size_t kLines = 1'000'000;
constexpr size_t kPlainChunk = 64 * 1024;

std::string BenchPath(const char* name) {
  return (std::filesystem::temp_directory_path() / name).string();
}

void AppendLines(jww::JwwDocument& document, size_t count) {
  jww::EntityAttributes attributes;
  for (size_t k = 0; k < count; ++k) {
    const double t = static_cast<double>(k);
    document.Append(jww::CDataSen(attributes, t, -t, t + 0.5, 2 * t));
  }
}

// Triangles of a fill: solids in their own colour, reserved once.
void AppendSolids(jww::JwwDocument& document, size_t count) {
  jww::EntityAttributes attributes;
  attributes.penColour = jww::kSolidOwnColour;
  document.Reserve<jww::CDataSolid>(count);
  for (size_t k = 0; k < count; ++k) {
    const double t = static_cast<double>(k);
    document.Append(
        jww::CDataSolid(attributes, t, -t, t, -t, t + 0.5, 2 * t, t - 0.5, 3 * t, 0x808080));
  }
}

/// Bytes the document holds on the heap and in itself, by its lists' capacities.
size_t DocumentBytes(const jww::JwwDocument& d) {
  const jww::EntitySet& e = d.entities;
  size_t bytes = sizeof d;
  bytes += e.lines.capacity() * sizeof(jww::CDataSen);
  bytes += e.arcs.capacity() * sizeof(jww::CDataEnko);
  bytes += e.texts.capacity() * sizeof(jww::CDataMoji);
  bytes += e.points.capacity() * sizeof(jww::CDataTen);
  bytes += e.solids.capacity() * sizeof(jww::CDataSolid);
  bytes += e.dimensions.capacity() * sizeof(jww::CDataSunpou);
  bytes += e.blockInserts.capacity() * sizeof(jww::CDataBlock);
  bytes += e.drawOrder.capacity() * sizeof(jww::DrawOrderEntry);
  return bytes;  // the header's strings are empty and live inside their objects
}

size_t HeapInUse() {
#if defined(__GLIBC__)
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
#else
  return 0;
#endif
}

uint64_t FileSize(const std::string& path) { return std::filesystem::file_size(path); }

/// The baseline: the same number of bytes in large blocks through the same file object.
double PlainWrite(const std::string& path, uint64_t bytes, const std::vector<unsigned char>& block,
                  benchmark::State& state) {
  const auto start = Clock::now();
  framework::File plain;
  if (!plain.Open(path)) state.SkipWithError("cannot create the plain file");
  for (uint64_t left = bytes; left > 0;) {
    const size_t take = left < block.size() ? static_cast<size_t>(left) : block.size();
    plain.Write(block.data(), take);
    left -= take;
  }
  if (!plain.Close()) state.SkipWithError("plain write failed");
  return std::chrono::duration<double>(Clock::now() - start).count();
}

/// The floor: the same number of bytes, ready in one buffer, in one system write.
double OneWrite(const std::string& path, const std::vector<unsigned char>& bytes,
                benchmark::State& state) {
  const auto start = Clock::now();
  platform::FileHandle handle;
  if (platform::OpenForWriting(path, platform::FileCreation::kTruncate, handle) != 0 ||
      platform::WriteToFile(handle, bytes.data(), bytes.size()) != 0 ||
      platform::CloseFile(handle) != 0)
    state.SkipWithError("one write failed");
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Appends one million records and writes the drawing; then writes the same
// number of bytes in large blocks through framework::File, and in one system
// write of one buffer; each timed apart, the order turned every round.
template <void (*Append)(jww::JwwDocument&, size_t)>
void BM_WriterAgainstPlainWrite(benchmark::State& state) {
  const std::string drawingPath = BenchPath("tarvo_bench_drawing.jww");
  const std::string plainPath = BenchPath("tarvo_bench_plain.bin");
  std::vector<unsigned char> block(kPlainChunk, 0x5A);
  double writerSeconds = 0, appendSeconds = 0, plainSeconds = 0;
  double oneWriteSeconds = 0;
  // The drawing's size, from a first write outside the timing.
  uint64_t fileBytes = 0;
  {
    jww::JwwDocument document;
    Append(document, kLines);
    framework::File file;
    if (!file.Open(drawingPath) || (jww::WriteDocument(file, document), !file.Close()))
      state.SkipWithError("writing the drawing failed");
    fileBytes = FileSize(drawingPath);
  }
  const std::vector<unsigned char> whole(static_cast<size_t>(fileBytes), 0x5A);
  double documentRatio = 0, heapRatio = 0;
  bool plainFirst = false;  // alternate, so that neither write always meets the other's writeback
  for (auto _ : state) {
    if (plainFirst) {
      plainSeconds += PlainWrite(plainPath, fileBytes, block, state);
      oneWriteSeconds += OneWrite(plainPath, whole, state);
    }
    const size_t heapBefore = HeapInUse();
    auto start = Clock::now();
    auto document = std::make_unique<jww::JwwDocument>();
    Append(*document, kLines);
    auto appended = Clock::now();
    framework::File file;
    if (!file.Open(drawingPath)) state.SkipWithError("cannot create the drawing");
    jww::WriteDocument(file, *document);
    if (!file.Close()) state.SkipWithError("writing the drawing failed");
    auto written = Clock::now();
    fileBytes = FileSize(drawingPath);
    documentRatio = static_cast<double>(DocumentBytes(*document)) / fileBytes;
    heapRatio = static_cast<double>(HeapInUse() - heapBefore) / fileBytes;
    document.reset();
    if (!plainFirst) {
      oneWriteSeconds += OneWrite(plainPath, whole, state);
      plainSeconds += PlainWrite(plainPath, fileBytes, block, state);
    }
    plainFirst = !plainFirst;

    appendSeconds += std::chrono::duration<double>(appended - start).count();
    writerSeconds += std::chrono::duration<double>(written - appended).count();
  }
  const double n = static_cast<double>(state.iterations());
  const double writerRate = fileBytes * n / writerSeconds;
  const double appendWriteRate = fileBytes * n / (writerSeconds + appendSeconds);
  const double plainRate = fileBytes * n / plainSeconds;
  const double oneWriteRate = fileBytes * n / oneWriteSeconds;
  state.counters["file_MB"] = fileBytes / 1e6;
  state.counters["writer_MB/s"] = writerRate / 1e6;
  state.counters["append+write_MB/s"] = appendWriteRate / 1e6;
  state.counters["plain_MB/s"] = plainRate / 1e6;
  state.counters["writer/plain"] = writerRate / plainRate;
  state.counters["append+write/plain"] = appendWriteRate / plainRate;
  state.counters["one_write_MB/s"] = oneWriteRate / 1e6;
  state.counters["writer/one_write"] = writerRate / oneWriteRate;
  state.counters["document/file"] = documentRatio;
  state.counters["heap/file"] = heapRatio;
  std::filesystem::remove(drawingPath);
  std::filesystem::remove(plainPath);
}
BENCHMARK(BM_WriterAgainstPlainWrite<AppendLines>)
    ->Name("BM_WriterAgainstPlainWrite/lines")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(BM_WriterAgainstPlainWrite<AppendSolids>)
    ->Name("BM_WriterAgainstPlainWrite/solids")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
