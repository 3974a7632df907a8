// Progress lines, failure reports and the diagnostic files.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "tests/triangle/TriangleTestSupport.h"
#include "triangle/FaultSeams.h"
#include "triangle/Except.h"
#include "triangle/hgrid/HGrid.h"

namespace tarvo::triangle {
namespace {

using testing::ReadFile;
using testing::RingsOf;
using testing::RunCaptured;
using testing::RunCapturedUnchecked;
using testing::DiagnosticsFolder;
using testing::EmptyFolder;
using testing::ScratchDirectory;

// Builds an expected line with printf's own rounding, so that it matches a file written with the
// same conversions digit for digit. Text past 127 characters would be cut; two %20.10lg fields and
// their newline take 42.
std::string Format(const char* format, double x, double y) {
  char text[128];
  std::snprintf(text, sizeof text, format, x, y);
  return text;
}

TEST(OutputFormatTest, ProgressLinesOfASuccessfulRun) {
  PolygonRings r = RingsOf({{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}});
  const testing::Outcome o = RunCaptured(r);
  ASSERT_TRUE(o.ok);
  const std::regex expected(
      "Triangulation started\n"
      "InitTriangles\\(\\) - [0-9]+\\.[0-9] seconds\n\n"
      "CheckBoundIntegr\\(\\)\n"
      "[0-9]+ edges recovered\n"
      "CheckBoundIntegr\\(\\) - [0-9]+\\.[0-9] seconds\n\n"
      "FlagOuterTris\\(\\)\n"
      "RemoveOuterTris\\(\\)\n"
      "Generation total - [0-9]+\\.[0-9] seconds\n\n");
  EXPECT_TRUE(std::regex_match(o.out, expected)) << o.out;
  EXPECT_EQ(o.err, "");
}

TEST(OutputFormatTest, RecoveredEdgesAreCounted) {
  PolygonRings square = RingsOf({{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}});
  const testing::Outcome plain = RunCaptured(square);
  // The newline in front ties the match to the whole number: without it, "10 edges recovered"
  // would match as well.
  EXPECT_NE(plain.out.find("\n0 edges recovered\n"), std::string::npos) << plain.out;

  // The long diagonal of this kite is not Delaunay: the ring that goes out
  // along it and back needs it, one swap, counted once. (A ring that runs
  // back along itself counts as crossing: only the unchecked route takes it.)
  PolygonRings kite =
      RingsOf({{{0, 0}, {5, -1}, {10, 0}, {5, 1}, {0, 0}}, {{0, 0}, {10, 0}, {0, 0}}});
  // The circle through (0, 0), (5, -1) and (5, 1) has its centre at (2.6, 0) and radius 2.6; (10,
  // 0) is 7.4 from that centre and thus outside, which makes the short diagonal the Delaunay one.
  const testing::Outcome o = RunCapturedUnchecked(kite);
  EXPECT_NE(o.out.find("\n1 edges recovered\n"), std::string::npos) << o.out;
}

// The two paths use different separators, and the report has to drop the folders of both.
TEST(OutputFormatTest, ReportNamesFileLineNameAndMessage) {
  const ExceptMem mem("allocation error: 'x'", "/build/some/dir/Insertion.cpp", 42);
  const ExceptInter inter("Recovery problem !!!", "C:\\src\\Recovery.cpp", 7);
  EXPECT_EQ(mem.Code(), 103);
  EXPECT_EQ(inter.Code(), 104);
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  mem.Report(f);
  inter.Report(f);
  // A stream that was written to must be repositioned before it is read.
  std::rewind(f);
  char buffer[512] = {};
  const size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
  std::fclose(f);
  EXPECT_EQ(std::string(buffer, n),
            "FILE:Insertion.cpp - LINE:42;\n    MEM: allocation error: 'x'\n"
            "FILE:Recovery.cpp - LINE:7;\n    INTERNAL: Recovery problem !!!\n");
}

TEST(OutputFormatTest, WriteMeshAndWriteCell) {
  HGrid grid;
  // The values exercise the number format: -1e-7 comes out with an exponent, and 123456789.125 has
  // twelve digits, of which the mesh file keeps ten.
  grid.nodes = {{{0, 0}, 0}, {{2.5, 0}, 1}, {{1, -1e-7}, 2}, {{123456789.125, 3}, 3}};
  const CellHandle a = grid.NewTriangle();
  grid.Append(a);
  // Node indices count from 0 here and from 1 in the file, and the third node is repeated to fill
  // the quadrilateral: 0, 1, 3 is written as 1 2 4 4.
  grid.Tri(a).node[0] = 0;
  grid.Tri(a).node[1] = 1;
  grid.Tri(a).node[2] = 3;
  const CellHandle b = grid.NewTriangle();
  grid.Append(b);
  grid.Tri(b).node[0] = 2;
  grid.Tri(b).node[1] = 1;
  grid.Tri(b).node[2] = 0;

  const ScratchDirectory scratch;
  const DiagnosticsFolder diagnostics;
  WriteDiagnosticFile("mesh.plt", [&](std::FILE* f) { grid.WriteMesh(f); });
  EXPECT_EQ(ReadFile(diagnostics.File("mesh.plt")),
            "TITLE = \"surface\"\n"
            "VARIABLES = \"X\", \"Y\"\n"
            "ZONE T=\"TRIANGLES\", N= 4, E= 2, F=FEPOINT, ET=QUADRILATERAL C=BLACK\n "
            "                   0                    0\n"
            "                 2.5                    0\n"
            "                   1               -1e-07\n"
            "         123456789.1                    3\n"
            "        1         2         4         4\n"
            "        3         2         1         1\n");
  // A single cell carries its own three points, so its last line is 1 2 3 3 whatever the grid's
  // indices are; the points follow the order of node, here 2, 1, 0.
  WriteDiagnosticFile("cell.plt", [&](std::FILE* f) { grid.Tri(b).WriteCell(grid, f); });
  EXPECT_EQ(ReadFile(diagnostics.File("cell.plt")),
            "VARIABLES = \"X\", \"Y\"\n"
            "ZONE T=\"TRIANGLES\", N= 3, E= 1, F=FEPOINT, ET=QUADRILATERAL C=BLACK\n "
            "1 -1e-07\n2.5 0\n0 0\n1 2 3 3\n");
}

// A polygon 1e-7 wide near (-100, -100): the box triangles are flat (their
// centres stay at the origin), the first node's cavity is the lower box
// triangle, and its first fan triangle is flat.
class FlatTriangleTest : public ::testing::Test {
 protected:
  static constexpr double kSide = 1e-7;
  PolygonRings Rings() const {
    const double x0 = -100, x1 = -100 + kSide, y0 = -100, y1 = -100 + kSide;
    return RingsOf({{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}}});
  }
};

TEST_F(FlatTriangleTest, WritesTheMeshAndTheFrontThenReports) {
  const ScratchDirectory scratch;
  const DiagnosticsFolder diagnostics;
  PolygonRings r = Rings();
  // A triangle put in beforehand shows what a failed run does to the caller's list: the count must
  // still be 1 afterwards.
  r.triangles.push_back({7, 8, 9});
  const testing::Outcome o = RunCaptured(r);
  EXPECT_FALSE(o.ok);
  ASSERT_EQ(r.triangles.size(), 1u);  // nothing handed back
  EXPECT_EQ(o.out, "Triangulation started\n");
  EXPECT_TRUE(std::regex_match(
      o.err, std::regex("FILE:Insertion\\.cpp - LINE:[0-9]+;\n    INTERNAL: Flat triangle !!!\n")))
      << o.err;

  // The box: extent kSide enlarged by two thirds of it on every side.
  const double x0 = -100, x1 = -100 + kSide, y0 = -100, y1 = -100 + kSide;
  // For a side of 1e-7 the margin is about 6.67e-8 and the box 7/3 of the side wide. Both margins
  // are equal, so the first point (x0, y0) lies, up to rounding, on the box diagonal from lower
  // left to upper right.
  const double dx = (x1 - x0) * (2.0 / 3.0), dy = (y1 - y0) * (2.0 / 3.0);
  const double left = x0 - dx, right = x1 + dx, bottom = y0 - dy, top = y1 + dy;
  std::string mesh =
      "TITLE = \"surface\"\n"
      "VARIABLES = \"X\", \"Y\"\n"
      "ZONE T=\"TRIANGLES\", N= 7, E= 1, F=FEPOINT, ET=QUADRILATERAL C=BLACK\n ";
  // The ring's closing repeat makes no node of its own: its three points come first, then the box
  // corners counter-clockwise from the lower left, which the file numbers 4 to 7.
  const double nodes[7][2] = {{x0, y0},        {x1, y0},     {x1, y1},   {left, bottom},
                              {right, bottom}, {right, top}, {left, top}};
  for (const auto& n : nodes) mesh += Format("%20.10lg %20.10lg\n", n[0], n[1]);
  // The upper box triangle (corner 2, corner 3, corner 0) stays.
  mesh += "        6         7         4         4\n";
  EXPECT_EQ(ReadFile(diagnostics.File("cavity.plt")), mesh);

  // The front: the two lower box edges and the diagonal, as a closed line.
  const std::string front = "VARIABLES = \"X\", \"Y\"\nZONE I=4 F=POINT\n" +
                            Format("%lg %lg\n", left, bottom) + Format("%lg %lg\n", right, bottom) +
                            Format("%lg %lg\n", right, top) + Format("%lg %lg\n", left, bottom);
  // Three edges take four points, the first repeated to close the line. At the six digits of %lg
  // every coordinate here rounds to -100.
  EXPECT_EQ(ReadFile(diagnostics.File("cavity_front.plt")), front);
  EXPECT_TRUE(EmptyFolder(scratch.path()));  // nothing in the current folder
}

TEST_F(FlatTriangleTest, NoDiagnosticFilesWithoutAFolderNamed) {
  const ScratchDirectory scratch;
  DiagnosticsFolder::Set(nullptr);
  PolygonRings r = Rings();
  const testing::Outcome o = RunCaptured(r);
  EXPECT_FALSE(o.ok);
  EXPECT_NE(o.err.find("INTERNAL: Flat triangle !!!"), std::string::npos);
  EXPECT_TRUE(EmptyFolder(scratch.path()));
}

TEST_F(FlatTriangleTest, DiagnosticFilesThatCannotBeMadeAreSkipped) {
  const DiagnosticsFolder diagnostics;
  // A directory under the file's name cannot be opened for writing, whatever rights the user has,
  // so neither file can be made. The failure report still has to come out.
  std::filesystem::create_directory(diagnostics.File("cavity.plt"));
  std::filesystem::create_directory(diagnostics.File("cavity_front.plt"));
  PolygonRings r = Rings();
  const testing::Outcome o = RunCaptured(r);
  EXPECT_FALSE(o.ok);
  EXPECT_NE(o.err.find("INTERNAL: Flat triangle !!!"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_directory(diagnostics.File("cavity.plt")));
}

TEST(RecoveryFailureTest, PrintsTheSegmentWritesBothFilesAndReports) {
  const ScratchDirectory scratch;
  const DiagnosticsFolder diagnostics;
  // (1, 5) lies on the edge (5, 1)-(0, 6): only the unchecked route tries.
  PolygonRings r = RingsOf({{{1, 5}, {3, 1}, {5, 1}, {0, 6}, {0, 3}, {1, 5}}});
  const testing::Outcome o = RunCapturedUnchecked(r);
  EXPECT_FALSE(o.ok);
  EXPECT_TRUE(r.triangles.empty());
  std::smatch m;
  // The segment's ends and the cell count are captured to check the files against. The matches
  // point into o.out, so o has to live as long as m is used.
  ASSERT_TRUE(std::regex_search(
      o.out, m,
      std::regex("CheckBoundIntegr\\(\\)\nrecovery problem with seg \\((-?[0-9.]+), (-?[0-9.]+)\\) "
                 "\\((-?[0-9.]+), (-?[0-9.]+)\\)\nrecovery lstCell.size = ([0-9]+)\n$")))
      << o.out;
  EXPECT_TRUE(std::regex_match(
      o.err,
      std::regex("FILE:Recovery\\.cpp - LINE:[0-9]+;\n    INTERNAL: Recovery problem !!!\n")))
      << o.err;

  // lstcell.plt: one zone per triangle around the segment's start.
  const std::string cells = ReadFile(diagnostics.File("lstcell.plt"));
  const std::regex cell(
      "VARIABLES = \"X\", \"Y\"\nZONE T=\"TRIANGLES\", N= 3, E= 1, F=FEPOINT, "
      "ET=QUADRILATERAL C=BLACK\n (-?[0-9.e+-]+ -?[0-9.e+-]+\n){3}1 2 3 3\n");
  // Counts the matches one after another without overlap; the total must equal the lstCell.size
  // that the run printed.
  size_t zones = 0;
  for (auto it = std::sregex_iterator(cells.begin(), cells.end(), cell);
       it != std::sregex_iterator(); ++it) {
    ++zones;
  }
  EXPECT_EQ(std::to_string(zones), m[5].str());
  const std::string start = m[1].str() + " " + m[2].str() + "\n";
  EXPECT_NE(cells.find(start), std::string::npos);  // every cell has the start node
  const std::string mesh = ReadFile(diagnostics.File("recovery.plt"));
  // Searching backwards from position 0 tests the beginning only. The ring's five different points
  // and the four box corners make N= 9; the number of triangles is left open.
  EXPECT_EQ(mesh.rfind(
                "TITLE = \"surface\"\nVARIABLES = \"X\", \"Y\"\nZONE T=\"TRIANGLES\", N= 9, E=", 0),
            0u);
  EXPECT_TRUE(EmptyFolder(scratch.path()));
}

// Run k refuses the k-th checked allocation, so successive runs walk through them in the order
// they are made. The loop stops at the first run that succeeds, when k has passed the last
// allocation; the bound of 10000 ends it if none does.
TEST(AllocationFailureTest, EveryCheckedAllocationFailsCleanly) {
  const char* const boxMessages[] = {
      "allocation error: 'pnd1 = MGNEW HGrdPnt( vmin)'",
      "allocation error: 'pnd2 = MGNEW HGrdPnt( vmax.X(), vmin.Y())'",
      "allocation error: 'pnd3 = MGNEW HGrdPnt( vmax)'",
      "allocation error: 'pnd4 = MGNEW HGrdPnt( vmin.X(), vmax.Y())'",
      "allocation error: 'ptri1 = MGNEW HGrdTri()'",
      "allocation error: 'ptri2 = MGNEW HGrdTri()'",
  };
  std::set<std::string> later;
  const PolygonRings input = RingsOf({{{0, 0}, {4, 0}, {5, 3}, {2, 5}, {-1, 3}, {0, 0}}});
  for (int64_t k = 1;; ++k) {
    PolygonRings r = input;
    testing::Outcome o;
    {
      // The inner block keeps the fault in force for the run alone; o is declared outside it so
      // that the checks can still read the result.
      ScopedFault refuse(AllocationFaults(), k);
      o = RunCaptured(r);
    }
    if (o.ok) {
      EXPECT_GT(k, 10);
      break;
    }
    EXPECT_TRUE(r.triangles.empty());
    std::smatch m;
    ASSERT_TRUE(std::regex_match(
        o.err, m, std::regex("FILE:Insertion\\.cpp - LINE:[0-9]+;\n    MEM: (.*)\n")))
        << o.err;
    // Refusals 1 to 6 hit the box, first its four corners and then its two triangles; k counts
    // from 1, the array from 0.
    if (k <= 6) {
      EXPECT_EQ(m[1].str(), boxMessages[k - 1]);
    } else {
      later.insert(m[1].str());
    }
    ASSERT_LT(k, 10000);
  }
  // Equality works both ways: each of these three allocations was refused at least once, and no
  // other message turned up.
  EXPECT_EQ(later, (std::set<std::string>{"allocation error: 'plstsg = MGNEW CollFSeg'",
                                          "allocation error: 'psg = MGNEW HFroSeg()'",
                                          "allocation error: 'ptri = MGNEW HGrdTri'"}));
}

}  // namespace
}  // namespace tarvo::triangle
