#include "triangle/MonotoneRing.h"

#include "triangle/SweepStatus.h"

namespace tarvo::triangle::monotone {

namespace {

int Sign(double d) { return (d > 0) - (d < 0); }

// The test along one axis: u along the chains (x, or y), w across them.
// Across y the plane is mirrored, and with it every orientation.
template <bool kAlongY>
bool TwoChainsApart(const RingView& ring, size_t lo, size_t hi, const sweep::Orientation& orient) {
  const Vect2D* v = ring.v;
  const size_t m = ring.m;
  const auto u = [](const Vect2D& p) { return kAlongY ? p.y : p.x; };
  const auto w = [](const Vect2D& p) { return kAlongY ? p.x : p.y; };
  const auto next = [m](size_t i) { return i + 1 == m ? size_t{0} : i + 1; };
  const auto prev = [m](size_t i) { return i == 0 ? m - 1 : i - 1; };
  // Positive where c lies above the line from p to q (p first along u).
  const auto side = [&](const Vect2D& p, const Vect2D& q, const Vect2D& c) {
    const int o = orient(p, q, c);
    return kAlongY ? -o : o;
  };
  // Whether the vertices from i to j (ring order) move one way along w.
  const auto oneWay = [&](size_t i, size_t j) {
    int direction = 0;
    for (; i != j; i = next(i)) {
      const int d = Sign(w(v[next(i)]) - w(v[i]));
      if (d == 0 || (direction != 0 && d != direction)) return false;
      direction = d;
    }
    return true;
  };

  const double umin = u(v[lo]), umax = u(v[hi]);
  if (!(umin < umax)) return false;
  // The runs on the first line and on the last, ls .. le and rs .. re in
  // ring order. Chain A runs from le forward to rs, chain B from re to ls;
  // B is walked backwards, from ls, so that u rises along both.
  size_t ls = lo, le = lo, rs = hi, re = hi;
  while (u(v[prev(ls)]) == umin) ls = prev(ls);
  while (u(v[next(le)]) == umin) le = next(le);
  while (u(v[prev(rs)]) == umax) rs = prev(rs);
  while (u(v[next(re)]) == umax) re = next(re);
  if (!oneWay(ls, le) || !oneWay(rs, re)) return false;

  // +1 while A lies below B, -1 above; a cut that touches is not shown.
  int sign = 0;
  const auto agree = [&](int s) {
    if (s == 0) return false;
    if (sign == 0) sign = s;
    return s == sign;
  };
  // On the first line each chain has its end alone; one point when the
  // run there is.
  if (le != ls && !agree(Sign(w(v[ls]) - w(v[le])))) return false;

  // The cut of one chain on the line at x: its run of vertices there
  // (first .. last, walked in the chain's direction), or the edge across.
  struct Cut {
    bool run;
    const Vect2D* bottom;  // the run's lowest and highest vertex
    const Vect2D* top;
  };
  size_t a = next(le), b = prev(ls);  // the next vertex of each chain
  size_t aLast = le, bLast = ls;      // the last one taken
  // Takes the run at x of a chain whose next vertex is at; step walks on.
  const auto take = [&](size_t& at, size_t& last, double x, auto step, Cut& cut) {
    const size_t first = at;
    int direction = 0;
    while (u(v[step(at)]) == x) {
      const int d = Sign(w(v[step(at)]) - w(v[at]));
      if (direction != 0 && d != direction) return false;
      direction = d;
      at = step(at);
    }
    const bool rises = w(v[at]) > w(v[first]);
    cut = Cut{true, &v[rises ? first : at], &v[rises ? at : first]};
    last = at;
    at = step(at);
    // The chain must go on forward.
    return u(v[at]) > x;
  };
  // Whether a run lies above the edge p-q that crosses its line (+1),
  // below (-1), or meets it (0).
  const auto runAgainst = [&](const Cut& run, const Vect2D& p, const Vect2D& q) {
    const double wlo = w(p) < w(q) ? w(p) : w(q);
    const double whi = w(p) < w(q) ? w(q) : w(p);
    if (w(*run.bottom) > whi) return 1;
    if (w(*run.top) < wlo) return -1;
    if (side(p, q, *run.bottom) > 0) return 1;
    if (side(p, q, *run.top) < 0) return -1;
    return 0;
  };
  for (;;) {
    const double ua = u(v[a]), ub = u(v[b]);
    const double x = ua < ub ? ua : ub;
    if (x == umax) break;
    Cut ca{false, nullptr, nullptr}, cb{false, nullptr, nullptr};
    const size_t aFrom = aLast, bFrom = bLast;
    if (ua == x && !take(a, aLast, x, next, ca)) return false;
    if (ub == x && !take(b, bLast, x, prev, cb)) return false;
    int s = 0;
    if (ca.run && cb.run) {
      s = w(*ca.top) < w(*cb.bottom) ? 1 : (w(*cb.top) < w(*ca.bottom) ? -1 : 0);
    } else if (ca.run) {
      s = -runAgainst(ca, v[bFrom], v[b]);
    } else {
      s = runAgainst(cb, v[aFrom], v[a]);
    }
    if (!agree(s)) return false;
  }
  // Both chains on the last line: each must end at the run found there.
  if (a != rs || b != re) return false;
  if (rs != re && !agree(Sign(w(v[re]) - w(v[rs])))) return false;
  return sign != 0;
}

}  // namespace

bool ShownSimple(const RingView& ring) {
  const sweep::Orientation orient(ring.plain);
  return TwoChainsApart<false>(ring, ring.xlo, ring.xhi, orient) ||
         TwoChainsApart<true>(ring, ring.ylo, ring.yhi, orient);
}

bool ShownSimple(const Vect2D* points, size_t size) {
  RingView ring;
  return ReadRing(points, size, ring) && ShownSimple(ring);
}

}  // namespace tarvo::triangle::monotone
