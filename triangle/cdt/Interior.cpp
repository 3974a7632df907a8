// Even-odd inside: parity flips across every constraint and nowhere else,
// and the box lies outside.
//
// Most triangles have a constraint edge, and the segment's direction along
// its ring tells which side of the ring the triangle lies on. One pass over
// the triangles in memory order labels each such one by its ring and side,
// reading its own record and one vertex's outgoing segment; the others take
// a neighbour's label (the side flipped across a constraint) in a few
// sweeps over them in memory order, not by a flood that would visit them
// in scattered order. What a label means:
// - where one ring passes once through every vertex, it is a simple closed
//   curve (its segments are edges of one triangulation, so they do not
//   cross), whose left side is its inside when it runs counter-clockwise,
//   as its lowest vertex tells: the label is the side itself, a byte;
// - otherwise every edge is checked against the labels by a union-find with
//   parity over the rings, which also gives each ring's parity against the
//   box. Where the labels disagree (a ring that touches itself, its loops
//   turning opposite ways) a union-find over the triangles decides, joining
//   them across every edge in one pass in memory order.
#include <algorithm>
#include <utility>

#include "triangle/Except.h"
#include "triangle/ExactPredicates.h"
#include "triangle/cdt/Cdt.h"
#include "triangle/cdt/Mesh.h"

namespace tarvo::triangle::cdt {

namespace {

// Entries point to a smaller index, with the parity between the two in the
// top bit (indices stay below 2^29); a root points to itself, even. One
// word an element: a fifth fewer fresh pages than a byte of parity apart.
struct ParityForest {
  static constexpr uint32_t kOdd = 1u << 31;
  uint32_t* entry;

  ParityForest(uint32_t* words, int32_t n) : entry(words) {
    for (int32_t t = 0; t < n; ++t) entry[t] = static_cast<uint32_t>(t);
  }
  static int32_t Up(uint32_t e) { return static_cast<int32_t>(e & ~kOdd); }
  // Root of x and the parity between them (kOdd or 0), halving the path on
  // the way.
  std::pair<int32_t, uint32_t> Find(int32_t x) {
    uint32_t p = 0;
    for (uint32_t ex = entry[x]; Up(ex) != x; ex = entry[x]) {
      const int32_t y = Up(ex);
      const uint32_t ey = entry[y];
      if (Up(ey) != y) {
        ex = static_cast<uint32_t>(Up(ey)) | ((ex ^ ey) & kOdd);
        entry[x] = ex;
      }
      p ^= ex & kOdd;
      x = Up(ex);
    }
    return {x, p};
  }
  // False when a and b are joined already with the other parity.
  bool Join(int32_t a, int32_t b, bool across) {
    const auto [ra, pa] = Find(a);
    const auto [rb, pb] = Find(b);
    if (ra == rb) return ((pa ^ pb) != 0) == across;
    const int32_t low = std::min(ra, rb), high = std::max(ra, rb);
    entry[high] = static_cast<uint32_t>(low) | (pa ^ pb ^ (across ? kOdd : 0));
    return true;
  }
};

// Triangles fetched ahead by the passes that read scattered tables.
constexpr int32_t kAhead = 16;

// The triangles inside, in memory order.
template <typename Inside>
std::vector<IndexTriple> Collect(const Mesh& mesh, int32_t box, Inside&& inside) {
  const int32_t n = mesh.TriangleCount();
  size_t count = 0;
  for (int32_t t = 0; t < n; ++t) count += inside(t) ? 1 : 0;
  std::vector<IndexTriple> triangles;
  triangles.reserve(count);
  for (int32_t t = 0; t < n; ++t) {
    if (!inside(t)) continue;
    const IndexTriple v{mesh.V(t, 0), mesh.V(t, 1), mesh.V(t, 2)};
    if (v.a >= box || v.b >= box || v.c >= box) {
      TARVO_THROW_INTER("Region reaches the enclosing box");
    }
    triangles.push_back(v);
  }
  return triangles;
}

}  // namespace

Mesh::SegmentEnds Mesh::EndsOf(const std::vector<IndexedEdge>& segments) const {
  SegmentEnds ends;
  ends.to.assign(static_cast<size_t>(box_), -1);
  int32_t loopStart = -1, outgoing = 0;
  bool several = false;
  for (const IndexedEdge& s : segments) {
    if (s.from == s.to) continue;
    if (loopStart < 0) loopStart = s.from;
    int32_t& out = ends.to[s.from];
    if (out == -1) {
      out = s.to;
      ++outgoing;
    } else {
      out = -2;
      several = true;
    }
    if (s.to == loopStart) {
      ++ends.rings;
      loopStart = -1;
    }
  }
  if (loopStart >= 0) ++ends.rings;
  if (ends.rings == 1 && !several && segments[0].from != segments[0].to) {
    // Followed from the first vertex, the ring must come back to it after
    // passing every vertex; then its lexicographically lowest vertex is
    // convex and turns its way.
    const std::vector<int32_t>& to = ends.to;
    const int32_t first = segments[0].from;
    int32_t v = first, before = -1, low = -1, lowBefore = -1, steps = 0;
    while (v >= 0 && steps < outgoing) {
      if (low < 0 || P(v).x < P(low).x || (P(v).x == P(low).x && P(v).y < P(low).y)) {
        low = v;
        lowBefore = before;
      }
      before = v;
      v = to[v];
      ++steps;
    }
    if (v == first && steps == outgoing) {
      if (lowBefore < 0) lowBefore = before;
      const int turn = exact::Orient(P(lowBefore), P(low), P(to[low]));
      ends.simple = turn != 0;
      ends.counterClockwise = turn > 0;
    }
  }
  if (!ends.simple) {
    // Each vertex's outgoing segment's ring, by the loops of the list. Any
    // other partition would be checked alike.
    ends.ringOf.assign(static_cast<size_t>(box_), 0);
    int32_t ring = 0;
    loopStart = -1;
    for (const IndexedEdge& s : segments) {
      if (s.from == s.to) continue;
      if (loopStart < 0) loopStart = s.from;
      ends.ringOf[s.from] = ring;
      if (s.to == loopStart) {
        ++ring;
        loopStart = -1;
      }
    }
  }
  return ends;
}

template <typename Label, typename EdgeLabel>
bool Mesh::LabelTriangles(std::vector<Label>& label, Label boxLabel, Label unknown,
                          const std::vector<int32_t>& to, EdgeLabel&& edgeLabel) const {
  const int32_t n = TriangleCount();
  label.resize(static_cast<size_t>(n));
  // A triangle left without a label, with its neighbours as the sweeps
  // below read them: each one's index << 1 | whether a constraint lies
  // between (-1: the box's rim). Kept apart from the records, the sweeps
  // read them in order instead of the records scattered over the mesh.
  struct Open {
    int32_t t;
    int32_t nb[3];
  };
  // Rarely more than half of them (a star's, the most): room once.
  std::vector<Open> open;
  open.reserve(static_cast<size_t>(n) / 2);
  for (int32_t t = 0; t < n; ++t) {
    // The ends' segments lie scattered: fetched some triangles ahead.
    if (t + kAhead < n) {
      const Triangle& ahead = tris_[t + kAhead];
      for (int k = 0; k < 3; ++k) {
        __builtin_prefetch(&to[static_cast<size_t>(std::min(ahead.v[k], box_ - 1))]);
      }
    }
    const Triangle& tri = tris_[t];
    Label l = unknown;
    const unsigned fixed = flags_[t] & 7u;
    if (tri.v[0] >= box_ || tri.v[1] >= box_ || tri.v[2] >= box_) {
      l = boxLabel;
    } else if (fixed != 0) {
      for (int k = 0; k < 3 && l == unknown; ++k) {
        if (((fixed >> k) & 1) != 0) l = edgeLabel(tri.v[k], tri.v[Next(k)]);
      }
    }
    label[t] = l;
    if (l == unknown) {
      Open o{t, {-1, -1, -1}};
      for (int k = 0; k < 3; ++k) {
        if (tri.nb[k] != kNone) o.nb[k] = Tri(tri.nb[k]) << 1 | static_cast<int32_t>((fixed >> k) & 1);
      }
      open.push_back(o);
    }
  }
  // A sweep forwards and one backwards (reversing the list, and the ones
  // left back in ascending order at the front), each keeping those still
  // without a labelled neighbour: the two label all but a few hundredths of
  // them. The neighbours' labels are fetched some triangles ahead.
  for (const bool backwards : {false, true}) {
    if (backwards) std::reverse(open.begin(), open.end());
    size_t kept = 0;
    for (size_t i = 0; i < open.size(); ++i) {
      if (i + kAhead < open.size()) {
        for (int32_t u : open[i + kAhead].nb) __builtin_prefetch(&label[std::max(u, 0) >> 1]);
      }
      const Open& o = open[i];
      Label l = unknown;
      for (int k = 0; k < 3 && l == unknown; ++k) {
        const int32_t u = o.nb[k];
        if (u < 0) continue;
        const Label across = label[u >> 1];
        if (across != unknown) l = static_cast<Label>(across ^ (u & 1));
      }
      if (l == unknown) {
        open[kept++] = o;
      } else {
        label[o.t] = l;
      }
    }
    if (backwards) std::reverse(open.begin(), open.begin() + static_cast<std::ptrdiff_t>(kept));
    open.resize(kept);
  }
  // The few left: each unlabelled patch is gathered whole and takes the
  // first label at its rim, so that no triangle is visited twice.
  struct Member {
    int32_t t;
    Label flip;  // its side against the patch's first triangle
  };
  const Label visiting = static_cast<Label>(unknown - 1);
  std::vector<Member> patch;
  for (const Open& o : open) {
    if (label[o.t] != unknown) continue;
    Label found = unknown;
    patch.assign(1, Member{o.t, 0});
    label[o.t] = visiting;
    for (size_t i = 0; i < patch.size(); ++i) {
      const Member m = patch[i];
      for (int k = 0; k < 3; ++k) {
        const EdgeRef e = tris_[m.t].nb[k];
        if (e == kNone) continue;
        const Label flip = static_cast<Label>(m.flip ^ (Fixed(m.t, k) ? 1 : 0));
        Label& across = label[Tri(e)];
        if (across == unknown) {
          across = visiting;
          patch.push_back(Member{Tri(e), flip});
        } else if (across != visiting && found == unknown) {
          found = static_cast<Label>(across ^ flip);
        }
      }
    }
    if (found == unknown) return false;  // cut off from every label
    for (const Member& m : patch) label[m.t] = static_cast<Label>(found ^ m.flip);
  }
  return true;
}

std::vector<IndexTriple> Mesh::Interior(const std::vector<IndexedEdge>& segments) const {
  const SegmentEnds ends = EndsOf(segments);
  const std::vector<int32_t>& to = ends.to;
  if (ends.simple) {
    // The label is the side: 1 inside, 0 outside. An edge u -> w is the
    // segment u -> w (the triangle on its left) unless u's one segment
    // leads elsewhere.
    constexpr uint8_t kUnknown = 0xFF;
    const uint8_t leftInside = ends.counterClockwise ? 1 : 0;
    std::vector<uint8_t> side;
    if (LabelTriangles(side, uint8_t{0}, kUnknown, to, [&](int32_t u, int32_t w) {
          return static_cast<uint8_t>(to[u] == w ? leftInside : leftInside ^ 1);
        })) {
      return Collect(*this, box_, [&](int32_t t) { return side[t] != 0; });
    }
  } else if (ends.rings > 0) {
    // The label is node << 1 | side: node 0 the box (side 0 outside), node
    // r + 1 ring r, whose left is side 1; unknown where the edge's ends do
    // not tell its segment (a vertex with several outgoing ones).
    constexpr uint32_t kUnknown = ~0u;
    const std::vector<int32_t>& ringOf = ends.ringOf;
    std::vector<uint32_t> label;
    if (LabelTriangles(label, 0u, kUnknown, to, [&](int32_t u, int32_t w) {
          if (to[u] == w) return static_cast<uint32_t>(ringOf[u] + 1) << 1 | 1;
          if (to[w] == u) return static_cast<uint32_t>(ringOf[w] + 1) << 1;
          return kUnknown;
        })) {
      // Every edge: the same label on both sides of a free edge, the other
      // side across a constraint, or else a relation between two rings.
      const uint32_t nodes = static_cast<uint32_t>(ends.rings) + 1;
      std::vector<uint32_t> words(nodes);
      ParityForest forest(words.data(), static_cast<int32_t>(nodes));
      bool agree = true;
      const int32_t n = TriangleCount();
      for (int32_t t = 0; t < n && agree; ++t) {
        const uint32_t lt = label[t];
        for (int k = 0; k < 3 && agree; ++k) {
          const EdgeRef e = tris_[t].nb[k];
          if (e == kNone || Tri(e) > t) continue;  // each edge once
          const uint32_t lu = label[Tri(e)];
          const uint32_t across = Fixed(t, k) ? 1u : 0u;
          if ((lt ^ lu) == across) continue;
          agree = (lt >> 1) != (lu >> 1) &&
                  forest.Join(static_cast<int32_t>(lt >> 1), static_cast<int32_t>(lu >> 1),
                              ((lt ^ lu ^ across) & 1) != 0);
        }
      }
      if (agree) {
        // Each node's side against the box; 2 where nothing joins it to
        // the box (no side: outside).
        std::vector<uint8_t> nodeSide(nodes, 0);
        for (uint32_t node = 1; node < nodes; ++node) {
          const auto [root, parity] = forest.Find(static_cast<int32_t>(node));
          nodeSide[node] = root != 0 ? 2 : (parity != 0 ? 1 : 0);
        }
        return Collect(*this, box_, [&](int32_t t) {
          const uint32_t l = label[t];
          return ((l & 1) ^ nodeSide[l >> 1]) == 1;
        });
      }
    }
  }
  // Joined across every edge (parity 1 across constraints, 0 across free
  // edges); each triangle's parity against the box's is its side.
  const int32_t n = TriangleCount();
  std::vector<uint32_t> words(static_cast<size_t>(n));
  ParityForest forest(words.data(), n);
  for (int32_t t = 0; t < n; ++t) {
    for (int k = 0; k < 3; ++k) {
      const EdgeRef e = Nb(t, k);
      if (e == kNone || Tri(e) > t) continue;  // each edge once
      forest.Join(t, Tri(e), Fixed(t, k));  // closed rings never disagree
    }
  }
  // Straight to the root, in index order: an entry's parent comes before it
  // and points to the root already. A root's parity bit is clear.
  uint32_t* entry = forest.entry;
  constexpr uint32_t kOdd = ParityForest::kOdd;
  for (int32_t t = 0; t < n; ++t) {
    const int32_t y = ParityForest::Up(entry[t]);
    if (y == t) continue;
    const uint32_t ey = entry[y];
    if (ParityForest::Up(ey) == y) continue;
    entry[t] = static_cast<uint32_t>(ParityForest::Up(ey)) | ((entry[t] ^ ey) & kOdd);
  }
  const int32_t outside = vertexTriangle_[box_];
  const int32_t root = ParityForest::Up(entry[outside]);
  const uint32_t outsideParity = entry[outside] & kOdd;
  return Collect(*this, box_, [&](int32_t t) {
    if (ParityForest::Up(entry[t]) != root) return false;  // cut off from the box: no side
    return (entry[t] & kOdd) != outsideParity;
  });
}

std::vector<IndexTriple> TriangulateSegments(std::vector<Vect2D> points,
                                             const std::vector<IndexedEdge>& segments) {
  // Only vertices that some segment uses take part, as on the hgrid route;
  // they go in ring order, which the insertion keeps while it stays cheap.
  std::vector<int32_t> chosen;
  {
    std::vector<char> used(points.size(), 0);
    chosen.reserve(points.size());
    for (const IndexedEdge& s : segments) {
      for (int32_t v : {s.from, s.to}) {
        if (!used[v]) {
          used[v] = 1;
          chosen.push_back(v);
        }
      }
    }
  }
  if (chosen.size() < 3) {
    // Two vertices: every loop runs there and back over the one edge.
    if (!segments.empty()) {
      const Vect2D& a = points[segments[0].from];
      const Vect2D& b = points[segments[0].to];
      throw SegmentsMeet{{a, b}, {b, a}};
    }
    return {};
  }
  Mesh mesh(std::move(points));
  mesh.InsertAll(chosen, segments);
  mesh.RecoverAll(segments);
  return mesh.Interior(segments);
}

}  // namespace tarvo::triangle::cdt
