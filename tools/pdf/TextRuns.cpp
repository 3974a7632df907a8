/*
 * Joins single glyphs into strings by watching where each one lands. Add measures a glyph against
 * the previous one along the baseline set by the text's first glyph, and Flush hands the finished
 * string to the player, if there is one. Nothing flushes by itself at the end, so a caller must
 * finish with Flush or the last text is lost.
 */
#include "tools/pdf/TextRuns.h"

#include <cmath>

namespace tarvo::pdf {
namespace {

bool HasUnicode(uint32_t ucs) { return ucs > 0 && ucs != 0xFFFD && ucs <= 0x10FFFF; }

}  // namespace

std::string FaceName(const std::string& name) {
  std::string face = name;
  // "ABCDEF+Arial" becomes "Arial"; a name that is nothing but the tag stays as it is.
  if (face.size() > 7 && face[6] == '+') {
    bool tag = true;
    for (int i = 0; i < 6; ++i) tag = tag && face[i] >= 'A' && face[i] <= 'Z';
    if (tag) face.erase(0, 7);
  }
  std::string clean;
  for (char c : face)
    if (c > 0x20 && c < 0x7F) clean.push_back(c);
  if (clean.size() > 31) clean.resize(31);
  return clean;
}

void TextRuns::Append(uint32_t ucs) {
  if (ucs >= 0x10000) {
    // U+1F600 leaves 0xF600, which splits into 0xD83D and 0xDE00.
    ucs -= 0x10000;
    run_.push_back(static_cast<char16_t>(0xD800 + (ucs >> 10)));
    run_.push_back(static_cast<char16_t>(0xDC00 + (ucs & 0x3FF)));
  } else if (!(ucs >= 0xD800 && ucs <= 0xDFFF)) {
    run_.push_back(static_cast<char16_t>(ucs));
  }
}

void TextRuns::Flush() {
  if (open_ && !run_.empty()) {
    if (player_ != nullptr) player_->Text(origin_, size_, angle_, style_.face, run_, style_.colour);
    ++counts_.texts;
  }
  run_.clear();
  open_ = false;
}

void TextRuns::Add(const GlyphStyle& style, const Glyph& glyph) {
  if (open_ && !style_.SameAs(style)) Flush();
  Point2 p = glyph.origin;
  double across = std::hypot(style.a, style.b);
  double height = std::hypot(style.c, style.d);
  bool startsWithSpace = glyph.unicodeCount > 0 && glyph.unicode[0] == ' ';
  if (open_) {
    // direction_ has length 1, so along and off are in page points: at size 10 and advance 6, a
    // step of 9 leaves a gap of 3, above 2.5, and a space goes in.
    Point2 d{p.x - previous_.x, p.y - previous_.y};
    double along = d.x * direction_.x + d.y * direction_.y;
    double off = std::fabs(d.x * direction_.y - d.y * direction_.x);
    double gap = along - previousAdvance_;
    if (off > 0.25 * size_ || gap < -0.5 * size_ || gap > 1.5 * size_) {
      Flush();
    } else if (gap > 0.25 * size_ && !run_.empty() && run_.back() != u' ' && !startsWithSpace) {
      run_.push_back(u' ');
    }
  }
  if (!open_) {
    if (!(height > 0) || !(across > 0)) return;  // a glyph of no size shows nothing
    open_ = true;
    style_ = style;
    origin_ = p;
    size_ = height;
    direction_ = {style.a / across, style.b / across};
    // b is negated, so a = 0 with b = -1 gives 90 degrees.
    angle_ = std::atan2(-style.b, style.a) * 180 / emf::kPi;
  }
  bool any = false;
  for (int i = 0; i < glyph.unicodeCount; ++i)
    if (HasUnicode(glyph.unicode[i])) {
      Append(glyph.unicode[i]);
      any = true;
    }
  if (!any || glyph.guessed) ++counts_.glyphsWithoutUnicode;
  // Kept for a glyph without Unicode too, so that the next gap is measured from it.
  previous_ = p;
  previousAdvance_ = glyph.advance.x * direction_.x + glyph.advance.y * direction_.y;
}

}  // namespace tarvo::pdf
