// The dump and view subcommands of the host program, run as a user runs them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/RunTarvo.h"
#include "tests/support/TempFolder.h"

namespace {

using tarvo::testing::RunResult;

std::string Sample(const char* name) { return std::string(TARVO_SAMPLES_DIR) + "/jww/" + name; }

RunResult Tarvo(const std::vector<std::string>& args) { return tarvo::testing::RunTarvo(args, {}); }

// The exit status tells the outcomes apart: 0 for success and for --help, 1 for a file that cannot
// be read, 2 for a wrong command line.
TEST(DumpCommand, SummaryJsonAndErrors) {
  const RunResult summary = Tarvo({"dump", Sample("敷地図.jww")});
  EXPECT_EQ(summary.status, 0) << summary.err;
  EXPECT_NE(summary.out.find("version 600"), std::string::npos);
  EXPECT_NE(summary.out.find("lines 9, arcs 0, texts 0"), std::string::npos) << summary.out;

  const RunResult json = Tarvo({"dump", "--json", Sample("Test5.jww")});
  EXPECT_EQ(json.status, 0);
  // The text is matched literally, so the order of the keys and the lack of spaces are part of
  // what is checked.
  EXPECT_NE(json.out.find("\"counts\":{\"lines\":46,\"arcs\":0,\"texts\":43"), std::string::npos);

  const RunResult missing = Tarvo({"dump", "/nonexistent/x.jww"});
  EXPECT_EQ(missing.status, 1);
  // The message has to name the file that failed.
  EXPECT_NE(missing.err.find("/nonexistent/x.jww"), std::string::npos);
  EXPECT_EQ(Tarvo({"dump"}).status, 2);
  EXPECT_EQ(Tarvo({"dump", "--bogus", "x.jww"}).status, 2);
  EXPECT_EQ(Tarvo({"dump", "--help"}).status, 0);
}

TEST(ViewCommand, WritesAPictureOrFailsCleanly) {
  const tarvo::testing::TempFolder folder("tarvo-view");
  const auto output = folder.path() / "view.svg";
  const RunResult view = Tarvo({"view", Sample("Test2.jww"), "-o", output.string()});
  EXPECT_EQ(view.status, 0) << view.err;
  std::ifstream in(output);
  const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
  // The first run's picture goes away, so that the existence check below can see only what the
  // failing run left behind.
  std::filesystem::remove(output);

  // The name, view.svg.jww, ends like a drawing's, so it is the content that has to be refused.
  // The temporary stream closes at the end of its statement, before the program reads the file.
  const auto notDrawing = output.string() + ".jww";
  { std::ofstream(notDrawing) << "not a drawing"; }
  const RunResult bad = Tarvo({"view", notDrawing, "-o", output.string()});
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find("not a JWW drawing"), std::string::npos) << bad.err;
  EXPECT_FALSE(std::filesystem::exists(output));
  // An -o without its value is a usage error, not a failed write.
  EXPECT_EQ(Tarvo({"view", "-o"}).status, 2);
}

TEST(ViewCommand, PngByItsExtension) {
  const tarvo::testing::TempFolder folder("tarvo-view-png");
  const auto base = folder.path() / "view";
  // The upper-case ending checks that the extension is recognised whatever its case.
  const std::string png = base.string() + ".PNG";
  const RunResult view = Tarvo({"view", Sample("サンプル.jww"), "-o", png});
  ASSERT_EQ(view.status, 0) << view.err;
  // Binary mode keeps the CR LF inside the signature as it is on Windows.
  std::ifstream in(png, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The PNG signature, then the IHDR chunk: width and height, big-endian.
  ASSERT_GT(bytes.size(), 24u);
  EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
  // Bytes 8 to 11 hold the chunk's length, so its type starts at 12, the width at 16 and the
  // height at 20.
  EXPECT_EQ(bytes.substr(12, 4), "IHDR");
  // A plain char may be signed, and a byte of 0x80 or more would then spread ones over the higher
  // bits; hence the casts. A width of 1600 is stored as 00 00 06 40: 6 * 256 + 64.
  const auto u32 = [&](size_t at) {
    return (static_cast<unsigned char>(bytes[at]) << 24) |
           (static_cast<unsigned char>(bytes[at + 1]) << 16) |
           (static_cast<unsigned char>(bytes[at + 2]) << 8) |
           static_cast<unsigned char>(bytes[at + 3]);
  };
  EXPECT_EQ(u32(16), 1600u);  // A3 lying: the long side
  // The sheet's proportions alone give 1600 * 297 / 420, about 1131, so the bound leaves room for
  // margins.
  EXPECT_GT(u32(20), 1000u);

  // An unknown extension counts as a wrong command line, status 2, and leaves no file.
  const RunResult other = Tarvo({"view", Sample("Test2.jww"), "-o", base.string() + ".pdf"});
  EXPECT_EQ(other.status, 2);
  EXPECT_NE(other.err.find("the picture is written as .svg or .png"), std::string::npos)
      << other.err;
  EXPECT_FALSE(std::filesystem::exists(base.string() + ".pdf"));

  // Here the command line is right and the writing fails, so the status is 1 and the message
  // carries the system's reason.
  const RunResult nowhere = Tarvo({"view", Sample("Test2.jww"), "-o", "/nonexistent/folder/x.svg"});
  EXPECT_EQ(nowhere.status, 1);
  EXPECT_NE(nowhere.err.find("cannot write /nonexistent/folder/x.svg: No such file or directory"),
            std::string::npos)
      << nowhere.err;
}

}  // namespace
