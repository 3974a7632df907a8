#include <gtest/gtest.h>

#include "triangle/Predicates.h"
#include "triangle/hgrid/HGrid.h"

namespace tarvo::triangle {
namespace {

// The box over the nodes (0, 0) and (3, 3), with no ring inserted: the two
// initial triangles only.
class BoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    grid.nodes.push_back({{0, 0}, 0});
    grid.nodes.push_back({{3, 3}, 1});
    grid.InitTriangles();
    t1 = grid.First();
    t2 = grid.Next(t1);
  }
  const Vect2D& At(NodeHandle n) const { return grid.Position(n); }
  double Twice(CellHandle t) const {
    const HGrdTri& tri = grid.Tri(t);
    return TwiceArea(At(tri.node[0]), At(tri.node[1]), At(tri.node[2]));
  }

  HGrid grid;
  CellHandle t1 = kNullHandle;
  CellHandle t2 = kNullHandle;
};

TEST_F(BoxTest, BoxIsEnlargedByTwoThirdsOnEverySide) {
  EXPECT_EQ(grid.vmin, Vect2D(0 - 3 * (2.0 / 3.0), 0 - 3 * (2.0 / 3.0)));
  EXPECT_EQ(grid.vmax, Vect2D(3 + 3 * (2.0 / 3.0), 3 + 3 * (2.0 / 3.0)));
  ASSERT_EQ(grid.TriangleCount(), 2);
  const HGrdTri& a = grid.Tri(t1);
  const HGrdTri& b = grid.Tri(t2);
  EXPECT_EQ(a.node[0], grid.corner[0]);
  EXPECT_EQ(a.node[2], grid.corner[2]);
  EXPECT_EQ(a.cell[2], t2);
  EXPECT_EQ(b.node[0], grid.corner[2]);
  EXPECT_EQ(b.node[1], grid.corner[3]);
  EXPECT_EQ(b.cell[2], t1);
  EXPECT_EQ(At(grid.corner[1]), Vect2D(grid.vmax.x, grid.vmin.y));
}

TEST_F(BoxTest, SwapGivesTheOtherDiagonal) {
  Swap(grid, t1, grid.Tri(t1), t2, grid.Tri(t2), true);
  const HGrdTri& a = grid.Tri(t1);
  const HGrdTri& b = grid.Tri(t2);
  // A = (b, a, p) and B = (a, b, q) with p->q the old diagonal in A.
  const NodeHandle expectA[3] = {grid.corner[3], grid.corner[1], grid.corner[2]};
  const NodeHandle expectB[3] = {grid.corner[1], grid.corner[3], grid.corner[0]};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(a.node[i], expectA[i]);
    EXPECT_EQ(b.node[i], expectB[i]);
  }
  EXPECT_EQ(a.cell[0], t2);
  EXPECT_EQ(b.cell[0], t1);
  EXPECT_EQ(a.cell[1], kNullHandle);
  EXPECT_EQ(b.cell[2], kNullHandle);
  EXPECT_GT(Twice(t1), 0);
  EXPECT_GT(Twice(t2), 0);
}

TEST_F(BoxTest, WalkOnAndBesideEdges) {
  // t1 is the lower-right half, t2 the upper-left half of the box.
  EXPECT_EQ(grid.Tri(t1).Walk(grid, {2.5, 0.5}), kNullHandle);  // inside
  EXPECT_EQ(grid.Tri(t1).Walk(grid, {1.5, 1.5}), kNullHandle);  // on the diagonal
  EXPECT_EQ(grid.Tri(t2).Walk(grid, {1.5, 1.5}), kNullHandle);
  EXPECT_EQ(grid.Tri(t1).Walk(grid, {1.5, 1.5 + 1e-9}), t2);  // just beside it
  EXPECT_EQ(grid.Tri(t2).Walk(grid, {1.5, 1.5 - 1e-9}), t1);
  // Beyond the bottom edge only, which has no neighbour.
  EXPECT_EQ(grid.Tri(t1).Walk(grid, {0.5, -10}), kNullHandle);
}

TEST_F(BoxTest, DetachAndSetNeighbour) {
  const CellHandle loose = grid.NewTriangle();
  grid.Tri(loose).Detach(grid, loose);  // no neighbours: nothing changes
  EXPECT_EQ(grid.Tri(t1).cell[2], t2);
  EXPECT_EQ(grid.Tri(t2).cell[2], t1);

  grid.Tri(t1).Detach(grid, t1);
  EXPECT_EQ(grid.Tri(t2).cell[2], kNullHandle);
  EXPECT_EQ(grid.Tri(t1).cell[2], t2);  // its own cells stay
  grid.Tri(t2).SetNeighbour(grid, t1);
  EXPECT_EQ(grid.Tri(t2).cell[2], t1);  // the edge corner 0 -> corner 2
  EXPECT_EQ(grid.Tri(t2).cell[0], kNullHandle);
  grid.Discard(loose);
}

TEST(InsertionTest, FirstNodeReplacesBothBoxTrianglesByFour) {
  HGrid grid;
  grid.nodes.push_back({{1, 2}, 0});
  grid.nodes.push_back({{0, 0}, 1});
  grid.nodes.push_back({{2, 3}, 2});
  // One loop whose only segment ends at node 0: only node 0 is inserted.
  grid.loops.push_back(CollFSeg{{HFroSeg{1, 0, kNullHandle, kNullHandle}}});
  grid.InitTriangles();
  ASSERT_EQ(grid.TriangleCount(), 4);
  for (CellHandle t = grid.First(); t != kNullHandle; t = grid.Next(t)) {
    const HGrdTri& tri = grid.Tri(t);
    EXPECT_EQ(tri.node[2], 0);  // every fan triangle ends at the new node
    EXPECT_GE(tri.node[0], grid.corner[0]);
    EXPECT_GE(tri.node[1], grid.corner[0]);
    EXPECT_GT(tri.Area(grid), 0);
    for (int k = 0; k < 3; ++k) {
      const CellHandle u = tri.cell[k];
      if (u == kNullHandle) continue;
      const HGrdTri& o = grid.Tri(u);
      EXPECT_TRUE(o.cell[0] == t || o.cell[1] == t || o.cell[2] == t);
    }
  }
}

}  // namespace
}  // namespace tarvo::triangle
