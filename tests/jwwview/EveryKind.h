#pragma once
// A small drawing of every kind of picture element on A4: overlapping solids
// of three colours (red, then green over it, then blue over both, so that
// the order of drawing shows), a wide line, a circle, a text and a point.
#include "jww/Document.h"

namespace tarvo::jwwview {

inline jww::JwwDocument EveryKind() {
  using namespace tarvo::jww;
  JwwDocument document;
  document.header.sheetSize = 4;  // A4 lying, centred on the origin: 297 x 210
  EntityAttributes own, wide;
  own.penColour = kSolidOwnColour;
  wide.penWidth = 3;
  document.Append(CDataSolid(own, -50, -50, 50, -50, 50, 50, -50, 50, 0x000000FF));
  document.Append(CDataSolid(own, 0, 0, 80, 0, 80, 80, 0, 80, 0x0000FF00));
  document.Append(CDataSen(wide, -100, 0, 100, 10));
  document.Append(CDataEnko(EntityAttributes{}, 0, 0, 30, 0, 0, 0, 1, 1));
  document.Append(CDataMoji(EntityAttributes{}, -80, 60, -40, 60, 0, 4, 4, 0, 0, "", "part"));
  document.Append(CDataTen(EntityAttributes{}, 60, -60, 0, 0, 0, 0));
  document.Append(CDataSolid(own, 20, 20, 40, 20, 40, 40, 20, 40, 0x00FF0000));
  return document;
}

}  // namespace tarvo::jwwview
