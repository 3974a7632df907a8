// The triangle store of the robust route. Triangle t has the corners v[0],
// v[1], v[2] counter-clockwise; edge k runs from corner k to corner k+1.
// Across it lies the edge that nb[k] names as 4 * triangle + slot (kNone at
// the enclosing box's rim), so a step to the neighbour needs no search for
// the shared edge; bit k of its flags marks a constraint. Every vertex in
// use knows one triangle at it.
#pragma once

#include <cstdint>
#include <vector>

#include "triangle/PolygonRings.h"
#include "triangle/RingCrossing.h"
#include "triangle/Vect2D.h"
#include "triangle/cdt/EdgeTable.h"

namespace tarvo::triangle::cdt {

inline int Next(int k) { return k == 2 ? 0 : k + 1; }
inline int Prev(int k) { return k == 0 ? 2 : k - 1; }

// An edge of a triangle, as the neighbour links name it.
using EdgeRef = int32_t;
inline constexpr EdgeRef kNone = -1;
inline EdgeRef Ref(int32_t t, int k) { return 4 * t + k; }
inline int32_t Tri(EdgeRef e) { return e >> 2; }
inline int Slot(EdgeRef e) { return e & 3; }

class Mesh {
 public:
  // points: the input nodes; four box corners are appended after them.
  explicit Mesh(std::vector<Vect2D> points);

  // Delaunay triangulation of the given vertices inside the box. They come
  // in ring order; that order is kept while it stays cheap (see
  // Insertion.cpp), with the segments recovered on the way; otherwise all
  // follow InsertionOrder.
  void InsertAll(const std::vector<int32_t>& ringOrder, const std::vector<IndexedEdge>& segments);
  // Makes every segment that InsertAll left an edge of the mesh, fixed.
  void RecoverAll(const std::vector<IndexedEdge>& segments);
  // Triangles with an odd number of constraints between them and the box;
  // segments as RecoverAll had them.
  std::vector<IndexTriple> Interior(const std::vector<IndexedEdge>& segments) const;

  int32_t TriangleCount() const { return static_cast<int32_t>(tris_.size()); }
  int32_t V(int32_t t, int k) const { return tris_[t].v[k]; }
  EdgeRef Nb(int32_t t, int k) const { return tris_[t].nb[k]; }
  bool Fixed(int32_t t, int k) const { return (flags_[t] >> k) & 1; }
  const Vect2D& P(int32_t vertex) const { return points_[vertex]; }
  // Walk steps, flips and triangles cut out by the recovery so far: what
  // the choice of insertion order counts.
  int64_t Work() const { return work_; }

 private:
  // 24 bytes: the walks and flips read corners and links only. The flags
  // live apart (the insertion, which comes first, has none to read). A
  // quarter of the records straddle two cache lines; records padded to 32
  // bytes would not, but the larger mesh misses the cache more often (a
  // million-point star: a fifth more last-level misses, spiky an eighth).
  struct Triangle {
    int32_t v[3] = {-1, -1, -1};
    EdgeRef nb[3] = {kNone, kNone, kNone};
  };
  // In the flags, beside the three constraint bits: the triangle is being
  // cut out by the recovery; the recovery has filled it anew.
  static constexpr uint8_t kInCavity = 8;
  static constexpr uint8_t kRefilled = 16;

  // The two triangles of the box, no vertex inserted.
  void Start();
  int32_t NewTriangle();
  void Set(int32_t t, int32_t a, int32_t b, int32_t c);
  // Links edge k of t with the edge e, both ways (e may be kNone).
  void Link(int32_t t, int k, EdgeRef e) {
    tris_[t].nb[k] = e;
    if (e != kNone) tris_[Tri(e)].nb[Slot(e)] = Ref(t, k);
  }
  void SetFixed(int32_t t, int k, bool on) {
    flags_[t] = static_cast<uint8_t>(on ? (flags_[t] | (1u << k)) : (flags_[t] & ~(1u << k)));
  }
  // Corner of t at vertex p.
  int CornerOf(int32_t t, int32_t p) const {
    return tris_[t].v[0] == p ? 0 : (tris_[t].v[1] == p ? 1 : 2);
  }

  // The walk's step out of triangle t: the first of `tests` slots from
  // `first` on whose edge has p beyond it, kNone when none has. While
  // fetchAhead_, it fetches the neighbours it may step into.
  EdgeRef ExitTowards(const Vect2D& p, int32_t t, int first, int tests) const;
  int32_t Locate(const Vect2D& p, int32_t start);
  // Locate's walk from its steps-th step on, in t, entered by the slot
  // entry; it ends even where the mesh is not Delaunay.
  int32_t LocateWatching(const Vect2D& p, int32_t t, int entry, int64_t steps);
  // Inserts the vertices in the given order, spread over the whole mesh.
  void InsertSpread(const std::vector<int32_t>& order);
  // Inserts vertex p; returns a triangle at it.
  int32_t Insert(int32_t p, int32_t start);
  void Legalize(int32_t p);
  // Flips edge k of t; t and its neighbour take the new diagonal.
  void Flip(int32_t t, int k);

  // Makes a-b an edge, fixed.
  void Recover(int32_t a, int32_t b);
  // Marks edge k of t fixed on both sides (twin: what lies across it); a
  // segment given twice leaves by SegmentsMeet.
  void FixEdge(int32_t t, int k, EdgeRef twin);
  // Cuts out the triangles that segment a-b crosses and triangulates the
  // two sides again; the new edge a-b is fixed.
  void RetriangulateAlong(int32_t a, int32_t b);

  // Whether one ring passes once through every vertex (see Interior.cpp);
  // then to holds each vertex's outgoing segment's end, and which way the
  // ring turns.
  bool OneSimpleRing(const std::vector<IndexedEdge>& segments, std::vector<int32_t>& to,
                     bool& counterClockwise) const;
  // Each triangle's side of that ring (1 inside); false where some are cut
  // off from every constraint.
  bool SidesOfOneRing(const std::vector<int32_t>& to, bool counterClockwise,
                      std::vector<uint8_t>& side) const;

  std::vector<Vect2D> points_;
  std::vector<Triangle> tris_;
  std::vector<uint8_t> flags_;
  std::vector<int32_t> vertexTriangle_;
  int32_t box_ = 0;  // first box corner
  Vect2D lower_, upper_;  // the input's bounds
  int64_t work_ = 0;
  // InsertSpread's walks cross a mesh larger than the cache at every step;
  // those of ring order, one step long, do not gain by fetching ahead.
  bool fetchAhead_ = false;
  size_t recovered_ = 0;  // segments made edges by InsertAll
  std::vector<int32_t> stack_;  // the flips' scratch
  EdgeTable edges_;
  // The recovery's scratch: crossed triangles, the chains on either side,
  // the two sides' vertex sequences and the refill's jobs.
  std::vector<int32_t> crossed_, left_, right_, seq_[2];
  // The edges of the crossed triangles that the segment leaves uncrossed,
  // on either side in the walk's order: what lies across each and whether
  // it is fixed.
  struct RimEdge {
    EdgeRef across;
    bool fixed;
  };
  std::vector<RimEdge> rim_[2];
  struct Job {
    uint32_t lo, hi;  // sequence entries lo .. hi; the base joins them
    int32_t parent;
    int slot;
  };
  std::vector<Job> jobs_;
};

}  // namespace tarvo::triangle::cdt
