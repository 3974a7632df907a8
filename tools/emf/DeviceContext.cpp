/*
 * Holds the state that decides where and in what style metafile records draw. The setters change
 * state_ and ignore unusable values, leaving the earlier ones in force. LogicalToDevice builds its
 * matrix from state_ on each call, so a caller that keeps the result must ask again after a
 * change. Save and Restore copy state_ as a whole, while the object table stays outside it and is
 * not rolled back.
 */
#include "tools/emf/DeviceContext.h"

#include <uemf.h>

#include <algorithm>
#include <cmath>

namespace tarvo::emf {
namespace {

// Millimetres per logical unit of the fixed mapping modes.
double FixedModeMillimetres(uint32_t mode) {
  switch (mode) {
    case U_MM_LOMETRIC:
      return 0.1;
    case U_MM_HIMETRIC:
      return 0.01;
    case U_MM_LOENGLISH:
      return 0.254;
    case U_MM_HIENGLISH:
      return 0.0254;
    case U_MM_TWIPS:
      return 25.4 / 1440.0;
    default:
      // Zero marks a mode without a fixed scale; SetMapMode tests for it.
      return 0;
  }
}

// The stock objects that draw: brushes 0 to 5, pens 6 to 8, fonts 10 to 17,
// DC brush 18 and DC pen 19 (their default colours).
std::optional<GdiObject> StockObject(uint32_t index) {
  // The top bit only flags a stock handle, so 0x80000005 is looked up as 5, the null brush.
  switch (index & 0x7FFFFFFFu) {
    case 0:
      return Brush{false, 0xFFFFFF};
    case 1:
      return Brush{false, 0xC0C0C0};
    case 2:
      return Brush{false, 0x808080};
    case 3:
      return Brush{false, 0x404040};
    case 4:
      return Brush{false, 0x000000};
    case 5:
      return Brush{true, 0};
    case 6:
      return Pen{false, 0xFFFFFF, 0};
    case 7:
      return Pen{false, 0x000000, 0};
    case 8:
      return Pen{true, 0, 0};
    case 18:
      return Brush{false, 0xFFFFFF};
    case 19:
      return Pen{false, 0x000000, 0};
    default:
      if ((index & 0x7FFFFFFFu) >= 10 && (index & 0x7FFFFFFFu) <= 17) return Font{};
      return std::nullopt;
  }
}

Affine Scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
Affine Translate(double x, double y) { return {1, 0, 0, 1, x, y}; }

}  // namespace

DeviceContext::DeviceContext(uint32_t handleCount, Point2 devicePixelsPerMm)
    : objects_(handleCount), devicePixelsPerMm_(devicePixelsPerMm) {}

// World transform first, then the window origin is taken off, the scale applied and the viewport
// origin added. With window origin 100, window extent 1000, viewport extent 500 and viewport
// origin 10, x = 300 gives (300 - 100) * 0.5 + 10 = 110. The extent setters refuse zero, which
// keeps the divisions defined.
Affine DeviceContext::LogicalToDevice() const {
  double sx = state_.viewportExt.x / state_.windowExt.x;
  double sy = state_.viewportExt.y / state_.windowExt.y;
  if (state_.mapMode == U_MM_ISOTROPIC) {
    // Both axes take the smaller scale, each keeping its direction.
    double s = std::min(std::fabs(sx), std::fabs(sy));
    // Scales of 2 and -0.5 become 0.5 and -0.5, so a flipped axis stays flipped.
    sx = std::copysign(s, sx);
    sy = std::copysign(s, sy);
  }
  Affine page = Then(Translate(-state_.windowOrg.x, -state_.windowOrg.y), Scale(sx, sy));
  page = Then(page, Translate(state_.viewportOrg.x, state_.viewportOrg.y));
  return Then(state_.world, page);
}

bool DeviceContext::FixedScale() const {
  return state_.mapMode != U_MM_ISOTROPIC && state_.mapMode != U_MM_ANISOTROPIC;
}

void DeviceContext::SetMapMode(uint32_t mode) {
  if (mode < U_MM_MIN || mode > U_MM_MAX) return;  // refused, as GDI does
  state_.mapMode = mode;
  if (mode == U_MM_TEXT) {
    state_.windowExt = {1, 1};
    state_.viewportExt = {1, 1};
  } else if (double mm = FixedModeMillimetres(mode); mm > 0) {
    // Logical units per millimetre against device pixels per millimetre; y up.
    state_.windowExt = {1 / mm, 1 / mm};
    // In U_MM_LOMETRIC at 12 pixels per millimetre the extents are 10 and 12, so a unit of 0.1 mm
    // covers 1.2 pixels.
    state_.viewportExt = {devicePixelsPerMm_.x, -devicePixelsPerMm_.y};
  }
  // The isotropic and anisotropic modes start from the extents in force.
}

void DeviceContext::SetWindowExt(Point2 extent) {
  // The fixed modes own their extents, so a record cannot change them there.
  if (FixedScale() || extent.x == 0 || extent.y == 0) return;
  state_.windowExt = extent;
}

void DeviceContext::SetViewportExt(Point2 extent) {
  if (FixedScale() || extent.x == 0 || extent.y == 0) return;
  state_.viewportExt = extent;
}

void DeviceContext::ScaleWindowExt(int32_t xNum, int32_t xDenom, int32_t yNum, int32_t yDenom) {
  if (xDenom == 0 || yDenom == 0) return;
  // Going through SetWindowExt keeps its refusals: a zero numerator or a fixed mode changes
  // nothing.
  SetWindowExt({state_.windowExt.x * xNum / xDenom, state_.windowExt.y * yNum / yDenom});
}

void DeviceContext::ScaleViewportExt(int32_t xNum, int32_t xDenom, int32_t yNum, int32_t yDenom) {
  if (xDenom == 0 || yDenom == 0) return;
  SetViewportExt({state_.viewportExt.x * xNum / xDenom, state_.viewportExt.y * yNum / yDenom});
}

void DeviceContext::SetWorldTransform(const Affine& xform) {
  // A singular or non-finite transform is refused, as GDI refuses it.
  if (!xform.Invertible() || !std::isfinite(xform.dx) || !std::isfinite(xform.dy)) return;
  state_.world = xform;
}

// Left multiply applies xform before the current world, right multiply after it. With a world that
// doubles x and an xform that adds 10, left gives 2x + 20 and right gives 2x + 10. A singular
// product leaves the world as it was.
void DeviceContext::ModifyWorldTransform(const Affine& xform, uint32_t mode) {
  switch (mode) {
    case U_MWT_IDENTITY:
      state_.world = Affine{};
      break;
    case U_MWT_LEFTMULTIPLY:
      SetWorldTransform(Then(xform, state_.world));
      break;
    case U_MWT_RIGHTMULTIPLY:
      SetWorldTransform(Then(state_.world, xform));
      break;
    default:
      break;
  }
}

void DeviceContext::Save() { saved_.push_back(state_); }

void DeviceContext::Restore(int32_t which) {
  // With three saved states, -1 gives keep = 2: the last one returns and two remain. Given 1, keep
  // is 0: the first returns and the stack empties. The 64-bit sum keeps extreme negative arguments
  // from overflowing.
  int64_t depth = static_cast<int64_t>(saved_.size());
  int64_t keep;  // saved states left after the restore
  if (which < 0) {
    keep = depth + which;
  } else if (which > 0) {
    keep = which - 1;
  } else {
    return;
  }
  if (keep < 0 || keep >= depth) return;
  state_ = saved_[keep];
  saved_.resize(keep);
}

void DeviceContext::CreateObject(uint32_t index, GdiObject object) {
  if (index < objects_.size()) objects_[index] = std::move(object);
}

void DeviceContext::SelectObject(uint32_t index) {
  std::optional<GdiObject> object;
  if (index & 0x80000000u) {
    object = StockObject(index);
  } else if (index < objects_.size()) {
    object = objects_[index];
  }
  if (!object) return;
  // The selected object is copied into the state, so deleting or replacing its slot later does not
  // alter what is in use. OtherObject matches none of these tests.
  if (auto* pen = std::get_if<Pen>(&*object)) state_.pen = *pen;
  if (auto* brush = std::get_if<Brush>(&*object)) state_.brush = *brush;
  if (auto* font = std::get_if<Font>(&*object)) state_.font = *font;
}

void DeviceContext::DeleteObject(uint32_t index) {
  if (!(index & 0x80000000u) && index < objects_.size()) objects_[index].reset();
}

}  // namespace tarvo::emf
