// Coarse grid of the inserted nodes, for starting a point location near its
// target instead of at the other end of the mesh.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "triangle/Vect2D.h"
#include "triangle/hgrid/Handles.h"

namespace tarvo::triangle {

class NodeBuckets {
 public:
  // Covers lo..hi with about one bucket per two nodes.
  void Reset(const Vect2D& lo, const Vect2D& hi, size_t nodeCount) {
    lo_ = lo;
    side_ = std::max<int32_t>(1, static_cast<int32_t>(std::sqrt(nodeCount * 0.5)));
    const double w = hi.x - lo.x, h = hi.y - lo.y;
    scaleX_ = w > 0 ? side_ / w : 0.0;
    scaleY_ = h > 0 ? side_ / h : 0.0;
    latest_.assign(static_cast<size_t>(side_) * side_, kNullHandle);
  }

  void Add(NodeHandle n, const Vect2D& p) {
    latest_[Bucket(Column(p.x, lo_.x, scaleX_), Column(p.y, lo_.y, scaleY_))] = n;
  }

  // Nodes in the buckets nearest p, ring by ring, until some are found.
  template <typename Visit>
  void Near(const Vect2D& p, Visit&& visit) const {
    const int32_t cx = Column(p.x, lo_.x, scaleX_);
    const int32_t cy = Column(p.y, lo_.y, scaleY_);
    for (int32_t r = 0; r <= 2; ++r) {
      bool any = false;
      for (int32_t y = cy - r; y <= cy + r; ++y) {
        if (y < 0 || y >= side_) continue;
        for (int32_t x = cx - r; x <= cx + r; ++x) {
          if (x < 0 || x >= side_) continue;
          if (r > 0 && y != cy - r && y != cy + r && x != cx - r && x != cx + r) continue;
          const NodeHandle n = latest_[Bucket(x, y)];
          if (n != kNullHandle) {
            visit(n);
            any = true;
          }
        }
      }
      if (any) return;
    }
  }

 private:
  int32_t Column(double v, double lo, double scale) const {
    const double c = std::floor((v - lo) * scale);
    if (!(c > 0)) return 0;
    return c >= side_ ? side_ - 1 : static_cast<int32_t>(c);
  }
  size_t Bucket(int32_t x, int32_t y) const { return static_cast<size_t>(y) * side_ + x; }

  Vect2D lo_;
  int32_t side_ = 1;
  double scaleX_ = 0.0;
  double scaleY_ = 0.0;
  std::vector<NodeHandle> latest_;
};

}  // namespace tarvo::triangle
