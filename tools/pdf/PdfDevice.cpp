// Paths, texts and the rest of a page's content from the library's output
// device interface. Points come in user space with the state's transform;
// the page is run at 72 per inch, upside down, so the transform gives page
// points from the box's top left, y downward, the page's rotation applied.
#include "tools/pdf/PdfDevice.h"

#include <Function.h>
#include <GfxFont.h>
#include <GfxState.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace tarvo::pdf {
namespace {

uint8_t Channel(double value) {
  if (!(value > 0)) return 0;
  if (value >= 1) return 255;
  return static_cast<uint8_t>(std::lround(value * 255));
}

// The library keeps a colour component in 16 fraction bits, truncated: the
// document's value lies in [x, x + 1) / 65536. Both ends are converted and
// each channel takes the greater result, so that a value on a half step
// (0.1 is 25.5 of 255) rounds up, as the written value does, whichever way
// the formula runs.
double Low(GfxColorComp x) { return x <= 0 ? 0 : x >= gfxColorComp1 ? 1 : colToDbl(x); }
double High(GfxColorComp x) {
  return x <= 0 ? 0 : x >= gfxColorComp1 - 1 ? 1 : (x + 1.0) / gfxColorComp1;
}

uint32_t Rgb(const double low[3], const double high[3]) {
  uint8_t channel[3];
  for (int i = 0; i < 3; ++i) channel[i] = std::max(Channel(low[i]), Channel(high[i]));
  return tarvo::Rgb(channel[0], channel[1], channel[2]);
}

// Gray, RGB and CMYK from their components.
void DeviceRgb(GfxColorSpaceMode mode, const double v[4], double rgb[3]) {
  if (mode == csDeviceGray || mode == csCalGray) {
    rgb[0] = rgb[1] = rgb[2] = v[0];
  } else if (mode == csDeviceRGB || mode == csCalRGB) {
    rgb[0] = v[0], rgb[1] = v[1], rgb[2] = v[2];
  } else {
    double k = 1 - v[3];
    rgb[0] = (1 - v[0]) * k, rgb[1] = (1 - v[1]) * k, rgb[2] = (1 - v[2]) * k;
  }
}

// Gray and RGB as they are; CMYK by r = (1 - c)(1 - k) and likewise (an
// ICC-based space by its component count, without colour management);
// indexed colours, separations and DeviceN through their base or alternate
// space to those; what is left (Lab) through the library.
uint32_t Colour(GfxColorSpace* cs, const GfxColor* color, int depth = 0) {
  if (cs == nullptr || color == nullptr) return 0;
  GfxColorSpaceMode mode = cs->getMode();
  int n = cs->getNComps();
  if (mode == csICCBased && n != 1 && n != 3 && n != 4) mode = csLab;
  if (mode == csICCBased) mode = n == 1 ? csDeviceGray : n == 3 ? csDeviceRGB : csDeviceCMYK;
  if (depth < 4 && mode == csIndexed) {
    // The entry as the library looks it up: the index rounded, the bytes
    // spread over the base space's default ranges.
    auto* indexed = static_cast<GfxIndexedColorSpace*>(cs);
    GfxColorSpace* base = indexed->getBase();
    int m = base != nullptr ? base->getNComps() : 0;
    if (m > 0 && m <= gfxColorMaxComps && indexed->getLookup() != nullptr) {
      int index = static_cast<int>(colToDbl(color->c[0]) + 0.5);
      index = std::clamp(index, 0, indexed->getIndexHigh());
      double low[gfxColorMaxComps], range[gfxColorMaxComps];
      base->getDefaultRanges(low, range, indexed->getIndexHigh());
      GfxColor entry{};
      for (int k = 0; k < m; ++k)
        entry.c[k] = dblToCol(low[k] + (indexed->getLookup()[index * m + k] / 255.0) * range[k]);
      return Colour(base, &entry, depth + 1);
    }
  }
  if (depth < 4 && (mode == csSeparation || mode == csDeviceN)) {
    GfxColorSpace* alt = mode == csSeparation ? static_cast<GfxSeparationColorSpace*>(cs)->getAlt()
                                              : static_cast<GfxDeviceNColorSpace*>(cs)->getAlt();
    const Function* tint = mode == csSeparation
                               ? static_cast<GfxSeparationColorSpace*>(cs)->getFunc()
                               : static_cast<GfxDeviceNColorSpace*>(cs)->getTintTransformFunc();
    if (alt != nullptr && tint != nullptr && n <= gfxColorMaxComps &&
        alt->getNComps() <= gfxColorMaxComps && tint->getOutputSize() >= alt->getNComps()) {
      double in[gfxColorMaxComps] = {}, out[funcMaxOutputs] = {};
      for (int i = 0; i < n; ++i) in[i] = colToDbl(color->c[i]);
      tint->transform(in, out);
      GfxColor altColor{};
      for (int i = 0; i < alt->getNComps(); ++i) altColor.c[i] = dblToCol(out[i]);
      return Colour(alt, &altColor, depth + 1);
    }
  }
  double low[3], high[3];
  if (mode == csDeviceGray || mode == csCalGray || mode == csDeviceRGB || mode == csCalRGB ||
      mode == csDeviceCMYK) {
    double vLow[4] = {0, 0, 0, 0}, vHigh[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4 && i < n; ++i) vLow[i] = Low(color->c[i]), vHigh[i] = High(color->c[i]);
    DeviceRgb(mode, vLow, low);
    DeviceRgb(mode, vHigh, high);
  } else {
    GfxRGB rgb;
    cs->getRGB(color, &rgb);
    low[0] = Low(rgb.r), low[1] = Low(rgb.g), low[2] = Low(rgb.b);
    high[0] = High(rgb.r), high[1] = High(rgb.g), high[2] = High(rgb.b);
  }
  return Rgb(low, high);
}

Point2 Map(const GfxState* state, double x, double y) {
  Point2 p;
  state->transform(x, y, &p.x, &p.y);
  return p;
}

// A composite font of the identity collection without a ToUnicode map: the
// library takes the glyph's code for its character.
bool GuessesUnicode(const GfxFont& font) {
  if (!font.isCIDFont() || font.hasToUnicodeCMap()) return false;
  const GooString* collection = static_cast<const GfxCIDFont&>(font).getCollection();
  return collection != nullptr && collection->cmp("Adobe-Identity") == 0;
}

}  // namespace

PlayerDevice::PlayerDevice(PagePlayer* player, PageCounts& counts)
    : player_(player), counts_(counts), runs_(player, counts) {}

bool PlayerDevice::AbortCheck(void* device) {
  return static_cast<PlayerDevice*>(device)->failure_ != nullptr;
}

// Runs f unless a failure is pending; a C++ exception becomes the failure.
template <typename F>
void PlayerDevice::Guarded(F&& f) {
  if (failure_) return;
  try {
    f();
  } catch (...) {
    failure_ = std::current_exception();
  }
}

void PlayerDevice::endPage() {
  Guarded([&] { runs_.Flush(); });
}

// ---- paths

bool PlayerDevice::LoadPath(GfxState* state) {
  Guarded([&] {
    runs_.Flush();
    player_->ClearPath();
    const GfxPath* path = state->getPath();
    for (int i = 0; path != nullptr && i < path->getNumSubpaths(); ++i) {
      const GfxSubpath* sub = path->getSubpath(i);
      int n = sub->getNumPoints();
      if (n == 0) continue;
      player_->MoveTo(Map(state, sub->getX(0), sub->getY(0)));
      for (int j = 1; j < n;) {
        if (sub->getCurve(j) && j + 2 < n) {
          player_->CurveTo(Map(state, sub->getX(j), sub->getY(j)),
                           Map(state, sub->getX(j + 1), sub->getY(j + 1)),
                           Map(state, sub->getX(j + 2), sub->getY(j + 2)));
          j += 3;
        } else {
          player_->LineTo(Map(state, sub->getX(j), sub->getY(j)));
          ++j;
        }
      }
      if (sub->isClosed()) player_->ClosePath();
    }
  });
  return !failure_;
}

void PlayerDevice::FillPath(GfxState* state, bool evenOdd) {
  if (!Drawing()) return;
  ++counts_.fills;
  if (!LoadPath(state)) return;
  uint32_t colour = Colour(state->getFillColorSpace(), state->getFillColor());
  Guarded([&] { player_->Fill(evenOdd, colour); });
}

void PlayerDevice::fill(GfxState* state) { FillPath(state, false); }
void PlayerDevice::eoFill(GfxState* state) { FillPath(state, true); }

void PlayerDevice::stroke(GfxState* state) {
  if (!Drawing()) return;
  ++counts_.strokes;
  if (!LoadPath(state)) return;
  uint32_t colour = Colour(state->getStrokeColorSpace(), state->getStrokeColor());
  const double* m = state->getCTM();
  double width = state->getLineWidth() * std::sqrt(std::fabs(m[0] * m[3] - m[1] * m[2]));
  Guarded([&] { player_->Stroke(width, colour); });
}

// ---- text

void PlayerDevice::beginTextObject(GfxState*) {
  textClips_ = false;
  invisibleOpen_ = false;
}

void PlayerDevice::endTextObject(GfxState*) {
  Guarded([&] { runs_.Flush(); });
  if (textClips_) ++counts_.clips;
  textClips_ = false;
  invisibleOpen_ = false;
}

void PlayerDevice::drawChar(GfxState* state, double x, double y, double dx, double dy,
                            double originX, double originY, CharCode code, int nBytes,
                            const Unicode* u, int uLen) {
  int render = state->getRender() & 7;
  if (render >= 4) textClips_ = true;
  if (render == 3 || render == 7) {
    if (render == 3 && !invisibleOpen_) ++counts_.invisibleTexts;
    invisibleOpen_ = render == 3;
    return;
  }
  invisibleOpen_ = false;
  if (!Drawing()) return;
  // In vertical writing the position is the glyph's vertical origin, above
  // the middle of its top; a text starts at the glyph's baseline origin.
  Glyphs(state, x - originX, y - originY, dx, dy, code, nBytes, u, uLen);
}

void PlayerDevice::Glyphs(GfxState* state, double x, double y, double dx, double dy, CharCode code,
                          int nBytes, const Unicode* u, int uLen) {
  const std::shared_ptr<GfxFont>& font = state->getFont();
  if (!font) return;
  int render = state->getRender() & 7;
  bool stroked = render == 1 || render == 5;
  GlyphStyle style;
  style.font = font.get();
  style.face = FaceName(font->getName() ? *font->getName() : std::string());
  style.colour = stroked ? Colour(state->getStrokeColorSpace(), state->getStrokeColor())
                         : Colour(state->getFillColorSpace(), state->getFillColor());
  // The text rendering matrix (size, horizontal scaling, text matrix) and
  // then the transform to the page.
  const double* tm = state->getTextMat();
  const double* ctm = state->getCTM();
  double size = state->getFontSize(), scaling = state->getHorizScaling();
  double ta = size * scaling * tm[0], tb = size * scaling * tm[1];
  double tc = size * tm[2], td = size * tm[3];
  style.a = ta * ctm[0] + tb * ctm[2];
  style.b = ta * ctm[1] + tb * ctm[3];
  style.c = tc * ctm[0] + td * ctm[2];
  style.d = tc * ctm[1] + td * ctm[3];

  Glyph glyph;
  glyph.origin = Map(state, x, y);
  // The glyph's own advance: the step to the next glyph less character and
  // word spacing.
  double spacing = state->getCharSpace() + (nBytes == 1 && code == 32 ? state->getWordSpace() : 0);
  double sx = 0, sy = 0;
  if (font->getWMode() == 0)
    state->textTransformDelta(spacing * scaling, 0, &sx, &sy);
  else
    state->textTransformDelta(0, spacing, &sx, &sy);
  state->transformDelta(dx - sx, dy - sy, &glyph.advance.x, &glyph.advance.y);
  glyph.unicode = u;
  glyph.unicodeCount = u != nullptr ? uLen : 0;
  glyph.guessed = GuessesUnicode(*font);
  Guarded([&] { runs_.Add(style, glyph); });
}

// ---- what is not drawn

void PlayerDevice::clip(GfxState*) { ++counts_.clips; }
void PlayerDevice::eoClip(GfxState*) { ++counts_.clips; }
void PlayerDevice::clipToStrokePath(GfxState*) { ++counts_.clips; }

// A tiling pattern's cell is not drawn: answering "done" skips its content.
bool PlayerDevice::tilingPatternFill(GfxState*, Gfx*, Catalog*, GfxTilingPattern*, const double*,
                                     int, int, int, int, double, double) {
  ++counts_.patterns;
  return true;
}

bool PlayerDevice::functionShadedFill(GfxState*, GfxFunctionShading*) {
  ++counts_.shadings;
  return true;
}
bool PlayerDevice::axialShadedFill(GfxState*, GfxAxialShading*, double, double) {
  ++counts_.shadings;
  return true;
}
bool PlayerDevice::radialShadedFill(GfxState*, GfxRadialShading*, double, double) {
  ++counts_.shadings;
  return true;
}
bool PlayerDevice::gouraudTriangleShadedFill(GfxState*, GfxGouraudTriangleShading*) {
  ++counts_.shadings;
  return true;
}
bool PlayerDevice::patchMeshShadedFill(GfxState*, GfxPatchMeshShading*) {
  ++counts_.shadings;
  return true;
}

// The base class reads an inline image's data past, so that the content
// stream goes on after it.
void PlayerDevice::drawImageMask(GfxState* state, Object* ref, Stream* str, int width, int height,
                                 bool invert, bool interpolate, bool inlineImg) {
  ++counts_.images;
  OutputDev::drawImageMask(state, ref, str, width, height, invert, interpolate, inlineImg);
}

void PlayerDevice::drawImage(GfxState* state, Object* ref, Stream* str, int width, int height,
                             GfxImageColorMap* colorMap, bool interpolate, const int* maskColors,
                             bool inlineImg) {
  ++counts_.images;
  OutputDev::drawImage(state, ref, str, width, height, colorMap, interpolate, maskColors,
                       inlineImg);
}

void PlayerDevice::drawMaskedImage(GfxState*, Object*, Stream*, int, int, GfxImageColorMap*, bool,
                                   Stream*, int, int, bool, bool) {
  ++counts_.images;
}

void PlayerDevice::drawSoftMaskedImage(GfxState*, Object*, Stream*, int, int, GfxImageColorMap*,
                                       bool, Stream*, int, int, GfxImageColorMap*, bool) {
  ++counts_.images;
}

// A soft mask's content only shapes what it masks: it is counted as a clip
// and nothing in it is drawn.
void PlayerDevice::beginTransparencyGroup(GfxState*, const double*, GfxColorSpace*, bool, bool,
                                          bool forSoftMask) {
  Guarded([&] { runs_.Flush(); });
  groups_.push_back(forSoftMask);
  if (forSoftMask) {
    ++counts_.clips;
    ++maskDepth_;
  }
}

void PlayerDevice::endTransparencyGroup(GfxState*) {
  if (groups_.empty()) return;
  if (groups_.back() && maskDepth_ > 0) --maskDepth_;
  groups_.pop_back();
}

}  // namespace tarvo::pdf
