// Installing and removing the callback table, and the entries every host
// relies on being there.
#include <gtest/gtest.h>

#include <set>

#include "host/LittleEndian.h"
#include "tests/driver/PlotHarness.h"

namespace tarvo::testing {
namespace {

// Indices of the table entries that installing must fill. The test below requires all other
// entries to be null, so a newly installed callback has to be added here too.
const std::set<int> kInstalled = {0,  1,  2,  5,  6,  7,  18, 19, 20, 21, 22, 24, 25,
                                  26, 27, 28, 29, 30, 31, 33, 34, 38, 40, 47, 48, 49};

TEST(Callbacks, InstallFillsExactlyTheListedEntriesAndCreatesTheJob) {
  PlotSession session(PlotSession::PapersWithoutA4(), /*install=*/false);
  PlotContext& context = session.context;
  // Cleared beforehand so that a job found after Install must have been created by it.
  context.job = nullptr;
  EXPECT_EQ(session.Install(), 1);
  EXPECT_EQ(context.callbackTable, &session.driver->callbacks);
  EXPECT_EQ(session.driver->hostContext, &context);
  for (int i = 0; i < DrawingCallbackTable::kEntries; ++i) {
    // Comparing the two conditions for equality catches both a listed entry left empty and an
    // unlisted one that was filled.
    EXPECT_EQ(session.table().entry[i] != nullptr, kInstalled.count(i) == 1) << "entry " << i;
  }
  // Both fill slots must lead to the same function.
  EXPECT_EQ(session.table().entry[entry::kFillPath], session.table().entry[entry::kFillPathAlt]);
  ASSERT_NE(context.job, nullptr);
  const PlotJob& job = *context.job;
  EXPECT_EQ(job.outputFile, nullptr);
  EXPECT_TRUE(job.outputPath.empty());
  EXPECT_FALSE(job.pathMode || job.bracketOpen || job.penSaved || job.brushSaved);
  EXPECT_EQ(job.fillMode, 1);
  EXPECT_EQ(job.parentWindow, nullptr);
  EXPECT_EQ(job.document, nullptr);
  EXPECT_EQ(job.attributes, (jww::EntityAttributes{0, 1, 2, 0, 0, 0, 0}));
  EXPECT_EQ(job.currentColour, 0u);
  EXPECT_TRUE(job.path.figures.empty());
}

TEST(Callbacks, RemoveDestroysTheJobAndClearsTheTable) {
  PlotSession session;
  // A document is open when the callbacks are removed, so the job is destroyed in the middle of
  // its work and not only when idle.
  ASSERT_EQ(session.StartInFolder("a.jww"), 1);
  EXPECT_EQ(session.driver->RemoveCallbacks(&session.context), 1);
  EXPECT_EQ(session.context.job, nullptr);
  for (int i = 0; i < DrawingCallbackTable::kEntries; ++i) {
    EXPECT_EQ(session.driver->callbacks.entry[i], nullptr) << "entry " << i;
  }
  // Puts the table and a job back, because the session removes them itself when it ends.
  session.Install();
}

TEST(Callbacks, AcknowledgesAnswerOneAndTheNoOpDoesNothing) {
  PlotSession session;
  EXPECT_EQ(GetEntry<entry::kAcknowledge21>(session.table())(&session.context), 1);
  EXPECT_EQ(GetEntry<entry::kAcknowledge22>(session.table())(&session.context), 1);
  EXPECT_EQ(GetEntry<entry::kAcknowledge40>(session.table())(&session.context), 1);
  EXPECT_EQ(GetEntry<entry::kAcknowledge48>(session.table())(&session.context), 1);
  // This entry returns nothing, so the only thing to check is that the context still has no open
  // document.
  GetEntry<entry::kNoOp>(session.table())(&session.context);
  EXPECT_EQ(session.context.documentOpen, 0);
}

TEST(Callbacks, CreateJobReplacesTheContextsJob) {
  PlotSession session;
  // Creating a job does not free the one it replaces; the test keeps the old pointer and deletes
  // it. As the old job stays allocated until then, the new one cannot share its address.
  PlotJob* first = session.context.job;
  EXPECT_EQ(GetEntry<entry::kCreateJob>(session.table())(&session.context), 1);
  EXPECT_NE(session.context.job, first);
  delete first;
}

TEST(Callbacks, DrawingEntriesWithoutAJobAnswerOneAndDoNothing) {
  PlotSession session;
  // Destroying the job also sets the context's pointer to null, and the entries below test for
  // that. Drawing and ending then answer 1 as if done, while starting a document answers 0 and
  // creates no file.
  GetEntry<entry::kDestroyJob>(session.table())(&session.context);
  ASSERT_EQ(session.context.job, nullptr);
  const DevicePoint points[] = {{0, 0}, {10, 10}, {20, 0}};
  EXPECT_EQ(session.Polyline({points, points + 3}), 1);
  EXPECT_EQ(session.Polygon({points, points + 3}), 1);
  EXPECT_EQ(session.Pen(0xFF, 10), 1);
  EXPECT_EQ(session.Text(0, 0, 10, 0, 0, "Arial", u"x"), 1);
  EXPECT_EQ(session.End(), 1);
  EXPECT_EQ(session.Start("a", session.Path("a.jww").c_str()), 0);
  EXPECT_FALSE(std::filesystem::exists(session.Path("a.jww")));
}

// The answer depends on the entry: with a null pen, brush, font or point list it is 1, and with a
// null context it is 0 for starting a document and for the output state but 1 for ending.
TEST(Callbacks, NullArgumentsAreHarmless) {
  PlotSession session;
  const DrawingCallbackTable& table = session.table();
  PlotContext* context = &session.context;
  EXPECT_EQ(GetEntry<entry::kSelectPen>(table)(context, nullptr), 1);
  EXPECT_EQ(GetEntry<entry::kSelectBrush>(table)(context, nullptr), 1);
  EXPECT_EQ(GetEntry<entry::kPolyline>(table)(context, nullptr, 5), 1);
  EXPECT_EQ(GetEntry<entry::kPolygon>(table)(context, nullptr, 5), 1);
  EXPECT_EQ(GetEntry<entry::kText>(table)(context, nullptr, 0, 0, u"x", 1), 1);
  EXPECT_EQ(GetEntry<entry::kStartDocument>(table)(nullptr, nullptr, 0), 0);
  EXPECT_EQ(GetEntry<entry::kOutputState>(table)(nullptr), 0);
  GetEntry<entry::kWriteOutput>(table)(nullptr, 0);
  EXPECT_EQ(GetEntry<entry::kEndDocument>(table)(nullptr), 1);
}

// The bracket's copies are the driver's, not the job's: a new job finds them.
TEST(SelectionBracket, SavedSelectionsOutliveTheJob) {
  PlotSession session;
  // Bracket(1) opens the bracket and Bracket(0) closes it. The brush selected in between is the
  // one expected in the driver's saved copy.
  session.Bracket(1);
  session.Brush(Rgb(1, 2, 3));
  session.Bracket(0);
  // Destroys the job, and Install makes a new one with colour 0. The saved brush still holds its
  // colour because it lives in the driver object, which persists throughout.
  session.driver->RemoveCallbacks(&session.context);
  session.Install();
  EXPECT_EQ(LoadLE<uint32_t>(session.driver->savedBrush + kBrushColourOffset), Rgb(1, 2, 3));
  EXPECT_EQ(session.job().currentColour, 0u);
}

// The pen and brush entries refresh the context the driver reaches its job by.
TEST(SelectPen, RefreshesTheDriversContext) {
  PlotSession session;
  // Cleared first, and again before the brush call, so that each entry has to restore the pointer
  // on its own.
  session.driver->hostContext = nullptr;
  session.Pen(0, 0);
  EXPECT_EQ(session.driver->hostContext, &session.context);
  session.driver->hostContext = nullptr;
  session.Brush(0);
  EXPECT_EQ(session.driver->hostContext, &session.context);
}

}  // namespace
}  // namespace tarvo::testing
