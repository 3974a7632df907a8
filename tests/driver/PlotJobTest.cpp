// The document's life: start-document's output path and save dialog, the
// output file, end-document and what is left on disk when writing fails.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#if !defined(_WIN32)
#  include <sys/resource.h>
#  include <sys/wait.h>
#endif
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "jww/Reader.h"
#include "tests/driver/PlotHarness.h"

namespace tarvo::testing {
namespace {

namespace fs = std::filesystem;

// Passes over one name, by default the "paper" folder, and answers false at the first other entry.
// A leftover temporary file is therefore enough to make it false.
bool FolderIsEmpty(const fs::path& folder, const char* except = "paper") {
  for (const auto& item : fs::directory_iterator(folder)) {
    if (item.path().filename() != except) return false;
  }
  return true;
}

/// A complete drawing: the signature, version 600, and a section that decodes
/// to its last byte; its entities are returned.
jww::EntitySet DecodedEntities(const std::string& path) {
  const std::string bytes = ReadFileBytes(path);
  // Strictly greater, because the entity section starts at byte 14368: a file of exactly that size
  // would be a header with no section behind it.
  EXPECT_GT(bytes.size(), 14368u) << path;
  // EXPECT is used throughout because gtest's ASSERT macros need a function returning void. A
  // wrong signature is recorded and decoding still goes on, so one run shows how far the file is
  // readable.
  EXPECT_EQ(bytes.substr(0, 8), "JwwData.");
  // The version is stored low byte first: 58 02 00 00 is 0x258, which is 600. The length 4 must be
  // given, since the literal would otherwise end at its first zero byte.
  EXPECT_EQ(bytes.substr(8, 4), std::string("\x58\x02\x00\x00", 4));
  jww::JwwReadResult result;
  std::string error;
  EXPECT_TRUE(jww::ReadJwwFile(path, result, error)) << path << ": " << error;
  // Ties the size check above to the reader: both must agree on where the header ends.
  EXPECT_EQ(result.entitySectionOffset, 14368u);
  return result.document.entities;
}

/// A drawing without entities.
void ExpectDrawingFile(const std::string& path) {
  // Compares with a default-constructed set, so a stray entity left over from another document
  // makes the test fail.
  EXPECT_EQ(DecodedEntities(path), jww::EntitySet());
}

// One row of the table below: the document name handed to start-document, which may be null, and
// the file name that the save dialog must then propose.
struct ProposedNameCase {
  const char* documentName;
  const char* proposed;
};

// gtest finds this overload by its name and prints the parameter with it when a case fails. The
// null check is needed because streaming a null char pointer is undefined behaviour.
void PrintTo(const ProposedNameCase& c, std::ostream* out) {
  *out << (c.documentName != nullptr ? c.documentName : "(null)") << " -> " << c.proposed;
}

class FilePort : public ::testing::TestWithParam<ProposedNameCase> {};

// Only the document name differs from case to case. The dialog is answered with the same path each
// time, so the proposal is tested apart from the file that gets written.
TEST_P(FilePort, AsksWithTheProposedName) {
  const ProposedNameCase c = GetParam();
  PlotSession session;
  ScriptedUi ui;
  // The answer has to be in place before Start, because the dialog is asked from within that call.
  ui.answer = session.Path("chosen.jww");
  ASSERT_EQ(session.Start(c.documentName, "FILE:"), 1);
  // ASSERT rather than EXPECT: without exactly one request the test must stop before it reads
  // requests[0].
  ASSERT_EQ(ui.requests.size(), 1u);
  const platform::SaveFileRequest& request = ui.requests[0];
  EXPECT_EQ(request.proposedName, c.proposed);
  EXPECT_EQ(request.defaultExtension, "*.jww");
  EXPECT_EQ(request.filter, "*.jww|*.jww||");
  EXPECT_EQ(request.flags, platform::kSaveHideReadOnly);
  // Parent was not called in this session, so the dialog falls back to the desktop window as its
  // owner.
  EXPECT_EQ(request.owner, platform::DesktopWindow());
  // The job takes the path answered by the dialog, not the proposed name.
  EXPECT_EQ(session.job().outputPath, session.Path("chosen.jww"));
  EXPECT_FALSE(fs::exists(session.Path("chosen.jww"))) << "the drawing appears whole at the end";
  EXPECT_EQ(session.End(), 1);
  ExpectDrawingFile(session.Path("chosen.jww"));
}

// The last extension alone is exchanged: "archive.tar.gz" gives "archive.tar.jww". The dot in the
// folder "a.b" is not taken for an extension, so "plan" simply gains ".jww". A null name and an
// empty one both propose "Drawing1.jww".
INSTANTIATE_TEST_SUITE_P(Names, FilePort,
                         ::testing::Values(ProposedNameCase{"C:\\plans\\site.plan.dwg",
                                                            "site.plan.jww"},
                                           ProposedNameCase{"Untitled", "Untitled.jww"},
                                           ProposedNameCase{"", "Drawing1.jww"},
                                           ProposedNameCase{nullptr, "Drawing1.jww"},
                                           ProposedNameCase{"C:\\a.b\\plan", "plan.jww"},
                                           ProposedNameCase{"archive.tar.gz", "archive.tar.jww"}));

TEST(StartDocument, PortNameIgnoresCaseAndTheParentWindowOwnsTheDialog) {
  PlotSession session;
  ScriptedUi ui;
  ui.answer = session.Path("x.jww");
  // The address merely serves as a distinct handle to compare with; nothing in the test reads the
  // integer through it.
  int owner = 0;
  EXPECT_EQ(session.Parent(&owner), 1);
  ASSERT_EQ(session.Start("doc", "file:"), 1);
  ASSERT_EQ(ui.requests.size(), 1u);
  EXPECT_EQ(ui.requests[0].owner, &owner);
}

// A cancelled dialog makes Start answer 0 and leaves the flag clear and the file null, yet the
// document already exists by then. End must therefore still be called to release it.
TEST(StartDocument, CancelledDialogOpensNothing) {
  PlotSession session;
  ScriptedUi ui;  // no answer: cancel
  EXPECT_EQ(session.Start("doc", "FILE:"), 0);
  EXPECT_EQ(session.context.documentOpen, 0);
  EXPECT_EQ(session.job().outputFile, nullptr);
  EXPECT_TRUE(FolderIsEmpty(session.folder()));
  // The document made at the start is still released by the end, which writes nothing.
  EXPECT_NE(session.job().document, nullptr);
  // End answers 1 here although no file was written: with the flag clear there is nothing to
  // write, which counts as success.
  EXPECT_EQ(session.End(), 1);
  EXPECT_EQ(session.job().document, nullptr);
  EXPECT_TRUE(FolderIsEmpty(session.folder()));
}

// The name "a" carries no extension on purpose: the file must appear as "a", and the last check
// makes sure that ".jww" was not added.
TEST(StartDocument, OtherOutputNamesAreUsedUnchangedWithoutDialog) {
  PlotSession session;
  ScriptedUi ui;
  const std::string path = session.Path("a");
  ASSERT_EQ(session.Start("doc", path.c_str()), 1);
  EXPECT_TRUE(ui.requests.empty());
  EXPECT_EQ(session.End(), 1);
  ExpectDrawingFile(path);
  EXPECT_FALSE(fs::exists(path + ".jww"));
}

TEST(StartDocument, WithoutAnOutputNameTheContextsNameIsUsed) {
  PlotSession session;
  const std::string path = session.Path("X.jww");
  // The fallback for both an empty and a null output name; the first half of the test passes "",
  // the second nullptr.
  session.context.outputName = path.c_str();
  ASSERT_EQ(session.Start("doc", ""), 1);
  EXPECT_EQ(session.End(), 1);
  ExpectDrawingFile(path);

  // A fresh session is used because the flag documentOpen stays set after End, so a second Start
  // on the first context would be refused.
  PlotSession second;
  const std::string secondPath = second.Path("Y.jww");
  second.context.outputName = secondPath.c_str();
  ASSERT_EQ(second.Start("doc", nullptr), 1);
  EXPECT_EQ(second.End(), 1);
  ExpectDrawingFile(secondPath);
}

// Neither the argument nor the context names a file. Start must then fail with the flag still
// clear, so that a later End has nothing to write.
TEST(StartDocument, NoOutputNameAnywhereFails) {
  PlotSession session;
  EXPECT_EQ(session.Start("doc", nullptr), 0);
  EXPECT_EQ(session.context.documentOpen, 0);
}

TEST(StartDocument, AnUncreatableFileFails) {
  PlotSession session;
  // Two folders of this path do not exist. Start must fail instead of creating them, as the check
  // for "missing" at the end shows.
  const std::string path = session.Path("missing/folder/a.jww");
  EXPECT_EQ(session.Start("doc", path.c_str()), 0);
  EXPECT_EQ(session.context.documentOpen, 0);
  EXPECT_EQ(session.job().outputFile, nullptr);
  EXPECT_EQ(session.End(), 1);
  EXPECT_FALSE(fs::exists(session.Path("missing")));
}

// Draws kinds in mixed order, keeps what the session collected in memory and compares it with what
// the reader gets back from the finished file.
TEST(EndDocument, TheFileHoldsTheDrawingInDrawingOrder) {
  PlotSession session;
  ASSERT_EQ(session.StartInFolder("a.jww"), 1);
  session.Pen(Rgb(255, 0, 0), 250);
  // Three points make two line entities, which is why kLine appears with the indices 0 and 1
  // below.
  session.Polyline({{0, 0}, {2540, 0}, {2540, 2540}});
  session.Polygon({{0, 0}, {100, 0}, {0, 100}});
  session.Text(0, 0, 100, 0, 900, "Arial", u"Plan");
  session.Polygon({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
  // A copy, not a reference: End releases the job's document, so the entities have to be saved
  // before that call.
  const jww::EntitySet drawn = session.document().entities;
  // An entry pairs a kind with the index inside that kind's own list. The text stands between
  // solid 0 and solid 1, so a writer that grouped entities by kind would fail here.
  ASSERT_EQ(
      drawn.drawOrder,
      (std::vector<jww::DrawOrderEntry>{
          {jww::kLine, 0}, {jww::kLine, 1}, {jww::kSolid, 0}, {jww::kText, 0}, {jww::kSolid, 1}}));
  ASSERT_EQ(session.End(), 1);
  const jww::EntitySet decoded = DecodedEntities(session.Path("a.jww"));
  EXPECT_EQ(decoded, drawn);
  ASSERT_EQ(decoded.lines.size(), 2u);
  // The second segment runs from (2540, 0) to (2540, 2540). At 2540 units an inch that is 25.4 mm,
  // so x stays at -25.4 while y goes from -297.0 to -297.0 + 25.4 = -271.6.
  EXPECT_EQ(decoded.lines[1], jww::CDataSen(jww::EntityAttributes{0, 1, 102, 2, 0, 0, 0}, -25.4,
                                            -297.0, -25.4, -271.6));
  ASSERT_EQ(decoded.solids.size(), 2u);
  // The test makes no Brush call; the red expected of this solid was set by the Pen call above.
  EXPECT_EQ(decoded.solids[0].colour, Rgb(255, 0, 0));
}

/// The names in the folder besides the paper folder, sorted.
std::vector<std::string> FolderNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& item : fs::directory_iterator(folder))
    if (item.path().filename() != "paper") names.push_back(item.path().filename().string());
  // A directory iterator gives no fixed order, so the names are sorted to let tests compare whole
  // lists and use fixed indices.
  std::sort(names.begin(), names.end());
  return names;
}

// Follows the target through the whole life of a document: its old content must be readable after
// Start and after drawing, and only End may put the new drawing in its place.
TEST(StartDocument, AnExistingDrawingStaysWholeUntilTheNewOneIsComplete) {
  PlotSession session;
  const std::string path = session.Path("a.jww");
  { std::ofstream(path, std::ios::binary) << "the old drawing"; }
  ASSERT_EQ(session.Start("doc", path.c_str()), 1);
  EXPECT_EQ(session.context.documentOpen, 1);
  EXPECT_EQ(ReadFileBytes(path), "the old drawing");
  // The drawing goes into a temporary file beside the target, named as ours.
  const std::vector<std::string> during = FolderNames(session.folder());
  // Two names are required before either is indexed. After sorting, "a.jww" comes first because it
  // is a prefix of the temporary name.
  ASSERT_EQ(during.size(), 2u);
  EXPECT_EQ(during[0], "a.jww");
  // rfind with position 0 can match only at the start of the string, so this is a starts-with
  // check. The part between the prefix and ".tmp" is left open.
  EXPECT_EQ(during[1].rfind("a.jww.tarvo-", 0), 0u) << during[1];
  EXPECT_EQ(during[1].substr(during[1].size() - 4), ".tmp") << during[1];
  EXPECT_EQ(session.Polyline({{0, 0}, {100, 100}}), 1);
  EXPECT_EQ(ReadFileBytes(path), "the old drawing");
  EXPECT_EQ(session.End(), 1);
  EXPECT_EQ(DecodedEntities(path).lines.size(), 1u);
  // The temporary name must be gone as well; a writer that copied it and left it lying there would
  // fail here.
  EXPECT_EQ(FolderNames(session.folder()), std::vector<std::string>{"a.jww"});
  EXPECT_EQ(session.job().document, nullptr);
  EXPECT_EQ(session.job().outputFile, nullptr);
}

#if !defined(_WIN32)  // symbolic links and permission bits are POSIX here
// The new drawing takes the place of the link itself. Writing through the link would have changed
// other.jww, which must keep its content.
TEST(StartDocument, ALinkAsTargetIsReplacedAndItsTargetLeftAlone) {
  PlotSession session;
  const std::string other = session.Path("other.jww");
  const std::string link = session.Path("link.jww");
  { std::ofstream(other, std::ios::binary) << "someone else's file"; }
  fs::create_symlink(other, link);
  ASSERT_EQ(session.Start("doc", link.c_str()), 1);
  EXPECT_EQ(session.End(), 1);
  EXPECT_EQ(ReadFileBytes(other), "someone else's file");
  EXPECT_FALSE(fs::is_symlink(link));
  ExpectDrawingFile(link);
}

TEST(StartDocument, TheNewDrawingKeepsThePermissionsOfTheOld) {
  PlotSession session;
  const std::string path = session.Path("a.jww");
  { std::ofstream(path, std::ios::binary) << "old"; }
  // 0640 is set explicitly because it differs from 0644, which a new file usually gets under the
  // umask 022. A match at the end thus means the mode was carried over.
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  ASSERT_EQ(session.Start("doc", path.c_str()), 1);
  EXPECT_EQ(session.End(), 1);
  struct stat status;
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  // The mask drops the file type bits of st_mode and keeps the permission, set-id and sticky bits.
  EXPECT_EQ(status.st_mode & 07777, 0640u);
}
#endif

// The first document is abandoned, not finished: its target keeps the old content, and its
// temporary file must vanish although End was called just once, for the second one.
TEST(StartDocument, ASecondStartGivesTheFirstDocumentUp) {
  PlotSession session;
  const std::string a = session.Path("a.jww");
  { std::ofstream(a, std::ios::binary) << "the old a"; }
  ASSERT_EQ(session.Start("a", a.c_str()), 1);
  session.Polyline({{0, 0}, {100, 100}});
  // A host that clears the flag starts another document before ending this one.
  session.context.documentOpen = 0;
  ASSERT_EQ(session.StartInFolder("b.jww"), 1);
  EXPECT_EQ(session.End(), 1);
  EXPECT_EQ(ReadFileBytes(a), "the old a");
  // Expecting no entities also proves that the line drawn for the first document did not slip into
  // the second.
  ExpectDrawingFile(session.Path("b.jww"));
  EXPECT_EQ(FolderNames(session.folder()), (std::vector<std::string>{"a.jww", "b.jww"}));
}

TEST(EndDocument, AFileLeftByAClearedFlagIsGivenUp) {
  PlotSession session;
  ASSERT_EQ(session.StartInFolder("a.jww"), 1);
  session.context.documentOpen = 0;
  EXPECT_EQ(session.End(), 1);  // nothing to write: the flag is clear
  // The open file must be given up even when nothing is written; otherwise its temporary file
  // would stay in the folder.
  EXPECT_EQ(session.job().outputFile, nullptr);
  EXPECT_TRUE(FolderIsEmpty(session.folder()));
}

TEST(StartDocument, ASecondDocumentOnTheSameContextIsRefused) {
  PlotSession session;
  ASSERT_EQ(session.StartInFolder("first.jww"), 1);
  // End succeeds but does not clear documentOpen. The flag belongs to the host, and the rest of
  // the test depends on that.
  ASSERT_EQ(session.End(), 1);
  // documentOpen stays set: open-output opens nothing and finds no file.
  EXPECT_EQ(session.StartInFolder("second.jww"), 0);
  EXPECT_FALSE(fs::exists(session.Path("second.jww")));
  // A host that clears the flag gets its second document.
  session.context.documentOpen = 0;
  EXPECT_EQ(session.StartInFolder("second.jww"), 1);
  EXPECT_EQ(session.End(), 1);
  ExpectDrawingFile(session.Path("second.jww"));
}

// Calls the table entries directly. The state and write entries take the address of the context
// pointer, while the open entry takes the context pointer itself.
TEST(OutputEntries, StateOpenAndWriteFollowTheFlagAndTheFile) {
  PlotSession session;
  PlotContext* context = &session.context;
  const DrawingCallbackTable& table = session.table();
  EXPECT_EQ(GetEntry<entry::kOutputState>(table)(&context), 0);
  ASSERT_EQ(session.StartInFolder("a.jww"), 1);
  EXPECT_EQ(GetEntry<entry::kOutputState>(table)(&context), 1);
  // Already open: no second file, the result says a file is there.
  EXPECT_EQ(GetEntry<entry::kOpenOutput>(table)(context), 1);
  // The write entry finishes the drawing without End: the file is closed and complete afterwards,
  // and both following queries answer 0.
  GetEntry<entry::kWriteOutput>(table)(&context, 12345);
  EXPECT_EQ(session.job().outputFile, nullptr);
  ExpectDrawingFile(session.Path("a.jww"));
  EXPECT_EQ(GetEntry<entry::kOutputState>(table)(&context), 0);
  EXPECT_EQ(GetEntry<entry::kOpenOutput>(table)(context), 0);
}

TEST(EndDocument, WithoutStartWritesNothing) {
  PlotSession session;
  EXPECT_EQ(session.End(), 1);
  EXPECT_TRUE(FolderIsEmpty(session.folder()));
}

TEST(EndDocument, AFileWithoutDocumentBecomesAnEmptyDrawing) {
  PlotSession session;
  ASSERT_EQ(session.StartInFolder("empty.jww"), 1);
  ASSERT_EQ(session.End(), 1);
  // Without clearing the flag by hand the second Start on this context would be refused.
  session.context.documentOpen = 0;
  ASSERT_EQ(session.StartInFolder("nodoc.jww"), 1);
  // Leaves an open file with no document behind it. End must then write the same bytes as for a
  // document in which nothing was drawn.
  session.job().document.reset();
  EXPECT_EQ(session.End(), 1);
  EXPECT_EQ(ReadFileBytes(session.Path("nodoc.jww")), ReadFileBytes(session.Path("empty.jww")));
}

TEST(WriteFailure, AFullDeviceGivesZeroAndTheDeviceStays) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  PlotSession session;
  // On Linux this device can be opened, but writes to it fail with "no space left", so Start
  // succeeds and the failure shows at End.
  ASSERT_EQ(session.Start("doc", "/dev/full"), 1);
  EXPECT_EQ(session.Polyline({{0, 0}, {10, 10}}), 1);
  EXPECT_EQ(session.End(), 0);
  EXPECT_EQ(session.job().outputFile, nullptr);
  EXPECT_EQ(session.job().document, nullptr);
  // The device must still be a character device: it was neither removed as a failed output nor
  // replaced by a regular file.
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

#if !defined(_WIN32)  // file size limits and fork are POSIX
// In a child process with a file-size limit below the header's size: the
// write fails half way (SIGXFSZ ignored, so write() reports EFBIG), the end
// answers 0 and the half file is gone.
TEST(WriteFailure, AFileSizeLimitGivesZeroAndNoHalfFile) {
  // Created before the fork and cleaned up by the parent; the child leaves through _exit, which
  // runs no destructor for it.
  TempFolder folder;
  const std::string path = folder / "limited.jww";
  // Empties the stdio buffers first, since the child gets a copy of them and pending text could be
  // printed twice.
  fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int status = 10;
    {
      // The inner block destroys the session before _exit, which would skip its destructor. The
      // limit is set after the session has been built.
      PlotSession session;
      signal(SIGXFSZ, SIG_IGN);
      rlimit limit = {4096, 4096};
      setrlimit(RLIMIT_FSIZE, &limit);
      if (session.Start("doc", path.c_str()) == 1) {
        for (int i = 0; i < 100; ++i) session.Polyline({{i, 0}, {i, 100}});
        const int32_t result = session.End();
        // gtest results in the child do not reach the parent, so the outcome travels as bits: 1
        // for an End that did not fail, 2 for a file left behind, 3 for both.
        status = (result == 0 ? 0 : 1) | (fs::exists(path) ? 2 : 0);
      }
    }
    // _exit instead of exit or return: the child must not run the exit handlers or go on with the
    // remaining tests.
    _exit(status);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A child killed by a signal has no exit status, so this must hold before WEXITSTATUS is read.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: end-document did not fail, 2: the file stayed, "
                                       "10: start-document failed";
}
#endif

TEST(DestroyJob, AJobRemovedInTheMiddleOfADocumentLeavesTheOldFileAlone) {
  PlotSession session;
  const std::string path = session.Path("a.jww");
  { std::ofstream(path, std::ios::binary) << "the old drawing"; }
  ASSERT_EQ(session.Start("doc", path.c_str()), 1);
  // Destroys the job through the table while its file is open, with no End before it. The
  // temporary file must go with the job and the target must stay.
  GetEntry<entry::kDestroyJob>(session.table())(&session.context);
  EXPECT_EQ(session.context.job, nullptr);
  EXPECT_EQ(ReadFileBytes(path), "the old drawing");
  EXPECT_EQ(FolderNames(session.folder()), std::vector<std::string>{"a.jww"});
  // Gives the context a job again, so the session is left as the other tests leave it.
  GetEntry<entry::kCreateJob>(session.table())(&session.context);
}

TEST(WriteFailure, ARecordLostLeavesTheOldDrawingAndNoTemporaryFile) {
  PlotSession session;
  const std::string path = session.Path("a.jww");
  { std::ofstream(path, std::ios::binary) << "the old drawing"; }
  ASSERT_EQ(session.Start("doc", path.c_str()), 1);
  // Set by hand to stand for an entity that could not be stored. End must refuse to replace the
  // old drawing with an incomplete one, though the disk itself is fine.
  session.job().recordsLost = true;
  EXPECT_EQ(session.End(), 0);
  EXPECT_EQ(ReadFileBytes(path), "the old drawing");
  EXPECT_EQ(FolderNames(session.folder()), std::vector<std::string>{"a.jww"});
}

#if !defined(_WIN32)
TEST(WriteFailure, AReadOnlyDrawingIsNotReplaced) {
  // Permission bits do not stop root, so for root the refusal tested here would not happen.
  if (geteuid() == 0) GTEST_SKIP() << "root writes any file";
  PlotSession session;
  const std::string path = session.Path("a.jww");
  { std::ofstream(path, std::ios::binary) << "kept"; }
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  // Replacing a file by renaming needs write permission on the folder alone, so the driver has to
  // check the old file itself to refuse a read-only drawing.
  EXPECT_EQ(session.Start("doc", path.c_str()), 0);
  EXPECT_EQ(ReadFileBytes(path), "kept");
  EXPECT_EQ(FolderNames(session.folder()), std::vector<std::string>{"a.jww"});
}
#endif

}  // namespace
}  // namespace tarvo::testing
