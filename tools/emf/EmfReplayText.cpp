// EXTTEXTOUTA and EXTTEXTOUTW: one text call per record, at the start of its
// baseline, with the font's sizes and angle as they come out on the page.
#include <uemf.h>

#include <cmath>

#include "platform/CodePage.h"
#include "tools/emf/Bytes.h"
#include "tools/emf/EmfReplay.h"
#include "tools/emf/TextDecode.h"

namespace tarvo::emf {
namespace {

constexpr uint64_t kTextCore = 36;
// Fonts do not say where their baseline lies; these are the usual shares of
// the character height above and below it.
constexpr double kAscent = 0.8;
constexpr double kDescent = 0.2;
// The driver's own estimate of a text's length per character and height.
constexpr double kAdvancePerHeight = 0.8;
// A font without a height (the stock fonts) is drawn 3.5 mm high.
constexpr double kDefaultHeightMm = 3.5;

std::string FaceName(const std::u16string& face) {
  std::string ansi;
  if (face.empty()) return ansi;
  if (!platform::WideToAnsi(face.c_str(), ansi)) {
    for (char16_t c : face) ansi.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  }
  return ansi;
}

}  // namespace

void EmfReplay::Text(const char* record, uint32_t type) {
  const DcState& state = dc_.State();
  uint32_t chars = U32At(record, kTextCore + 8);
  uint32_t offString = U32At(record, kTextCore + 12);
  uint32_t options = U32At(record, kTextCore + 16);
  uint32_t offDx = U32At(record, kTextCore + 20 + ((options & U_ETO_NO_RECT) ? 0 : 16));
  if (chars == 0) return;
  std::u16string text;
  if (type == U_EMR_EXTTEXTOUTW) {
    text.reserve(chars);
    for (uint32_t i = 0; i < chars; ++i) text.push_back(U16At(record, offString + 2 * uint64_t(i)));
  } else {
    text = DecodeAnsiText(record + offString, chars, state.font.charSet);
  }

  bool updateCp = state.textAlign & U_TA_UPDATECP;
  Point2 reference =
      updateCp ? state.position
               : Point2{double(I32At(record, kTextCore)), double(I32At(record, kTextCore + 4))};
  // Everything below is on the reference device's page (y downward).
  Affine toPage = dc_.LogicalToDevice();
  Point2 across = toPage.ApplyLinear({1, 0});
  Point2 up = toPage.ApplyLinear({0, 1});
  double height = std::fabs(double(state.font.height)) * Length(up);
  if (state.font.height == 0) {
    Point2 pixelsPerMm{file_.Header().deviceWidth / (file_.Header().deviceWidthUm / 1000.0),
                       file_.Header().deviceHeight / (file_.Header().deviceHeightUm / 1000.0)};
    height = kDefaultHeightMm * pixelsPerMm.y;
  }
  double width = std::fabs(double(state.font.width)) * Length(across);
  double angle = state.font.escapement / 10.0 + std::atan2(-across.y, across.x) * 180 / kPi;
  double radians = angle * kPi / 180;
  Point2 baseline{std::cos(radians), -std::sin(radians)};
  Point2 upward{-std::sin(radians), -std::cos(radians)};

  double advance = 0;
  if (offDx != 0) {
    uint64_t stride = (options & U_ETO_PDY) ? 8 : 4;
    for (uint32_t i = 0; i < chars; ++i) advance += I32At(record, offDx + stride * i);
    advance *= Length(across);
  } else {
    advance = (width != 0 ? width : kAdvancePerHeight * height) * chars;
  }

  Point2 origin = toPage.Apply(reference);
  double rise = 0;  // how far the baseline lies above the reference point
  if ((state.textAlign & U_TA_BASELINE) == U_TA_BOTTOM) {
    rise = kDescent * height;
  } else if ((state.textAlign & U_TA_BASELINE) == U_TA_TOP) {
    rise = -kAscent * height;
  }
  double back = 0;  // how far the baseline starts before the reference point
  if ((state.textAlign & U_TA_CENTER) == U_TA_CENTER) {
    back = advance / 2;
  } else if ((state.textAlign & U_TA_CENTER) == U_TA_RIGHT) {
    back = advance;
  }
  Point2 start{origin.x + rise * upward.x - back * baseline.x,
               origin.y + rise * upward.y - back * baseline.y};

  if (updateCp) {
    // The current position moves to the end of the text (logical units).
    Point2 endPage{origin.x + advance * baseline.x, origin.y + advance * baseline.y};
    double det = toPage.Determinant();
    if (det != 0) {
      double px = endPage.x - toPage.dx, py = endPage.y - toPage.dy;
      dc_.State().position = {(toPage.m22 * px - toPage.m21 * py) / det,
                              (-toPage.m12 * px + toPage.m11 * py) / det};
    }
  }

  const Affine& toDriver = frame_.DeviceToPage();
  double scaleX = Length(toDriver.ApplyLinear({1, 0}));
  double scaleY = Length(toDriver.ApplyLinear({0, 1}));
  int32_t tenths = static_cast<int32_t>(std::lround(std::fmod(angle * 10, 3600.0)));
  if (tenths < 0) tenths += 3600;
  auto font =
      FontDescription::Make(ToDeviceUnit(height * scaleY), ToDeviceUnit(width * scaleX),
                                     tenths, tenths, FaceName(state.font.faceName));
  out_.Text(font, toDriver.Apply(start), text, state.textColour);
}

}  // namespace tarvo::emf
