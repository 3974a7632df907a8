#include "triangle/RingsApart.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tarvo::triangle {

namespace {

struct Box {
  double x0, y0, x1, y1;
  uint32_t ring;
};

bool Meet(const Box& a, const Box& b) {
  return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

Box BoxOf(const Vect2D& p, const Vect2D& q, uint32_t ring) {
  return Box{std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y), ring};
}

void Extend(Box& b, const Box& e) {
  b.x0 = std::min(b.x0, e.x0), b.y0 = std::min(b.y0, e.y0);
  b.x1 = std::max(b.x1, e.x1), b.y1 = std::max(b.y1, e.y1);
}

// A ring whose box covers at most this many cells stands for itself by
// that box; a larger one by the boxes of its edges.
constexpr size_t kCellsOfARing = 4;
// Cells looked at, and pairs of boxes compared, per edge and per grid row:
// beyond these the rings are too close or too large for the shortcut.
constexpr size_t kWorkPerEdge = 4;
constexpr size_t kLargestGrid = 1024;

}  // namespace

bool RingsApart(const std::vector<Vect2D>& points, const std::vector<IndexedEdge>& edges,
                const std::vector<size_t>& ringStarts) {
  const size_t rings = ringStarts.size();
  if (rings < 2 || edges.empty()) return false;
  const auto edgeBox = [&](size_t e, uint32_t ring) {
    return BoxOf(points[static_cast<size_t>(edges[e].from)],
                 points[static_cast<size_t>(edges[e].to)], ring);
  };
  const auto ringEnd = [&](size_t r) { return r + 1 < rings ? ringStarts[r + 1] : edges.size(); };
  // The rings' boxes and the extent of all.
  std::vector<Box> ringBoxes(rings);
  Box all = edgeBox(0, 0);
  for (size_t r = 0; r < rings; ++r) {
    if (ringStarts[r] == ringEnd(r)) return false;
    Box b = edgeBox(ringStarts[r], static_cast<uint32_t>(r));
    for (size_t e = ringStarts[r]; e < ringEnd(r); ++e) {
      // No order, and no box, for a point that is not finite.
      const Vect2D& p = points[static_cast<size_t>(edges[e].from)];
      const Vect2D& q = points[static_cast<size_t>(edges[e].to)];
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(q.x) ||
          !std::isfinite(q.y)) {
        return false;
      }
      Extend(b, edgeBox(e, 0));
    }
    ringBoxes[r] = b;
    Extend(all, b);
  }
  size_t side = 1;
  while (side < kLargestGrid && side * side < rings) ++side;
  const double width = all.x1 - all.x0, height = all.y1 - all.y0;
  double sx = width > 0 ? static_cast<double>(side) / width : 0;
  double sy = height > 0 ? static_cast<double>(side) / height : 0;
  if (!std::isfinite(sx)) sx = 0;
  if (!std::isfinite(sy)) sy = 0;
  const double top = static_cast<double>(side - 1);
  // Subtracting, scaling and truncating never reverse two values: a point
  // common to two boxes lies in a cell that both cover.
  const auto cellX = [&](double v) {
    return static_cast<size_t>(std::min((v - all.x0) * sx, top));
  };
  const auto cellY = [&](double v) {
    return static_cast<size_t>(std::min((v - all.y0) * sy, top));
  };
  const auto cells = [&](const Box& b) {
    return (cellX(b.x1) - cellX(b.x0) + 1) * (cellY(b.y1) - cellY(b.y0) + 1);
  };
  std::vector<Box> boxes;
  boxes.reserve(rings);
  for (size_t r = 0; r < rings; ++r) {
    // A ring that spans more, such as a frame round the others, or a
    // quarter of a coarse grid, goes by its edges.
    const size_t covered = cells(ringBoxes[r]);
    if (covered <= kCellsOfARing && 4 * covered <= side * side) {
      boxes.push_back(ringBoxes[r]);
      continue;
    }
    for (size_t e = ringStarts[r]; e < ringEnd(r); ++e) {
      boxes.push_back(edgeBox(e, static_cast<uint32_t>(r)));
    }
  }
  std::vector<Box>().swap(ringBoxes);
  const size_t budget = kWorkPerEdge * (edges.size() + side);
  // Boxes by cell: counted, then placed.
  std::vector<uint32_t> start(side * side + 1, 0);
  size_t registered = 0;
  for (const Box& b : boxes) {
    registered += cells(b);
    if (registered > budget) return false;
    for (size_t y = cellY(b.y0); y <= cellY(b.y1); ++y) {
      for (size_t x = cellX(b.x0); x <= cellX(b.x1); ++x) ++start[y * side + x + 1];
    }
  }
  for (size_t c = 1; c < start.size(); ++c) start[c] += start[c - 1];
  std::vector<uint32_t> inCell(registered);
  {
    std::vector<uint32_t> next(start.begin(), start.end() - 1);
    for (size_t i = 0; i < boxes.size(); ++i) {
      const Box& b = boxes[i];
      for (size_t y = cellY(b.y0); y <= cellY(b.y1); ++y) {
        for (size_t x = cellX(b.x0); x <= cellX(b.x1); ++x) {
          inCell[next[y * side + x]++] = static_cast<uint32_t>(i);
        }
      }
    }
  }
  size_t compared = 0;
  for (size_t c = 0; c + 1 < start.size(); ++c) {
    for (uint32_t i = start[c]; i < start[c + 1]; ++i) {
      const Box& a = boxes[inCell[i]];
      for (uint32_t j = i + 1; j < start[c + 1]; ++j) {
        if (++compared > budget) return false;
        const Box& b = boxes[inCell[j]];
        if (a.ring != b.ring && Meet(a, b)) return false;
      }
    }
  }
  return true;
}

}  // namespace tarvo::triangle
