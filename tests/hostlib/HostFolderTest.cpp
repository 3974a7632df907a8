/*
 * Checks how the host library picks its folder from the environment, and how its heap calls behave
 * at the edges. Each folder case sets three variables below a temporary root, asks
 * VemuGetAppFullPath and compares the text, the created folder and the seeded paper list. The
 * other folder tests cover the lifetime of the returned text and paths written with backslashes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/HostLibrary.h"
#include "tests/hostlib/HostHome.h"

namespace tarvo::hostlib::testing {
namespace {

struct FolderCase {
  const char* label;
  const char* tarvoHome;    // relative to the test root, "" = empty, null = unset
  const char* xdgDataHome;  // likewise; "@rel" = a relative path
  const char* expected;     // relative to the test root
};

// The per-user data folder the host library falls back on.
#if defined(_WIN32)
constexpr const char* kDataFolderVariable = "LOCALAPPDATA";
#else
constexpr const char* kDataFolderVariable = "XDG_DATA_HOME";
#endif

class HostFolder : public HostHomeTest, public ::testing::WithParamInterface<FolderCase> {};

// Turns a table entry into a variable's value. A null entry stays apart from an empty one, since
// unset and empty are different states of the environment. Trailing separators survive the join,
// so "th//" reaches the library with both of them.
std::optional<std::string> Under(const std::filesystem::path& root, const char* value) {
  if (value == nullptr) return std::nullopt;
  if (*value == '\0') return std::string();
  if (std::string(value) == "@rel") return std::string("relative/data");
  return (root / value).string();
}

TEST_P(HostFolder, ResolvesInOrderWithoutTrailingSeparator) {
  const FolderCase& c = GetParam();
  auto tarvo = Under(root, c.tarvoHome);
  auto xdg = Under(root, c.xdgDataHome);
  std::string userHome = (root / "user").string();
  ScopedEnvironment t("TARVO_HOME", tarvo ? tarvo->c_str() : nullptr);
  ScopedEnvironment x(kDataFolderVariable, xdg ? xdg->c_str() : nullptr);
  // HOME is set in every case, so a fallback lands in the temporary root and not in the real home
  // folder.
  ScopedEnvironment h("HOME", userHome.c_str());

  std::string expected = (root / c.expected).make_preferred().string();
  const char* folder = VemuGetAppFullPath();
  ASSERT_NE(folder, nullptr);
  // Compared as text and not as paths, so that a trailing separator would fail the test.
  EXPECT_EQ(std::string(folder), expected);
  EXPECT_TRUE(std::filesystem::is_directory(expected)) << "the folder is created on first use";
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(expected) / "paper" /
                                               "TarvoPaper.per"))
      << "the paper list is seeded on first use";
}

// TARVO_HOME is used as the folder itself, while a data folder gets "tarvo" appended: "xdg"
// becomes "xdg/tarvo". When neither gives a usable value, ".local/share/tarvo" below HOME is
// taken.
INSTANTIATE_TEST_SUITE_P(
    Environment, HostFolder,
    ::testing::Values(FolderCase{"TarvoHomeFirst", "th", "xdg", "th"},
                      FolderCase{"TrailingSeparatorsDropped", "th//", nullptr, "th"},
                      FolderCase{"EmptyTarvoHomeIsUnset", "", "xdg", "xdg/tarvo"},
                      FolderCase{"XdgDataHome", nullptr, "xdg/", "xdg/tarvo"}
#if !defined(_WIN32)  // the XDG rules
                      ,
                      FolderCase{"RelativeXdgIgnored", nullptr, "@rel", "user/.local/share/tarvo"},
                      FolderCase{"HomeFallback", nullptr, nullptr, "user/.local/share/tarvo"}
#endif
                      ),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(HostHomeTest, EarlierFolderTextStaysValidWhenTheEnvironmentChanges) {
  const char* first = VemuGetAppFullPath();
  std::string firstText = first;
  std::string other = (root / "other").string();
  {
    ScopedEnvironment t("TARVO_HOME", other.c_str());
    // This second call answers with another folder, which would overwrite the first text if both
    // shared one buffer.
    EXPECT_EQ(std::string(VemuGetAppFullPath()), other);
  }
  // Reads through the old pointer again; callers may keep it across later calls.
  EXPECT_EQ(std::string(first), firstText);
  EXPECT_EQ(std::string(first), home.string());
}

// Outside Windows a backslash is an ordinary character in a file name, so the library has to
// translate it. Otherwise the list would land in one oddly named file and PaperFile() would not
// exist.
TEST_F(HostHomeTest, BackslashesOfTheDriverPathAreSeparators) {
  std::string path = std::string(VemuGetAppFullPath()) + "\\paper\\TarvoPaper.per";
  PaperSize one = Paper(700, "Only", 100, 200);
  ASSERT_NE(HT_WritePaperFile(path.c_str(), &one, 1), 0);
  EXPECT_TRUE(std::filesystem::is_regular_file(PaperFile()));
  EXPECT_TRUE(SameRecords(ReadList(), {one}));
}

TEST(HostHeap, BlocksAreUsableAndFreed) {
  // A request for zero bytes still yields a block that can be freed, so null is never a normal
  // answer here.
  void* empty = HT_Malloc(0);
  ASSERT_NE(empty, nullptr);
  auto* points = static_cast<unsigned char*>(HT_Malloc(8 * 1000));
  ASSERT_NE(points, nullptr);
  std::memset(points, 0x5A, 8 * 1000);
  // The last of the 8000 bytes, to show that the whole block is usable.
  EXPECT_EQ(points[7999], 0x5A);
  HT_Free(points);
  HT_Free(empty);
  HT_Free(nullptr);
}

TEST(HostHeapDeathTest, ExhaustionStopsTheProcessInsteadOfReturningNull) {
#if defined(__SANITIZE_ADDRESS__)
  const char* message = "";  // the sanitizer's allocator reports first
#else
  const char* message = "out of memory";
#endif
  // EXPECT_DEATH runs the call in a child process, so the test runner itself survives. Half the
  // address range is more than an allocator can supply.
  EXPECT_DEATH(HT_Malloc(SIZE_MAX / 2), message);
}

}  // namespace
}  // namespace tarvo::hostlib::testing
