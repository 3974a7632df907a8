// tarvo plot end to end, the fills: a recorded path filled by scan lines and
// a polygon of more than four corners through the triangulator.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "jww/Reader.h"
#include "tests/support/TempFolder.h"
#include "tests/support/RunTarvo.h"

namespace tarvo::testing {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;

double X(double x) { return x * (-25.4) / 2540; }
double Y(double y) { return (29700 - y) * (-25.4) / 2540; }

class FillTest : public ::testing::Test {
 protected:
  RunResult Plot(std::vector<std::string> args) {
    args.insert(args.begin(), "plot");
    RunOptions options;
    options.folder = folder_.path().string();
    options.environment = {
        {"TARVO_HOME", home_.path().string()}, {"TARVO_TRACE", ""}, {"TARVO_DRIVER", ""}};
    return RunTarvo(args, options);
  }
  TempFolder folder_;
  TempFolder home_;
};

TEST_F(FillTest, PathFillOfARectangleIsOneTrapezoid) {
  WriteFile(folder_ / "fill.plot", R"(start
pen FF0000 250
bracket 1
brush 00FF00
bracket 0
beginpath
polygon 0 0 100 0 100 50 0 50
endpath
fillpath
end
)");
  RunResult run = Plot({"fill.plot"});
  ASSERT_EQ(run.status, 0) << run.err;
  jww::JwwReadResult decoded;
  std::string error;
  ASSERT_TRUE(jww::ReadJwwFile(folder_ / "fill.jww", decoded, error)) << error;
  const jww::EntitySet& e = decoded.document.entities;
  ASSERT_EQ(e.solids.size(), 1u);
  // Lower left, upper left, upper right, lower right, with the current
  // pen's width and pen colour number 10, so that the file carries the
  // brush's own colour.
  const jww::CDataSolid& fill = e.solids[0];
  EXPECT_EQ(fill.attributes.penColour, 10);
  EXPECT_EQ(fill.attributes.penWidth, 2);
  EXPECT_EQ(fill.colour, 0x00FF00u);
  EXPECT_EQ(fill.p1X, X(0));
  EXPECT_EQ(fill.p1Y, Y(0));
  EXPECT_EQ(fill.p2X, X(0));
  EXPECT_EQ(fill.p2Y, Y(50));
  EXPECT_EQ(fill.p3X, X(100));
  EXPECT_EQ(fill.p3Y, Y(50));
  EXPECT_EQ(fill.p4X, X(100));
  EXPECT_EQ(fill.p4Y, Y(0));
}

TEST_F(FillTest, LargePolygonsAreTriangulatedAndTheirProgressNeedsVerbose) {
  // Five corners: three triangles, each a solid repeating its first corner.
  WriteFile(folder_ / "big.plot", "start\npolygon 0 0 1000 0 1500 800 500 1500 -500 800\nend\n");
  RunResult quiet = Plot({"big.plot"});
  ASSERT_EQ(quiet.status, 0) << quiet.err;
  EXPECT_EQ(quiet.out, "wrote big.jww\n");
  jww::JwwReadResult decoded;
  std::string error;
  ASSERT_TRUE(jww::ReadJwwFile(folder_ / "big.jww", decoded, error)) << error;
  const std::vector<jww::CDataSolid>& solids = decoded.document.entities.solids;
  ASSERT_EQ(solids.size(), 3u);
  for (const jww::CDataSolid& solid : solids) {
    EXPECT_EQ(solid.attributes.penColour, 10) << "the solid's own colour";
    EXPECT_EQ(solid.p1X, solid.p2X);
    EXPECT_EQ(solid.p1Y, solid.p2Y);
  }
  RunResult verbose = Plot({"big.plot", "--verbose"});
  ASSERT_EQ(verbose.status, 0) << verbose.err;
  EXPECT_NE(verbose.out, "wrote big.jww\n") << "the triangulator's lines come through";
  EXPECT_THAT(verbose.out, EndsWith("wrote big.jww\n"));
  EXPECT_THAT(verbose.err, HasSubstr("page 21000 x 29700 device units at 2540 dpi"));
}

}  // namespace
}  // namespace tarvo::testing
