// The decoder on truncated and corrupted copies of a valid file: a clear
// error naming the offset, never a crash, a hang or a runaway allocation.
#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>

#include "jww/Reader.h"
#include "jww/Writer.h"
#include "tests/jww/ByteFixtures.h"
#include "tests/jww/DocumentSamples.h"

namespace tarvo::jww {
namespace {

using testing::Bytes;

// Encodes the sample document on the first call and hands the same bytes to each test, so a test
// that corrupts them works on its own copy. The size matters because the truncation and byte-flip
// tests decode the file again for almost each position.
const Bytes& ValidFile() {
  static const Bytes bytes = testing::WrittenBytes([](VectorSink& f) {
    JwwDocument document = testing::EveryKindDocument();
    // Keep it small: drop the 70000-byte text so every cut can be tried.
    document.entities.texts.back().text = "short";
    document.blockDefinitions[0].entities.texts.back().text = "short";
    WriteDocument(f, document);
  });
  return bytes;
}

struct Outcome {
  bool ok;
  std::string error;
};

// Drops the decoded document and keeps just the verdict and the message. For an empty input data()
// may be null, with a size of 0.
Outcome Decode(const Bytes& bytes) {
  JwwReadResult result;
  std::string error;
  bool ok = ReadJww(bytes.data(), bytes.size(), result, error);
  return {ok, error};
}

// Yields SIZE_MAX when the message doesn't start with "at byte N: ". Callers that check for an
// upper bound therefore also fail on a message without an offset.
size_t ErrorOffset(const std::string& error) {
  std::smatch match;
  if (!std::regex_search(error, match, std::regex("^at byte ([0-9]+): "))) return SIZE_MAX;
  return std::stoul(match[1]);
}

TEST(DecoderFaults, TheValidFileDecodes) { EXPECT_TRUE(Decode(ValidFile()).ok); }

TEST(DecoderFaults, EveryTruncationIsReportedWithinTheFile) {
  const Bytes& full = ValidFile();
  // Every cut in the entity section and around the strings; every third in the fixed fields.
  for (size_t cut = 0; cut < full.size(); cut += (cut > 14000 || cut < 3000) ? 1 : 3) {
    const Bytes part(full.begin(), full.begin() + cut);
    const Outcome outcome = Decode(part);
    ASSERT_FALSE(outcome.ok) << "cut at " << cut;
    const size_t offset = ErrorOffset(outcome.error);
    // An offset equal to the cut is allowed: it is the end of the shortened file.
    ASSERT_LE(offset, cut) << outcome.error;
  }
}

TEST(DecoderFaults, TruncationMessagesNameWhatIsMissing) {
  struct Case {
    size_t cut;
    const char* message;
  };
  // The version field starts at byte 8, so a cut at 10 leaves 2 of its 4 bytes. The last cut falls
  // exactly where the entity section begins.
  const Case cases[] = {
      {0, "at byte 0: file ends inside the signature (needs 8 bytes, 0 left)"},
      {10, "at byte 8: file ends inside version (needs 4 bytes, 2 left)"},
      {14368 + 4 + 5 + 257 + 4, "file ends inside an entity count"},
  };
  for (const Case& c : cases) {
    const Bytes part(ValidFile().begin(), ValidFile().begin() + c.cut);
    EXPECT_NE(Decode(part).error.find(c.message), std::string::npos) << Decode(part).error;
  }
}

TEST(DecoderFaults, CorruptedBytesGiveTheseErrors) {
  // Start of the entity section: the default header of 14368 bytes plus the sample's strings. The
  // 255-byte group name adds 257, because its length then takes three bytes instead of one; the
  // sum is 14638.
  const size_t section = 14368 + 4 + 5 + 257 + 4;
  struct Case {
    const char* name;
    size_t offset;
    std::vector<uint8_t> bytes;
    const char* message;
  };
  // The patches follow the encoding's escapes. In the count, FF FF announces a 32-bit value, here
  // 0x0FFFFFFF = 268435455. After the two count bytes comes the first object's tag: its high bit
  // marks a class, so 0x8009 means class 9 and 0x0005 object 5, while 0x7FFF announces a 32-bit
  // tag.
  const Case cases[] = {
      {"signature", 0, {'X'}, "at byte 0: not a JWW drawing"},
      {"memo length beyond the end",
       12,
       {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F},
       "at byte 12: memo: string of 2147483647 bytes"},
      {"entity count",
       section,
       {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F},
       "entity count 268435455 cannot fit"},
      {"class name", section + 2 + 6, {'X'}, "unknown class \"XDataSen\""},
      {"null object", section + 2, {0x00, 0x00}, "null object"},
      {"object reference", section + 2, {0x05, 0x00}, "reference to object 5"},
      {"long object reference",
       section + 2,
       {0xFF, 0x7F, 0x01, 0x00, 0x00, 0x00},
       "reference to object 1"},
      {"unknown class index", section + 2, {0x09, 0x80}, "reference to class index 9"},
  };
  for (const Case& c : cases) {
    Bytes bytes = ValidFile();
    // Overwrites in place, so the file keeps its length and later offsets stay put.
    std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + c.offset);
    const Outcome outcome = Decode(bytes);
    EXPECT_FALSE(outcome.ok) << c.name;
    EXPECT_NE(outcome.error.find(c.message), std::string::npos) << c.name << ": " << outcome.error;
  }
}

TEST(DecoderFaults, TrailingBytesAreAnError) {
  Bytes bytes = ValidFile();
  bytes.push_back(0);
  const Outcome outcome = Decode(bytes);
  EXPECT_FALSE(outcome.ok);
  EXPECT_NE(outcome.error.find("1 unexpected bytes after the block definitions"), std::string::npos)
      << outcome.error;
}

TEST(DecoderFaults, EveryFlippedByteOfTheEntitySectionIsSafe) {
  const Bytes& full = ValidFile();
  const size_t section = 14368 + 4 + 5 + 257 + 4;
  for (size_t k = section; k < full.size(); ++k) {
    // Flips the lowest bit, the highest bit, then all eight.
    for (uint8_t mask : {0x01, 0x80, 0xFF}) {
      Bytes bytes = full;
      bytes[k] ^= mask;
      const Outcome outcome = Decode(bytes);
      // Success is accepted too: a changed coordinate byte, for example, still leaves a
      // well-formed file.
      if (!outcome.ok) {
        ASSERT_LE(ErrorOffset(outcome.error), bytes.size()) << outcome.error;
      }
    }
  }
}

TEST(DecoderFaults, RandomCorruptionIsSafe) {
  // The fixed seed repeats the same corruptions on each run.
  std::mt19937 random(42);
  const Bytes& full = ValidFile();
  for (int round = 0; round < 3000; ++round) {
    Bytes bytes = full;
    const int flips = 1 + static_cast<int>(random() % 8);
    for (int f = 0; f < flips; ++f) bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
    // About one round in four also cuts the file, to a length from 0 to one byte less than before.
    if (random() % 4 == 0) bytes.resize(random() % bytes.size());
    const Outcome outcome = Decode(bytes);
    if (!outcome.ok) {
      ASSERT_NE(ErrorOffset(outcome.error), SIZE_MAX) << outcome.error;
    }
  }
}

}  // namespace
}  // namespace tarvo::jww
