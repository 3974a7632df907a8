// Reading: every layout check stops a hostile file with a message naming the
// record, and nothing is played.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "host/LittleEndian.h"
#include "tests/emf/RecordingCalls.h"
#include "tests/emf/SynthEmf.h"
#include "tools/emf/EmfFile.h"
#include "tools/emf/EmfReplay.h"

namespace tarvo::emf::test {
namespace {

// A small sound file: a pen, a polyline, a polygon with a hole, a text with
// a spacing array.
std::vector<char> BaseFile() {
  // The tests rely on this order: header, pen creation, pen selection, polyline, polygon, then
  // font and text. OffsetOf returns the first match, so the selection it finds is the pen's.
  SynthEmf emf(TempPath("base.emf"), 50, 50);
  emf.Pen(0x0000FF, 0);
  U_POINT16 line[3] = {point16_set(0, 0), point16_set(100, 0), point16_set(100, 100)};
  emf.Add(U_EMRPOLYLINE16_set(SynthEmf::NoBounds(), 3, line));
  U_POINT16 rings[8] = {point16_set(0, 0),     point16_set(400, 0),   point16_set(400, 400),
                        point16_set(0, 400),   point16_set(100, 100), point16_set(300, 100),
                        point16_set(300, 300), point16_set(100, 300)};
  // Must add up to the 8 points above; the figure count cases start from this 4 + 4.
  uint32_t counts[2] = {4, 4};
  emf.Add(U_EMRPOLYPOLYGON16_set(SynthEmf::NoBounds(), 2, counts, 8, rings));
  emf.Font(-50, 0);
  uint16_t text[5] = {'H', 'e', 'l', 'l', 'o'};
  // One entry for each of the 5 characters, 20 bytes in all. The ETO_PDY case depends on there
  // being no more.
  uint32_t dx[5] = {30, 30, 30, 30, 30};
  char* emrtext = emrtext_set(point32_set(10, 200), 5, 2, text, U_ETO_NONE,
                              rectl_set(point32_set(0, 0), point32_set(0, 0)), dx);
  emf.Add(U_EMREXTTEXTOUTW_set(SynthEmf::NoBounds(), U_GM_COMPATIBLE, 1, 1,
                               reinterpret_cast<PU_EMRTEXT>(emrtext)));
  // The text block comes from malloc and the caller owns it. It may go only once the record has
  // been built from it.
  free(emrtext);
  return emf.Finish();
}

// Offset of the first record of the type in a sound file.
uint32_t OffsetOf(const std::vector<char>& bytes, uint32_t type) {
  // Opening the file runs the layout checks, which throw on damaged bytes. A case must therefore
  // look up its offsets before its first write.
  EmfFile file("base.emf", bytes);
  for (const auto& record : file.Records())
    if (record.type == type) return record.offset;
  // FAIL() returns without a value and cannot be used in this function, so the failure is noted
  // and offset 0, the header, is returned.
  ADD_FAILURE() << "no record of type " << type;
  return 0;
}

// Overwrites 4 bytes in place and leaves the length alone, so later records keep their offsets.
// The 4 bytes at `at` must lie inside the vector.
void Put32(std::vector<char>& bytes, uint64_t at, uint32_t value) {
  StoreLE<uint32_t>(bytes.data() + at, value);
}
uint32_t Get32(const std::vector<char>& bytes, uint64_t at) {
  return LoadLE<uint32_t>(bytes.data() + at);
}

// One way to spoil the sound file and the message it must lead to. `damage` edits the bytes in
// place and may also shorten them.
struct HostileCase {
  // Also becomes the test's name, so two cases must still differ once punctuation and spaces have
  // turned into underscores.
  const char* name;
  std::function<void(std::vector<char>&)> damage;
  const char* recordType;  // in the message; nullptr for file-level messages
  // A part of the message; nullptr leaves the wording open and checks only which record is named.
  const char* reason;
};

// Field offsets inside the records that the cases damage.
constexpr uint32_t kCount = 24, kPolyCounts = 32;
// Counted from the start of the record, not of the text structure inside it. The 16-byte rectangle
// between options and spacing offset explains the step from 52 to 72.
constexpr uint32_t kTextChars = 44, kTextOffString = 48, kTextOptions = 52, kTextOffDx = 72;

// Where a product or sum overflows, the numbers are chosen so that 32-bit arithmetic would give a
// small, plausible result. Such a row fails if a check stops widening to 64 bits.
const HostileCase kHostile[] = {
    {"size not a multiple of 4",
     [](auto& b) {
       // Both lookups are arguments, so they finish before Put32 writes. The size goes from 28 + 3
       // x 4 = 40 to 38.
       Put32(b, OffsetOf(b, U_EMR_POLYLINE16) + 4, Get32(b, OffsetOf(b, U_EMR_POLYLINE16) + 4) - 2);
     },
     "EMR_POLYLINE16", "is not a multiple of 4"},
    {"point count times size overflows 32 bits",
     [](auto& b) { Put32(b, OffsetOf(b, U_EMR_POLYLINE16) + kCount, 0x40000001); },
     "EMR_POLYLINE16", "points of 4 bytes do not fit"},
    {"point count beyond the record",
     [](auto& b) { Put32(b, OffsetOf(b, U_EMR_POLYLINE16) + kCount, 4); }, "EMR_POLYLINE16",
     "points of 4 bytes do not fit"},
    {"figure counts that do not add up",
     [](auto& b) { Put32(b, OffsetOf(b, U_EMR_POLYPOLYGON16) + kPolyCounts, 3); },
     "EMR_POLYPOLYGON16", "figure counts add up to 7 points, not the record's 8"},
    {"figure counts that overflow when added in 32 bits",
     [](auto& b) {
       // Looked up once, since the bytes no longer pass the checks after the first write.
       // 0xFFFFFFFF + 9 is 4294967304, but 8 in 32 bits, exactly the record's point count.
       uint32_t at = OffsetOf(b, U_EMR_POLYPOLYGON16);
       Put32(b, at + kPolyCounts, 0xFFFFFFFF);
       Put32(b, at + kPolyCounts + 4, 9);
     },
     "EMR_POLYPOLYGON16", "figure counts add up to 4294967304 points"},
    {"figure count times 4 overflows 32 bits",
     [](auto& b) { Put32(b, OffsetOf(b, U_EMR_POLYPOLYGON16) + kCount, 0x40000000); },
     "EMR_POLYPOLYGON16", "figure counts and 8 points of 4 bytes do not fit"},
    {"text string beyond the record",
     [](auto& b) { Put32(b, OffsetOf(b, U_EMR_EXTTEXTOUTW) + kTextOffString, 0x7FFFFFF0); },
     "EMR_EXTTEXTOUTW", "text of 5 characters at offset 2147483632 lies outside"},
    {"text length times 2 overflows 32 bits",
     [](auto& b) { Put32(b, OffsetOf(b, U_EMR_EXTTEXTOUTW) + kTextChars, 0x80000002); },
     "EMR_EXTTEXTOUTW", "text of 2147483650 characters"},
    {"text string inside the fixed part",
     [](auto& b) { Put32(b, OffsetOf(b, U_EMR_EXTTEXTOUTW) + kTextOffString, 8); },
     "EMR_EXTTEXTOUTW", "text of 5 characters at offset 8 lies outside"},
    {"spacing array beyond the record",
     [](auto& b) { Put32(b, OffsetOf(b, U_EMR_EXTTEXTOUTW) + kTextOffDx, 0x7FFFFFF0); },
     "EMR_EXTTEXTOUTW", "spacing array of 5 entries"},
    {"ETO_PDY doubles the spacing array past the record",
     [](auto& b) {
       // With this option each character has two spacing entries, so 5 characters need 40 bytes
       // where the record holds 20.
       uint32_t at = OffsetOf(b, U_EMR_EXTTEXTOUTW);
       Put32(b, at + kTextOptions, U_ETO_PDY);
     },
     "EMR_EXTTEXTOUTW", "spacing array of 10 entries"},
    {"selected object beyond the handle count",
     [](auto& b) { Put32(b, OffsetOf(b, U_EMR_SELECTOBJECT) + 8, 40); }, "EMR_SELECTOBJECT",
     "object index 40 is beyond the header's handle count 3"},
    {"created object beyond the handle count",
     [](auto& b) { Put32(b, OffsetOf(b, U_EMR_CREATEPEN) + 8, 3); }, "EMR_CREATEPEN",
     "object index 3 is beyond the header's handle count 3"},
    {"unknown stock object",
     [](auto& b) { Put32(b, OffsetOf(b, U_EMR_SELECTOBJECT) + 8, 0x80000400); }, "EMR_SELECTOBJECT",
     "is no stock object"},
    {"header description beyond the header",
     [](auto& b) {
       // The header keeps the description's length at 60 and its offset at 64. The length is a
       // harmless 4, so the offset alone must trip the check.
       Put32(b, 60, 4);
       Put32(b, 64, 0x7FFFFFF0);
     },
     "EMR_HEADER", "description of 4 characters at offset 2147483632 lies outside"},
    {"header description length overflows 32 bits",
     [](auto& b) {
       // Two bytes a character make 0x80000001 characters wrap to 2 bytes in 32 bits. The offset
       // is the end of the 88-byte fixed header, so the length alone is at fault.
       Put32(b, 60, 0x80000001);
       Put32(b, 64, 88);
     },
     "EMR_HEADER", "description of 2147483649 characters"},
    {"zero reference device", [](auto& b) { Put32(b, 72, 0); }, "EMR_HEADER",
     "is not a positive size"},
    {"record running past the end of the file",
     [](auto& b) { Put32(b, OffsetOf(b, U_EMR_POLYLINE16) + 4, 0x10000); }, "EMR_POLYLINE16",
     "record extends past the end of the file"},
    {"record size below 8", [](auto& b) { Put32(b, OffsetOf(b, U_EMR_POLYLINE16) + 4, 4); },
     "EMR_POLYLINE16", nullptr},
    {"record shorter than its fixed part",
     [](auto& b) {
       // The pen's record cut to 12 bytes, with an empty record after it.
       uint32_t at = OffsetOf(b, U_EMR_CREATEPEN);
       // The pen's record has 28 bytes: 12 for the shortened one and 16 for the filler after it.
       // The next record is still found where it was, so only the short pen is wrong.
       Put32(b, at + 4, 12);
       Put32(b, at + 12, U_EMR_SAVEDC);
       Put32(b, at + 16, 16);
     },
     "EMR_CREATEPEN", "record of 12 bytes is shorter than its fixed part of 28 bytes"},
    {"unknown record type", [](auto& b) { Put32(b, OffsetOf(b, U_EMR_POLYLINE16), 200); },
     "EMR_UNKNOWN", "unknown record type 200"},
    {"no end-of-file record", [](auto& b) { b.resize(b.size() - 20); }, nullptr,
     "file ends without an end-of-file record"},
    {"no header", [](auto& b) { Put32(b, 0, U_EMR_EOF); }, nullptr, "not an EMF file"},
};

// gtest finds this by argument lookup and prints the case's name on failure instead of the
// structure's raw bytes.
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

class HostileRecords : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileRecords, StopWithTheRecordAndNothingIsPlayed) {
  const HostileCase& c = GetParam();
  std::vector<char> bytes = BaseFile();
  c.damage(bytes);
  // Declared outside the try block so that it can still be examined after the exception.
  RecordingCalls calls;
  try {
    // Reading and replay share the try block, so the case holds whichever of them throws.
    EmfFile file("bad.emf", bytes);
    PlayEmf(file, calls, {});
    // Reached only if nothing threw; FAIL also leaves the test here.
    FAIL() << "accepted";
  } catch (const EmfError& e) {
    std::string message = e.what();
    // rfind with start 0 matches only at the beginning, so the message must open with the name
    // given to EmfFile.
    EXPECT_EQ(message.rfind("bad.emf: ", 0), 0u) << message;
    if (c.recordType != nullptr) {
      EXPECT_NE(message.find(std::string(" (") + c.recordType + ") at offset "), std::string::npos)
          << message;
      EXPECT_NE(message.find(": record "), std::string::npos) << message;
    }
    if (c.reason != nullptr) {
      EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
  }
  // StartDocument is recorded as well, so an empty list shows that no document was even opened.
  EXPECT_TRUE(calls.calls.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, HostileRecords, ::testing::ValuesIn(kHostile),
                         [](const auto& info) {
                           // gtest allows only letters, digits and underscores here: "size below
                           // 8" would become size_below_8. The cast matters because isalnum is
                           // undefined for negative values.
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

TEST(Reader, MessageNamesRecordNumberTypeAndOffset) {
  std::vector<char> bytes = BaseFile();
  uint32_t at = OffsetOf(bytes, U_EMR_POLYPOLYGON16);
  Put32(bytes, at + kPolyCounts, 3);
  // The damaged bytes cannot be opened to look up the number, so it comes from a sound copy.
  // Changing a count moves no record, so the offsets agree.
  EmfFile sound("base.emf", BaseFile());
  size_t number = 0;
  // Messages count records from 1. The polygon is the fifth, after header, pen creation, pen
  // selection and polyline.
  for (size_t i = 0; i < sound.Records().size(); ++i)
    if (sound.Records()[i].offset == at) number = i + 1;
  try {
    EmfFile file("x.emf", bytes);
    FAIL();
  } catch (const EmfError& e) {
    EXPECT_EQ(std::string(e.what()), "x.emf: record " + std::to_string(number) +
                                         " (EMR_POLYPOLYGON16) at offset " + std::to_string(at) +
                                         ": figure counts add up to 7 points, not the record's 8");
  }
}

TEST(Reader, SoundFileKeepsItsRecordsAndHeader) {
  EmfFile file("base.emf", BaseFile());
  EXPECT_EQ(file.Records().front().type, uint32_t(U_EMR_HEADER));
  EXPECT_EQ(file.Records().back().type, uint32_t(U_EMR_EOF));
  // The frame is in hundredths of a millimetre, so 50 mm is 5000.
  EXPECT_EQ(file.Header().frameRight, 5000);
  // Index 0 is reserved; the pen and the font take 1 and 2. The handle cases above use this 3 as
  // the first index out of range.
  EXPECT_EQ(file.Header().handleCount, 3u);
  EXPECT_DOUBLE_EQ(file.Header().deviceWidthUm, 100000.0);
  EXPECT_FALSE(file.HasEmfPlus());
}

// Gives the same EMF+ comment with or without ordinary GDI records after it, so the two files
// differ only in what can be played.
std::vector<char> WithEmfPlusComment(bool drawing) {
  SynthEmf emf(TempPath(drawing ? "dual.emf" : "plusonly.emf"), 50, 50);
  // An EMF+ header record inside a comment: "EMF+", type 0x4001.
  const char plus[28] = {'E',  'M', 'F',  '+', 0x01, 0x40, 0x01, 0x00, 0x1C,       0,
                         0,    0,   0x10, 0,   0,    0,    0x02, 0x10, (char)0xC0, (char)0xDB,
                         0x01, 0,   0,    0,   0x60, 0,    0,    0};
  emf.Add(U_EMRCOMMENT_set(sizeof(plus), plus));
  if (drawing) {
    emf.Pen(0, 0);
    U_POINT16 line[2] = {point16_set(0, 0), point16_set(100, 0)};
    emf.Add(U_EMRPOLYLINE16_set(SynthEmf::NoBounds(), 2, line));
  }
  return emf.Finish();
}

TEST(Reader, EmfPlusOnlyIsRefusedAndDualFilesPlayTheirGdiRecords) {
  try {
    // The constructor refuses the file, before there is anything to replay.
    EmfFile file("plus.emf", WithEmfPlusComment(false));
    FAIL();
  } catch (const EmfError& e) {
    EXPECT_NE(std::string(e.what()).find("EMF+ records only"), std::string::npos) << e.what();
  }
  EmfFile dual("dual.emf", WithEmfPlusComment(true));
  EXPECT_TRUE(dual.HasEmfPlus());
  RecordingCalls calls;
  PlayEmf(dual, calls, {});
  // Exactly one line: the GDI polyline is played and the comment adds no drawing of its own.
  EXPECT_EQ(calls.Count("Polyline"), 1u);
}

TEST(Reader, MissingFileOrFolderIsAnError) {
  EXPECT_THROW(ReadEmfFile(TempPath("does-not-exist.emf")), EmfError);
  // On some systems a folder can be opened like a file and fails only when read, so it is tested
  // apart from a missing path. create_directories accepts a folder left by an earlier run.
  std::filesystem::create_directories(TempPath("folder.emf"));
  EXPECT_THROW(ReadEmfFile(TempPath("folder.emf")), EmfError);
  EXPECT_THROW(EmfFile("empty.emf", {}), EmfError);
}

}  // namespace
}  // namespace tarvo::emf::test
