#include "triangle/ExactPredicates.h"

#include <cmath>
#include <initializer_list>

namespace tarvo::triangle::exact {

namespace {

// An expansion: components of increasing magnitude that do not overlap; their
// exact sum is the value, and the last non-zero component carries its sign.

constexpr double kSplitter = 134217729.0;  // 2^27 + 1

// x + y == a + b exactly, |y| at most half an ulp of x.
inline void TwoSum(double a, double b, double& x, double& y) {
  x = a + b;
  const double bVirtual = x - a;
  const double aVirtual = x - bVirtual;
  y = (a - aVirtual) + (b - bVirtual);
}

// Needs |a| >= |b| (or a == 0).
inline void FastTwoSum(double a, double b, double& x, double& y) {
  x = a + b;
  y = b - (x - a);
}

inline void TwoDiff(double a, double b, double& x, double& y) {
  x = a - b;
  const double bVirtual = a - x;
  const double aVirtual = x + bVirtual;
  y = (a - aVirtual) + (bVirtual - b);
}

// a == hi + lo, each of at most 26 significant bits.
inline void Split(double a, double& hi, double& lo) {
  const double c = kSplitter * a;
  const double big = c - a;
  hi = c - big;
  lo = a - hi;
}

// x + y == a * b exactly.
inline void TwoProduct(double a, double b, double& x, double& y) {
  x = a * b;
  double aHi, aLo, bHi, bLo;
  Split(a, aHi, aLo);
  Split(b, bHi, bLo);
  const double err1 = x - aHi * bHi;
  const double err2 = err1 - aLo * bHi;
  const double err3 = err2 - aHi * bLo;
  y = aLo * bLo - err3;
}

// h = e + f; h has room for en + fn components. Returns h's length (at least
// one component, possibly a single zero).
int Sum(int en, const double* e, int fn, const double* f, double* h) {
  // Merge by magnitude, then carry one running sum through all components.
  int i = 0, j = 0, k = 0;
  double q;
  auto next = [&]() {
    if (j >= fn || (i < en && std::fabs(e[i]) < std::fabs(f[j]))) return e[i++];
    return f[j++];
  };
  q = next();
  while (i < en || j < fn) {
    double hh;
    TwoSum(q, next(), q, hh);
    if (hh != 0.0) h[k++] = hh;
  }
  if (q != 0.0 || k == 0) h[k++] = q;
  return k;
}

// h = e * b; h has room for 2 * en components.
int Scale(int en, const double* e, double b, double* h) {
  double q, hh;
  int k = 0;
  TwoProduct(e[0], b, q, hh);
  if (hh != 0.0) h[k++] = hh;
  for (int i = 1; i < en; ++i) {
    double p1, p0, sum;
    TwoProduct(e[i], b, p1, p0);
    TwoSum(q, p0, sum, hh);
    if (hh != 0.0) h[k++] = hh;
    FastTwoSum(p1, sum, q, hh);
    if (hh != 0.0) h[k++] = hh;
  }
  if (q != 0.0 || k == 0) h[k++] = q;
  return k;
}

// h = e * f for short expansions; h has room for 2 * en * fn components.
int Product(int en, const double* e, int fn, const double* f, double* h) {
  double partial[2 * 16];
  double acc[2][2 * 16 * 16];
  int accLen = Scale(en, e, f[0], acc[0]);
  int cur = 0;
  for (int j = 1; j < fn; ++j) {
    const int pn = Scale(en, e, f[j], partial);
    accLen = Sum(accLen, acc[cur], pn, partial, acc[1 - cur]);
    cur = 1 - cur;
  }
  for (int i = 0; i < accLen; ++i) h[i] = acc[cur][i];
  return accLen;
}

int Negate(int en, double* e) {
  for (int i = 0; i < en; ++i) e[i] = -e[i];
  return en;
}

int SignOf(int en, const double* e) {
  for (int i = en - 1; i >= 0; --i) {
    if (e[i] > 0.0) return 1;
    if (e[i] < 0.0) return -1;
  }
  return 0;
}

int OrientFromProducts(const Vect2D& a, const Vect2D& b, const Vect2D& c) {
  // ax*by - ax*cy - ay*bx + ay*cx + bx*cy - by*cx, every product exact.
  const double terms[6][2] = {{a.x, b.y}, {-a.x, c.y}, {-a.y, b.x},
                              {a.y, c.x}, {b.x, c.y},  {-b.y, c.x}};
  double acc[2][12];
  int n = 0;
  int cur = 0;
  for (const auto& t : terms) {
    double p[2];
    TwoProduct(t[0], t[1], p[1], p[0]);
    if (n == 0) {
      acc[cur][0] = p[0];
      acc[cur][1] = p[1];
      n = 2;
    } else {
      n = Sum(n, acc[cur], 2, p, acc[1 - cur]);
      cur = 1 - cur;
    }
  }
  return SignOf(n, acc[cur]);
}

// Exact differences of the coordinates against d, two components each.
struct Diff {
  double v[2];
};
Diff Minus(double a, double b) {
  Diff d;
  TwoDiff(a, b, d.v[1], d.v[0]);
  return d;
}

// (px * qy - py * qx), up to 16 components.
int Cross2(const Diff& px, const Diff& py, const Diff& qx, const Diff& qy, double* h) {
  double l[8], r[8];
  const int ln = Product(2, px.v, 2, qy.v, l);
  const int rn = Negate(Product(2, py.v, 2, qx.v, r), r);
  return Sum(ln, l, rn, r, h);
}

// px^2 + py^2, up to 16 components.
int Lift(const Diff& px, const Diff& py, double* h) {
  double l[8], r[8];
  const int ln = Product(2, px.v, 2, px.v, l);
  const int rn = Product(2, py.v, 2, py.v, r);
  return Sum(ln, l, rn, r, h);
}

// lift * cross for one corner, all differences exact single doubles:
// (x^2 + y^2) * (px * qy - py * qx), up to 32 components.
int LiftedCross(double x, double y, double px, double py, double qx, double qy, double* h) {
  double l[2], r[2], cross[4];
  TwoProduct(px, qy, l[1], l[0]);
  TwoProduct(py, qx, r[1], r[0]);
  r[0] = -r[0];
  r[1] = -r[1];
  const int cn = Sum(2, l, 2, r, cross);
  double xc[8], xxc[16], yc[8], yyc[16];
  const int xn = Scale(Scale(cn, cross, x, xc), xc, x, xxc);
  const int yn = Scale(Scale(cn, cross, y, yc), yc, y, yyc);
  return Sum(xn, xxc, yn, yyc, h);
}

int InCircleFromDiffs(const Vect2D& a, const Vect2D& b, const Vect2D& c, const Vect2D& d) {
  const Diff dx[3] = {Minus(a.x, d.x), Minus(b.x, d.x), Minus(c.x, d.x)};
  const Diff dy[3] = {Minus(a.y, d.y), Minus(b.y, d.y), Minus(c.y, d.y)};
  // lift(a) * cross(b, c) + lift(b) * cross(c, a) + lift(c) * cross(a, b),
  // everything relative to d.
  double term[3][512];
  int termLen[3];
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3, k = (i + 2) % 3;
    double cross[16], lift[16];
    const int cn = Cross2(dx[j], dy[j], dx[k], dy[k], cross);
    const int ln = Lift(dx[i], dy[i], lift);
    termLen[i] = Product(ln, lift, cn, cross, term[i]);
  }
  double two[1024], all[1536];
  const int twoLen = Sum(termLen[0], term[0], termLen[1], term[1], two);
  const int n = Sum(twoLen, two, termLen[2], term[2], all);
  return SignOf(n, all);
}

}  // namespace

namespace detail {

int OrientExact(const Vect2D& a, const Vect2D& b, const Vect2D& c) {
  // A difference of doubles is zero exactly when they are equal, so a zero
  // factor in both products (a repeated point, an axis-parallel pair) makes
  // the determinant exactly zero; products that merely underflow do not.
  if ((a.x == c.x || b.y == c.y) && (a.y == c.y || b.x == c.x)) return 0;
  double acx, acy, bcx, bcy, tail[4];
  TwoDiff(a.x, c.x, acx, tail[0]);
  TwoDiff(a.y, c.y, acy, tail[1]);
  TwoDiff(b.x, c.x, bcx, tail[2]);
  TwoDiff(b.y, c.y, bcy, tail[3]);
  if (tail[0] != 0.0 || tail[1] != 0.0 || tail[2] != 0.0 || tail[3] != 0.0) {
    return OrientFromProducts(a, b, c);
  }
  // Exact differences (the usual case for nearby points): two exact
  // products decide.
  double l[2], r[2], h[4];
  TwoProduct(acx, bcy, l[1], l[0]);
  TwoProduct(acy, bcx, r[1], r[0]);
  r[0] = -r[0];
  r[1] = -r[1];
  return SignOf(Sum(2, l, 2, r, h), h);
}

// True when the four points use only two x and two y values: the corners of
// one axis-parallel rectangle (grids of holes, combs), repeats allowed. d is
// then on the circle through a, b, c (or a, b, c are no triangle and the
// determinant has two equal rows): zero either way.
static bool OnOneRectangle(const Vect2D& a, const Vect2D& b, const Vect2D& c, const Vect2D& d) {
  const double x0 = a.x, y0 = a.y;
  double x1 = x0, y1 = y0;
  for (const Vect2D* p : {&b, &c, &d}) {
    if (p->x != x0) {
      if (x1 != x0 && p->x != x1) return false;
      x1 = p->x;
    }
    if (p->y != y0) {
      if (y1 != y0 && p->y != y1) return false;
      y1 = p->y;
    }
  }
  return true;
}

int InCircleExact(const Vect2D& a, const Vect2D& b, const Vect2D& c, const Vect2D& d) {
  if (OnOneRectangle(a, b, c, d)) return 0;
  double dx[3], dy[3], tail[6];
  TwoDiff(a.x, d.x, dx[0], tail[0]);
  TwoDiff(b.x, d.x, dx[1], tail[1]);
  TwoDiff(c.x, d.x, dx[2], tail[2]);
  TwoDiff(a.y, d.y, dy[0], tail[3]);
  TwoDiff(b.y, d.y, dy[1], tail[4]);
  TwoDiff(c.y, d.y, dy[2], tail[5]);
  for (double t : tail) {
    if (t != 0.0) return InCircleFromDiffs(a, b, c, d);
  }
  // Exact differences: each term is a short expansion of single products.
  double term[3][32];
  int termLen[3];
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3, k = (i + 2) % 3;
    termLen[i] = LiftedCross(dx[i], dy[i], dx[j], dy[j], dx[k], dy[k], term[i]);
  }
  double two[64], all[96];
  const int twoLen = Sum(termLen[0], term[0], termLen[1], term[1], two);
  return SignOf(Sum(twoLen, two, termLen[2], term[2], all), all);
}

}  // namespace detail

}  // namespace tarvo::triangle::exact
