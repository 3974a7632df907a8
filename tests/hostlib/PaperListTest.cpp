/*
 * Checks the paper list file from both sides: what HT_DefaultDeviceCapabilities makes of the bytes
 * on disk, and what HT_WritePaperFile puts there. Tests either place raw bytes with
 * WritePaperFileBytes or write records through the library, then read back with ReadList, which
 * counts first and fills second. That order matters, because a count fixes how many records the
 * next fill may return. Reading also matters for writing: a write is refused when the file was
 * replaced since this process last read or seeded it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/HostLibrary.h"
#include "platform/Files.h"
#include "tests/hostlib/HostHome.h"

namespace tarvo::hostlib::testing {
namespace {

using namespace std::string_literals;

// Binary mode keeps line ends and NUL bytes as they are on disk.
std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(HostHomeTest, FirstUseSeedsTheDefaultPapers) {
  ASSERT_FALSE(std::filesystem::exists(PaperFile()));
  // code, name, width, height, top, bottom, left, right; DMPAPER codes where
  // the platform has one, A0 and A1 above DMPAPER_USER.
  std::vector<PaperSize> expected = {
      Paper(257, "A0", 8410, 11890),
      Paper(258, "A1", 5940, 8410),
      Paper(66, "A2", 4200, 5940),
      Paper(8, "A3", 2970, 4200),
      Paper(9, "A4", 2100, 2970, 178, 178, 58, 58),
      Paper(11, "A5", 1480, 2100),
      Paper(12, "B4 (JIS)", 2570, 3640),
      Paper(13, "B5 (JIS)", 1820, 2570),
      Paper(1, "Letter", 2159, 2794),
      Paper(5, "Legal", 2159, 3556),
  };
  // The count inside ReadList is the first use here, and it creates the file.
  EXPECT_TRUE(SameRecords(ReadList(), expected));
  EXPECT_TRUE(std::filesystem::is_regular_file(PaperFile())) << "the seed is written out";
  // A text a user can edit: tab-separated fields in the documented order.
  std::string text = FileText(PaperFile());
  EXPECT_EQ(text.find('\0'), std::string::npos);
  // The leading line feed ties the match to the start of a line, so a longer code that ends in 9
  // cannot match.
  EXPECT_NE(text.find("\n9\tA4\t2100\t2970\t178\t178\t58\t58\n"), std::string::npos);
  EXPECT_NE(text.find("\n12\tB4 (JIS)\t2570\t3640\t0\t0\t0\t0\n"), std::string::npos);
}

TEST_F(HostHomeTest, ExistingListIsNeverReseededButADeletedOneIs) {
  PaperSize one = Paper(650, "Mine", 1000, 1000);
  ASSERT_NE(HT_WritePaperFile(HostPaperPath().c_str(), &one, 1), 0);
  // This call seeds a missing list, so it is the one that could overwrite the user's paper.
  VemuGetAppFullPath();
  EXPECT_TRUE(SameRecords(ReadList(), {one}));

  std::filesystem::remove(PaperFile());
  // Ten is the number of default papers, so the deleted list was seeded again.
  EXPECT_EQ(Count(), 10);
}

// Seeding depends on whether the file exists, not on how many papers it holds; a user who removed
// every paper keeps the empty list.
TEST_F(HostHomeTest, AnEmptyListStaysEmpty) {
  ASSERT_NE(HT_WritePaperFile(HostPaperPath().c_str(), nullptr, 0), 0);
  VemuGetAppFullPath();
  EXPECT_EQ(Count(), 0);
}

struct CorruptCase {
  const char* label;
  std::string bytes;
  int expected;  // papers that survive
};
// googletest prints this label on a failure instead of the bytes, which can be binary and very
// long.
void PrintTo(const CorruptCase& c, std::ostream* out) { *out << c.label; }

const std::string kGood = "9\tA4\t2100\t2970\t178\t178\t58\t58\n";

// A fixed start value gives the same bytes on every run, so the expected paper counts stay true.
// The state wraps around at 32 bits, and the top byte is taken because the low bits of such a
// generator repeat quickly.
std::string Garbage(size_t size) {
  std::string bytes(size, '\0');
  uint32_t state = 12345;
  for (char& c : bytes) {
    state = state * 1103515245u + 12345u;
    c = static_cast<char>(state >> 24);
  }
  return bytes;
}

class CorruptFile : public HostHomeTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptFile, CountAndFillAgreeAndGoodLinesSurvive) {
  WritePaperFileBytes(GetParam().bytes);
  // ReadList itself checks that count and fill agree and that no record beyond the count is
  // touched.
  std::vector<PaperSize> papers = ReadList();
  EXPECT_EQ(static_cast<int>(papers.size()), GetParam().expected);
  for (const PaperSize& paper : papers) {
    // The last byte of the name field must be the terminator, however damaged the line was.
    EXPECT_EQ(paper.name[63], '\0');
    if (std::string(paper.name) == "A4") {
      EXPECT_TRUE(SameRecords({paper}, {Paper(9, "A4", 2100, 2970, 178, 178, 58, 58)}));
    }
  }
  // The file is the user's: reading never rewrites it.
  std::ifstream in(PaperFile(), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), GetParam().bytes);
}

// A bad line is dropped whole and its neighbours survive. Eight fields are required, so lines with
// seven or nine go. Numbers must fit 32 signed bits: 2147483647 passes, while 2147483648 costs the
// line and is not clamped. The s suffix on the NUL case keeps the text after the NUL, which a
// plain literal would lose when converted. In the last case the line feed after each garbage block
// ends its final line, so that the good line behind it starts cleanly.
INSTANTIATE_TEST_SUITE_P(
    Inputs, CorruptFile,
    ::testing::Values(CorruptCase{"Empty", "", 0},
                      CorruptCase{"CommentsAndBlanks", "# papers\n\n   \n\t\n  # indented\n", 0},
                      CorruptCase{"NoFinalLineFeed", kGood + kGood.substr(0, kGood.size() - 1), 2},
                      CorruptCase{"CrLfAndByteOrderMark",
                                  "\xEF\xBB\xBF"
                                  "9\tA4\t2100\t2970\t178\t178\t58\t58\r\n"
                                  "5\tLegal\t2159\t3556\t0\t0\t0\t0\r\n",
                                  2},
                      CorruptCase{"WrongFieldCounts",
                                  kGood + "9\tA4\t2100\t2970\t178\t178\t58\n" +
                                      "9\tA4\t2100\t2970\t178\t178\t58\t58\t1\n" + kGood,
                                  2},
                      CorruptCase{"BadNumbers",
                                  "9\tA4\t21x0\t2970\t178\t178\t58\t58\n"
                                  "9\tA4\t\t2970\t178\t178\t58\t58\n"
                                  "9\tA4\t2100\t2970\t178\t178\t58\t2147483648\n"
                                  "99999999999\tA4\t2100\t2970\t178\t178\t58\t58\n"
                                  "9\tA4\t2.5\t2970\t178\t178\t58\t58\n" +
                                      kGood,
                                  1},
                      CorruptCase{"ExtremesAndSpacesAroundNumbers",
                                  " -2147483648 \tx\t2147483647\t-1\t0\t0\t0\t0\n", 1},
                      CorruptCase{"NulInsideALine",
                                  "9\tA\0"
                                  "4\t2100\t2970\t178\t178\t58\t58\n"s +
                                      kGood,
                                  1},
                      CorruptCase{"VeryLongLinesBetweenGoodOnes",
                                  kGood + "7\t" + std::string(100000, 'L') +
                                      "\t1\t2\t3\t4\t5\t6\n" + std::string(300000, '9') + "\n" +
                                      kGood,
                                  2},
                      CorruptCase{"BinaryGarbage", Garbage(1 << 16), 0},
                      CorruptCase{"GarbageAroundGoodLines",
                                  Garbage(5000) + "\n" + kGood + Garbage(7000) + "\n" + kGood, 2}),
    [](const auto& info) { return std::string(info.param.label); });

// Of 200 bytes 63 are kept, which leaves name[63] for the terminator. The line itself remains
// valid.
TEST_F(HostHomeTest, LongNameIsCutToSixtyThreeBytes) {
  WritePaperFileBytes("700\t" + std::string(200, 'N') + "\t1\t2\t3\t4\t5\t6\n");
  std::vector<PaperSize> papers = ReadList();
  ASSERT_EQ(papers.size(), 1u);
  EXPECT_EQ(std::string(papers[0].name), std::string(63, 'N'));
}

TEST_F(HostHomeTest, UnreadablePaperFileIsAnEmptyListAndStaysInPlace) {
  std::filesystem::create_directories(PaperFile());  // a folder where the file should be
  // A list that cannot be read counts as 0, not as a negative error, which ReadList would report.
  EXPECT_TRUE(ReadList().empty());
  EXPECT_TRUE(std::filesystem::is_directory(PaperFile())) << "not replaced by a seed";
}

TEST_F(HostHomeTest, FillNeverExceedsTheCountEvenWhenTheFileGrowsInBetween) {
  WritePaperFileBytes(kGood + kGood);
  ASSERT_EQ(Count(), 2);
  WritePaperFileBytes(kGood + kGood + kGood + kGood + kGood);
  // Two records for the answer and a third as a guard; its 0xA5 bytes would change if the fill
  // followed the grown file.
  std::vector<PaperSize> buffer(3);
  std::memset(&buffer[2], 0xA5, sizeof(PaperSize));
  // The file now holds five papers, but the caller sized its buffer by the earlier count of 2, so
  // the fill stops there.
  EXPECT_EQ(HT_DefaultDeviceCapabilities(kCapabilityPapers, buffer.data(), nullptr,
                                         HostPaperPath().c_str()),
            2);
  EXPECT_EQ(static_cast<unsigned char>(buffer[2].name[0]), 0xA5);
  EXPECT_EQ(Count(), 5) << "the next count sees the new file";
}

TEST_F(HostHomeTest, OtherCapabilitiesAndMissingPathsAnswerZero) {
  PaperSize untouched;
  // A known byte pattern, so that any write into the buffer shows in the final comparison.
  std::memset(&untouched, 0x5A, sizeof untouched);
  PaperSize buffer = untouched;
  for (uint16_t code : {0, 1, 18, 20, 111, 0xFFFF}) {
    EXPECT_EQ(HT_DefaultDeviceCapabilities(code, nullptr, nullptr, HostPaperPath().c_str()), 0);
    EXPECT_EQ(HT_DefaultDeviceCapabilities(code, &buffer, nullptr, HostPaperPath().c_str()), 0);
  }
  // Without a path even the supported capability answers 0, both when counting and when filling.
  EXPECT_EQ(HT_DefaultDeviceCapabilities(kCapabilityPapers, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(HT_DefaultDeviceCapabilities(kCapabilityPapers, &buffer, nullptr, nullptr), 0);
  EXPECT_EQ(std::memcmp(&buffer, &untouched, sizeof buffer), 0);
}

TEST_F(HostHomeTest, WrittenListReadsBackExactlyInOrder) {
  std::string longName(63, 'x');
  // Each name could break a line-based text format. Tabs, line feeds, carriage returns and
  // backslashes must be escaped, and a name ending in a backslash must not swallow the separator
  // after it. A backslash followed by the letter t has to come back as two characters. Spaces
  // belong to a name although they are ignored around numbers, and bytes that are no UTF-8 pass
  // through unchanged. The codes are unsorted, so the comparison also proves that the order is
  // kept.
  std::vector<PaperSize> papers = {
      Paper(650, "Tab\there, line\nfeed, cr\r and \\ back\\slash\\", 1, 2, 3, 4, 5, 6),
      Paper(0, "", 0, 0),
      Paper(651, "  spaces around  ", -5, 2970),
      Paper(652, "# not a comment", 10, 20),
      Paper(INT32_MIN, "\x82\x60\x82\x53 \xE6\x97\xA5", INT32_MAX, INT32_MIN, -1, 0, 1, 2),
      Paper(9, "A4", 2100, 2970, 178, 178, 58, 58),
      Paper(653, longName, 7, 8),
      Paper(654, "\\t is not a tab", 9, 9),
  };
  ASSERT_NE(
      HT_WritePaperFile(HostPaperPath().c_str(), papers.data(), static_cast<int>(papers.size())),
      0);
  EXPECT_TRUE(SameRecords(ReadList(), papers));
}

TEST_F(HostHomeTest, UnterminatedNameIsWrittenCut) {
  PaperSize paper = Paper(700, "", 1, 1);
  // Fills the field to its last byte, so the writer must stop at the field's end instead of
  // searching for a terminator. The name comes back with 63 of its characters.
  std::memset(paper.name, 'Z', sizeof paper.name);  // no terminator
  ASSERT_NE(HT_WritePaperFile(HostPaperPath().c_str(), &paper, 1), 0);
  std::vector<PaperSize> papers = ReadList();
  ASSERT_EQ(papers.size(), 1u);
  EXPECT_EQ(std::string(papers[0].name), std::string(63, 'Z'));
}

TEST_F(HostHomeTest, AWriteOfAListReadBeforeAnotherWriterChangedTheFileIsRefused) {
  ASSERT_EQ(Count(), 10);  // read (and seeded)
  // The ten defaults plus one paper, based on the file as it is now.
  std::vector<PaperSize> mine = ReadList();
  mine.push_back(Paper(650, "Mine", 1000, 1000));
  // Another process replaces the list meanwhile (the same bytes would do:
  // the file itself is new).
  const std::string theirs = "651\tTheirs\t500\t500\t0\t0\t0\t0\n";
  {
    std::ofstream out(PaperFile().string() + ".new", std::ios::binary);
    out << theirs;
  }
  // The rename swaps in a complete new file under the same path, as another writer would.
  std::filesystem::rename(PaperFile().string() + ".new", PaperFile());
  // Cleared first, so that the code checked below can only come from this write.
  platform::SetLastError(0);
  EXPECT_EQ(HT_WritePaperFile(HostPaperPath().c_str(), mine.data(), static_cast<int>(mine.size())),
            0);
  EXPECT_EQ(platform::LastError(), kPaperListChangedError);
  EXPECT_EQ(FileText(PaperFile()), theirs) << "the other writer's paper stays";
  // Still refused until the list is read again; then the write goes through.
  EXPECT_EQ(HT_WritePaperFile(HostPaperPath().c_str(), mine.data(), static_cast<int>(mine.size())),
            0);
  // Counting reads the file again, which brings this process up to date and lifts the refusal.
  ASSERT_EQ(Count(), 1);
  std::vector<PaperSize> again = ReadList();
  // The new paper is added to the other writer's list, so both papers end up in the file.
  again.push_back(Paper(650, "Mine", 1000, 1000));
  EXPECT_NE(
      HT_WritePaperFile(HostPaperPath().c_str(), again.data(), static_cast<int>(again.size())), 0);
  EXPECT_TRUE(SameRecords(ReadList(), again));
}

TEST_F(HostHomeTest, AListThisProcessSeededAnewMayBeWritten) {
  ASSERT_EQ(Count(), 10);
  std::filesystem::remove(PaperFile());
  VemuGetAppFullPath();  // seeds the defaults again: this process knows them
  PaperSize one = Paper(650, "Mine", 1000, 1000);
  // The file on disk is not the one counted at the start, yet the write is accepted, because this
  // process made the replacement itself.
  EXPECT_NE(HT_WritePaperFile(HostPaperPath().c_str(), &one, 1), 0);
  EXPECT_TRUE(SameRecords(ReadList(), {one}));
}

TEST_F(HostHomeTest, RefusedWritesLeaveTheListAlone) {
  // Reading first means that the refusals below come from the arguments and not from an unread
  // list.
  std::vector<PaperSize> before = ReadList();  // the seed
  PaperSize one = Paper(700, "x", 1, 1);
  EXPECT_EQ(HT_WritePaperFile(HostPaperPath().c_str(), &one, -1), 0);
  // Null records are refused with a count of 3, though null with a count of 0 is a valid way to
  // write an empty list.
  EXPECT_EQ(HT_WritePaperFile(HostPaperPath().c_str(), nullptr, 3), 0);
  EXPECT_EQ(HT_WritePaperFile(nullptr, &one, 1), 0);
  EXPECT_TRUE(SameRecords(ReadList(), before));

  // A folder that cannot exist: its parent is a file.
  std::ofstream(root / "plain") << "x";
  std::string impossible = (root / "plain").string() + "\\paper\\TarvoPaper.per";
  // The folder "paper" cannot be created below a regular file, so the write reports failure.
  EXPECT_EQ(HT_WritePaperFile(impossible.c_str(), &one, 1), 0);
}

}  // namespace
}  // namespace tarvo::hostlib::testing
