/*
 * Counts the triangles inside a set of rings by way of CGAL. The rings become points and index
 * pairs, these go into a constrained triangulation as vertices and forced edges, and a fill over
 * its faces then counts those of odd parity. Without TARVO_HAVE_CGAL the same two functions report
 * false and zero, so callers link either way.
 */
#include "bench/triangle/CgalAnchor.h"

#ifdef TARVO_HAVE_CGAL

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>

#include <utility>
#include <vector>

namespace tarvo::bench {

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Vb = CGAL::Triangulation_vertex_base_2<Kernel>;
using Fbi = CGAL::Triangulation_face_base_with_info_2<int, Kernel>;
using Fb = CGAL::Constrained_triangulation_face_base_2<Kernel, Fbi>;
using Tds = CGAL::Triangulation_data_structure_2<Vb, Fb>;
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<Kernel, Tds, CGAL::Exact_predicates_tag>;
using Point = Kernel::Point_2;

// Rings as PolygonRings holds them: the closing repeat is left out.
struct Outline {
  std::vector<Point> points;
  std::vector<std::pair<size_t, size_t>> segments;
};

Outline Read(const triangle::PolygonRings& rings) {
  Outline o;
  size_t start = 0;
  for (int32_t n : rings.ringSizes) {
    const size_t first = o.points.size();
    for (int32_t i = 0; i + 1 < n; ++i) {
      const triangle::Vect2D& p = rings.points[start + static_cast<size_t>(i)];
      o.points.emplace_back(p.x, p.y);
    }
    const size_t count = o.points.size() - first;
    for (size_t i = 0; i < count; ++i) {
      // The modulo closes the ring within its own points: with first 4 and count 4, the last pair
      // is (7, 4). A ring size of 0 or 1 gives count 0 and never reaches it.
      o.segments.emplace_back(first + i, first + (i + 1) % count);
    }
    // Steps over the closing repeat too, which was not copied.
    start += static_cast<size_t>(n);
  }
  return o;
}

// Even-odd inside: a flood fill from the infinite faces, flipping parity
// across constraints, as our route does.
size_t MarkInside(Cdt& cdt) {
  // -1 marks a face not yet reached; later values are the parity, 0 or 1.
  for (auto f = cdt.all_faces_begin(); f != cdt.all_faces_end(); ++f) f->info() = -1;
  std::vector<Cdt::Face_handle> queue;
  const Cdt::Face_handle start = cdt.infinite_face();
  start->info() = 0;
  queue.push_back(start);
  size_t inside = 0;
  for (size_t head = 0; head < queue.size(); ++head) {
    const Cdt::Face_handle f = queue[head];
    if (f->info() == 1 && !cdt.is_infinite(f)) ++inside;
    for (int i = 0; i < 3; ++i) {
      const Cdt::Face_handle g = f->neighbor(i);
      if (g->info() >= 0) continue;
      // Edge(f, i) is the one shared with neighbor(i). Setting the parity before queueing keeps a
      // face from being queued twice.
      g->info() = f->info() ^ (cdt.is_constrained(Cdt::Edge(f, i)) ? 1 : 0);
      queue.push_back(g);
    }
  }
  return inside;
}

}  // namespace

bool HaveCgal() { return true; }

size_t CgalTriangulate(const triangle::PolygonRings& rings, bool sorted) {
  const Outline o = Read(rings);
  Cdt cdt;
  if (sorted) {
    cdt.insert_constraints(o.points.begin(), o.points.end(), o.segments.begin(), o.segments.end());
  } else {
    std::vector<Cdt::Vertex_handle> handles;
    handles.reserve(o.points.size());
    Cdt::Face_handle hint;
    for (const Point& p : o.points) {
      handles.push_back(cdt.insert(p, hint));
      // Neighbouring ring points tend to lie close together, so starting the next search here
      // keeps it short.
      hint = handles.back()->face();
    }
    for (const auto& [a, b] : o.segments) cdt.insert_constraint(handles[a], handles[b]);
  }
  return MarkInside(cdt);
}

}  // namespace tarvo::bench

#else

namespace tarvo::bench {

bool HaveCgal() { return false; }
size_t CgalTriangulate(const triangle::PolygonRings&, bool) { return 0; }

}  // namespace tarvo::bench

#endif
