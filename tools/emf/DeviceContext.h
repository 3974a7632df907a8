#pragma once
// The playback device context: mapping mode, window and viewport, world
// transform, current position, selected objects and drawing modes, with the
// stack of saved states and the metafile's object table.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "tools/emf/Affine.h"

namespace tarvo::emf {

struct Pen {
  bool null = false;
  uint32_t colour = 0;
  /// In logical units; 0 draws the thinnest line (cosmetic pens).
  double width = 0;
};

struct Brush {
  bool null = false;
  uint32_t colour = 0;
};

struct Font {
  int32_t height = 0;
  int32_t width = 0;
  int32_t escapement = 0;  // tenths of a degree, counterclockwise on the page
  uint8_t charSet = 0;
  std::u16string faceName;
};

/// Objects that the replay does not draw with (palettes, colour spaces).
struct OtherObject {};

using GdiObject = std::variant<Pen, Brush, Font, OtherObject>;

/// Everything that SAVEDC saves and RESTOREDC brings back.
struct DcState {
  uint32_t mapMode = 1;  // MM_TEXT
  Point2 windowOrg, viewportOrg;
  Point2 windowExt{1, 1}, viewportExt{1, 1};
  Affine world;
  Point2 position;  // logical units
  Pen pen;
  Brush brush{false, 0xFFFFFF};
  Font font;
  uint32_t polyFillMode = 1;  // ALTERNATE
  uint32_t textAlign = 0;
  uint32_t textColour = 0;
  uint32_t arcDirection = 1;  // counterclockwise
};

class DeviceContext {
 public:
  /// devicePixelsPerMm: the reference device's resolution, for the fixed
  /// mapping modes.
  DeviceContext(uint32_t handleCount, Point2 devicePixelsPerMm);

  DcState& State() { return state_; }
  const DcState& State() const { return state_; }

  /// Logical units to reference-device pixels (world transform, then
  /// window to viewport).
  Affine LogicalToDevice() const;

  void SetMapMode(uint32_t mode);
  void SetWindowExt(Point2 extent);
  void SetViewportExt(Point2 extent);
  void ScaleWindowExt(int32_t xNum, int32_t xDenom, int32_t yNum, int32_t yDenom);
  void ScaleViewportExt(int32_t xNum, int32_t xDenom, int32_t yNum, int32_t yDenom);
  void SetWorldTransform(const Affine& xform);
  /// mode: 1 identity, 2 left multiply, 3 right multiply.
  void ModifyWorldTransform(const Affine& xform, uint32_t mode);

  void Save();
  /// relative < 0 goes back that many states; > 0 restores that saved state
  /// (1 the first saved). Out of range: nothing happens.
  void Restore(int32_t which);

  void CreateObject(uint32_t index, GdiObject object);
  void SelectObject(uint32_t index);
  void DeleteObject(uint32_t index);

 private:
  bool FixedScale() const;

  DcState state_;
  std::vector<DcState> saved_;
  std::vector<std::optional<GdiObject>> objects_;
  Point2 devicePixelsPerMm_;
};

}  // namespace tarvo::emf
