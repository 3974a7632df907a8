// Incremental Delaunay insertion with exact predicates: locate by a walk
// from the last insertion, split the triangle (or the edge) that holds the
// point, and flip edges until every one is locally Delaunay again.
#include <algorithm>
#include <cmath>

#include "triangle/Except.h"
#include "triangle/ExactPredicates.h"
#include "triangle/cdt/Mesh.h"

namespace tarvo::triangle::cdt {

Mesh::Mesh(const std::vector<Vect2D>& points) : points_(points) {
  box_ = static_cast<int32_t>(points_.size());
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  for (size_t i = 0; i < points_.size(); ++i) {
    const Vect2D& p = points_[i];
    if (i == 0) {
      xmin = xmax = p.x;
      ymin = ymax = p.y;
    }
    xmin = std::min(xmin, p.x);
    xmax = std::max(xmax, p.x);
    ymin = std::min(ymin, p.y);
    ymax = std::max(ymax, p.y);
  }
  // Far enough that no box corner lies near the input; the predicates are
  // exact, so the margin needs no tuning.
  const double margin = std::max({xmax - xmin, ymax - ymin, std::fabs(xmin), std::fabs(xmax),
                                  std::fabs(ymin), std::fabs(ymax), 1.0});
  points_.push_back(Vect2D(xmin - margin, ymin - margin));
  points_.push_back(Vect2D(xmax + margin, ymin - margin));
  points_.push_back(Vect2D(xmax + margin, ymax + margin));
  points_.push_back(Vect2D(xmin - margin, ymax + margin));
  vertexTriangle_.assign(points_.size(), -1);
  const int32_t t0 = NewTriangle(), t1 = NewTriangle();
  Set(t0, box_, box_ + 1, box_ + 2);
  Set(t1, box_ + 2, box_ + 3, box_);
  tris_[t0].nb[2] = t1;
  tris_[t1].nb[2] = t0;
}

int32_t Mesh::NewTriangle() {
  const int32_t t = TriangleCount();
  tris_.push_back(Triangle{});
  return t;
}

void Mesh::Set(int32_t t, int32_t a, int32_t b, int32_t c) {
  tris_[t].v[0] = a;
  tris_[t].v[1] = b;
  tris_[t].v[2] = c;
  vertexTriangle_[a] = vertexTriangle_[b] = vertexTriangle_[c] = t;
}

int Mesh::TwinSlot(int32_t u, int32_t a, int32_t b) const {
  for (int k = 0; k < 3; ++k) {
    if (V(u, k) == b && V(u, Next(k)) == a) return k;
  }
  TARVO_THROW_INTER("Mesh: neighbour without the shared edge");
}

void Mesh::Relink(int32_t u, int32_t from, int32_t to) {
  if (u < 0) return;
  for (int k = 0; k < 3; ++k) {
    if (tris_[u].nb[k] == from) {
      tris_[u].nb[k] = to;
      return;
    }
  }
}

void Mesh::Link(int32_t t, int k, int32_t u) {
  tris_[t].nb[k] = u;
  if (u >= 0) tris_[u].nb[TwinSlot(u, V(t, k), V(t, Next(k)))] = t;
}

int32_t Mesh::Locate(const Vect2D& p, int32_t t) const {
  // In a Delaunay triangulation this walk never returns to a triangle; the
  // bound only guards against a mesh that is not.
  const int64_t limit = 4 * static_cast<int64_t>(TriangleCount()) + 16;
  int32_t from = -1;
  for (int64_t steps = 0; steps <= limit; ++steps) {
    int32_t next = -1;
    for (int k = 0; k < 3; ++k) {
      const int32_t u = Nb(t, k);
      if (u == from || u < 0) continue;
      if (exact::Orient(P(V(t, k)), P(V(t, Next(k))), p) < 0) {
        next = u;
        break;
      }
    }
    if (next < 0) return t;
    from = t;
    t = next;
  }
  TARVO_THROW_INTER("Point location does not end");
}

void Mesh::InsertAll(const std::vector<int32_t>& vertices) {
  // Each vertex adds two triangles.
  const size_t triangles = 2 * vertices.size() + 2;
  tris_.reserve(triangles);
  int32_t start = 0;
  std::vector<int32_t> stack;
  for (int32_t p : vertices) {
    start = Insert(p, start);
    if (vertexTriangle_[p] >= 0) Legalize(p, stack);
  }
}

int32_t Mesh::Insert(int32_t p, int32_t start) {
  const Vect2D& q = P(p);
  const int32_t t = Locate(q, start);
  int on = -1;
  int zeros = 0;
  for (int k = 0; k < 3; ++k) {
    if (exact::Orient(P(V(t, k)), P(V(t, Next(k))), q) == 0) {
      on = k;
      ++zeros;
    }
  }
  if (zeros >= 2) {
    // The point is a vertex already (equal coordinates): nothing to add.
    return t;
  }
  if (on < 0) {
    // Three triangles (a, b, p), (b, c, p), (c, a, p).
    const int32_t a = V(t, 0), b = V(t, 1), c = V(t, 2);
    const int32_t n0 = Nb(t, 0), n1 = Nb(t, 1), n2 = Nb(t, 2);
    const int32_t t1 = NewTriangle(), t2 = NewTriangle();
    Set(t, a, b, p);
    Set(t1, b, c, p);
    Set(t2, c, a, p);
    tris_[t].nb[0] = n0;
    tris_[t].nb[1] = t1;
    tris_[t].nb[2] = t2;
    tris_[t1].nb[0] = n1;
    tris_[t1].nb[1] = t2;
    tris_[t1].nb[2] = t;
    tris_[t2].nb[0] = n2;
    tris_[t2].nb[1] = t;
    tris_[t2].nb[2] = t1;
    Relink(n1, t, t1);
    Relink(n2, t, t2);
    return t;
  }
  // On edge a-b of t, shared with u: four triangles around p.
  const int32_t a = V(t, on), b = V(t, Next(on)), c = V(t, Prev(on));
  const int32_t u = Nb(t, on);
  if (u < 0) TARVO_THROW_INTER("Point on the enclosing box");
  const int j = TwinSlot(u, a, b);
  const int32_t d = V(u, Prev(j));
  const int32_t tn1 = Nb(t, Next(on)), tn2 = Nb(t, Prev(on));
  const int32_t un1 = Nb(u, Next(j)), un2 = Nb(u, Prev(j));  // across a-d, d-b
  const int32_t t1 = NewTriangle(), u1 = NewTriangle();
  Set(t, a, p, c);
  Set(t1, p, b, c);
  Set(u, b, p, d);
  Set(u1, p, a, d);
  const int32_t links[4][3] = {{u1, t1, tn2}, {u, tn1, t}, {t1, u1, un2}, {t, un1, u}};
  const int32_t tris[4] = {t, t1, u, u1};
  for (int i = 0; i < 4; ++i) {
    for (int k = 0; k < 3; ++k) tris_[tris[i]].nb[k] = links[i][k];
  }
  Relink(tn1, t, t1);
  Relink(un1, u, u1);
  return t;
}

void Mesh::Flip(int32_t t, int k) {
  // t = (a, b, c) with edge k = a-b, u = (b, a, d) across it; afterwards
  // t = (c, a, d) and u = (d, b, c).
  const int32_t a = V(t, k), b = V(t, Next(k)), c = V(t, Prev(k));
  const int32_t u = Nb(t, k);
  const int j = TwinSlot(u, a, b);
  const int32_t d = V(u, Prev(j));
  const int32_t tn1 = Nb(t, Next(k)), tn2 = Nb(t, Prev(k));  // across b-c, c-a
  const int32_t un1 = Nb(u, Next(j)), un2 = Nb(u, Prev(j));  // across a-d, d-b
  const uint8_t tf1 = tris_[t].fixed[Next(k)], tf2 = tris_[t].fixed[Prev(k)];
  const uint8_t uf1 = tris_[u].fixed[Next(j)], uf2 = tris_[u].fixed[Prev(j)];
  Set(t, c, a, d);
  Set(u, d, b, c);
  tris_[t].nb[0] = tn2;
  tris_[t].nb[1] = un1;
  tris_[t].nb[2] = u;
  tris_[u].nb[0] = un2;
  tris_[u].nb[1] = tn1;
  tris_[u].nb[2] = t;
  tris_[t].fixed[0] = tf2;
  tris_[t].fixed[1] = uf1;
  tris_[t].fixed[2] = 0;
  tris_[u].fixed[0] = uf2;
  tris_[u].fixed[1] = tf1;
  tris_[u].fixed[2] = 0;
  Relink(tn1, t, u);
  Relink(un1, u, t);
}

void Mesh::Legalize(int32_t p, std::vector<int32_t>& stack) {
  // Triangles at p whose edge opposite p may be illegal.
  stack.clear();
  {
    const int32_t t0 = vertexTriangle_[p];
    int32_t t = t0;
    // Walk once around p (an interior vertex: its fan is closed).
    do {
      stack.push_back(t);
      int k = 0;
      while (V(t, k) != p) ++k;
      t = Nb(t, Prev(k));  // across the edge that ends at p
    } while (t != t0 && t >= 0);
  }
  while (!stack.empty()) {
    const int32_t t = stack.back();
    stack.pop_back();
    int k = 0;
    while (k < 3 && V(t, k) != p) ++k;
    if (k == 3) continue;  // flipped away meanwhile
    const int e = Next(k);  // edge opposite p
    const int32_t u = Nb(t, e);
    if (u < 0 || tris_[t].fixed[e]) continue;
    const int j = TwinSlot(u, V(t, e), V(t, Next(e)));
    const int32_t d = V(u, Prev(j));
    if (exact::InCircle(P(V(t, 0)), P(V(t, 1)), P(V(t, 2)), P(d)) <= 0) continue;
    Flip(t, e);
    // Both new triangles hold p and have a new edge opposite it.
    stack.push_back(t);
    stack.push_back(u);
  }
}

}  // namespace tarvo::triangle::cdt
