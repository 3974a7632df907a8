// Real drawings saved by the drafting program itself (not by this system)
// decode to their last byte with the entity counts listed beside them.
#include <gtest/gtest.h>

#include <string>

#include "jww/Reader.h"

#if defined(_WIN32)
#  include <windows.h>
#endif

namespace tarvo::jww {
namespace {

// The names are UTF-8 here; Windows' narrow file functions take the ANSI code
// page (932 in the Windows test runs).
std::string NarrowPath(const std::string& utf8) {
#if defined(_WIN32)
  // UTF-8 text of n bytes never needs more than n UTF-16 units, and the extra place takes the
  // terminator. A source length of -1 makes the returned count include that terminator, so 1 comes
  // off. "敷地図.jww" is 13 bytes: the buffer holds 14 units, the call returns 8, and 7 stay.
  std::wstring wide(utf8.size() + 1, L'\0');
  wide.resize(MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, wide.data(),
                                  static_cast<int>(wide.size())) - 1);
  // Two bytes for a UTF-16 unit are enough in a double-byte code page such as 932. The seven units
  // of "敷地図.jww" become 10 bytes there, within a buffer of 15.
  std::string narrow(wide.size() * 2 + 1, '\0');
  narrow.resize(WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, narrow.data(),
                                    static_cast<int>(narrow.size()), nullptr, nullptr) - 1);
  return narrow;
#else
  return utf8;
#endif
}

// The file name is relative to the samples' jww folder. Dimensions and block insertions have no
// count here.
struct SampleCase {
  const char* file;
  size_t lines, arcs, texts, points, solids;
};

class SampleDrawing : public ::testing::TestWithParam<SampleCase> {};

TEST_P(SampleDrawing, DecodesToTheLastByteWithTheListedCounts) {
  const SampleCase& c = GetParam();
  JwwReadResult result;
  std::string error;
  // A failed read ends the test here, since the counts below would say nothing.
  ASSERT_TRUE(ReadJwwFile(NarrowPath(std::string(TARVO_SAMPLES_DIR) + "/jww/" + c.file), result, error))
      << error;
  const JwwDocument& d = result.document;
  EXPECT_EQ(d.header.version, 600u);
  EXPECT_EQ(d.entities.lines.size(), c.lines);
  EXPECT_EQ(d.entities.arcs.size(), c.arcs);
  EXPECT_EQ(d.entities.texts.size(), c.texts);
  EXPECT_EQ(d.entities.points.size(), c.points);
  EXPECT_EQ(d.entities.solids.size(), c.solids);
  // The drawing order has one entry for an entity of whatever kind. Dimensions and insertions are
  // not in the table, so their decoded numbers are added to the listed ones.
  EXPECT_EQ(d.entities.drawOrder.size(), c.lines + c.arcs + c.texts + c.points + c.solids +
                                             d.entities.dimensions.size() +
                                             d.entities.blockInserts.size());
}

// After the name come lines, arcs, texts, points and solids, in the order of the struct's fields.
const SampleCase kSamples[] = {
    {"Test1.jww", 1642, 4, 36, 4, 0},
    {"Test2.jww", 38, 4, 23, 6, 0},
    {"Test3.jww", 104, 6, 56, 33, 0},
    {"Test4.jww", 72, 1, 21, 18, 0},
    {"Test5.jww", 46, 0, 43, 0, 0},
    {"Test7.jww", 4083, 5, 93, 26, 0},
    {"サンプル.jww", 592, 64, 20, 19, 0},
    {"敷地図.jww", 9, 0, 0, 0, 0},
    {"木造平面例.jww", 751, 20, 9, 0, 0},
    {"Ａマンション25d.jww", 2150, 0, 70, 12, 0},
    {"Ａマンション立面例.jww", 612, 0, 1, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Samples, SampleDrawing, ::testing::ValuesIn(kSamples),
                         [](const ::testing::TestParamInfo<SampleCase>& info) {
                           // GoogleTest wants unique names of plain letters and digits, which
                           // these file names are not. The index counts from 0, so Sample5 is
                           // Test7.jww, and a row put in the middle renames those after it.
                           return "Sample" + std::to_string(info.index);
                         });

}  // namespace
}  // namespace tarvo::jww
