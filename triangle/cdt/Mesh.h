// The triangle store of the robust route. Triangle t has the corners v[0],
// v[1], v[2] counter-clockwise; edge k runs from corner k to corner k+1,
// nb[k] is the triangle across it (-1 at the enclosing box's rim) and
// fixed[k] marks a constraint. Every vertex in use knows one
// triangle at it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "triangle/RingCrossing.h"
#include "triangle/Vect2D.h"
#include "triangle/cdt/EdgeTable.h"

namespace tarvo::triangle::cdt {

inline int Next(int k) { return k == 2 ? 0 : k + 1; }
inline int Prev(int k) { return k == 0 ? 2 : k - 1; }

class Mesh {
 public:
  // points: the input nodes; four box corners are appended after them.
  explicit Mesh(const std::vector<Vect2D>& points);

  // Delaunay triangulation of the given vertices inside the box.
  void InsertAll(const std::vector<int32_t>& vertices);
  // Makes every segment an edge of the mesh, marked fixed.
  void RecoverAll(const std::vector<IndexedEdge>& segments);
  // Triangles with an odd number of constraints between them and the box.
  std::vector<std::array<int32_t, 3>> Interior() const;

  int32_t TriangleCount() const { return static_cast<int32_t>(tris_.size()); }
  int32_t V(int32_t t, int k) const { return tris_[t].v[k]; }
  int32_t Nb(int32_t t, int k) const { return tris_[t].nb[k]; }
  bool Fixed(int32_t t, int k) const { return tris_[t].fixed[k] != 0; }
  const Vect2D& P(int32_t vertex) const { return points_[vertex]; }

 private:
  int32_t NewTriangle();
  void Set(int32_t t, int32_t a, int32_t b, int32_t c);
  // Slot of u whose edge runs b -> a (the twin of a -> b).
  int TwinSlot(int32_t u, int32_t a, int32_t b) const;
  // In u, the slot that designated from now designates to.
  void Relink(int32_t u, int32_t from, int32_t to);
  void Link(int32_t t, int k, int32_t u);  // t's edge k and its twin in u

  int32_t Locate(const Vect2D& p, int32_t start) const;
  // Inserts vertex p; returns a triangle at it.
  int32_t Insert(int32_t p, int32_t start);
  void Legalize(int32_t p, std::vector<int32_t>& stack);
  // Flips edge k of t; t and its neighbour take the new diagonal.
  void Flip(int32_t t, int k);

  // Makes a-b an edge, fixed.
  void Recover(int32_t a, int32_t b);
  // Marks the edge a-b fixed on both sides when it is an edge; true then.
  bool FixIfEdge(int32_t a, int32_t b);
  // Cuts out the triangles that segment a-b crosses and triangulates the
  // two sides again; the new edge a-b is fixed.
  void RetriangulateAlong(int32_t a, int32_t b, const std::vector<int32_t>& crossed,
                          const std::vector<int32_t>& left, const std::vector<int32_t>& right);

  std::vector<Vect2D> points_;
  // One record per triangle: a walk or a flip touches one cache line.
  struct Triangle {
    int32_t v[3] = {-1, -1, -1};
    int32_t nb[3] = {-1, -1, -1};
    uint8_t fixed[3] = {0, 0, 0};
  };
  std::vector<Triangle> tris_;
  std::vector<int32_t> vertexTriangle_;
  int32_t box_ = 0;  // first box corner
  // Cavity membership: triangles whose mark equals the stamp.
  std::vector<uint32_t> mark_;
  uint32_t stamp_ = 0;
  EdgeTable edges_;
  // The recovery's scratch: crossed triangles and the chains on either side.
  std::vector<int32_t> crossed_, left_, right_;
};

}  // namespace tarvo::triangle::cdt
