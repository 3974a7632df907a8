#pragma once
// Glyphs, one at a time as the page draws them, gathered into texts: a text
// holds the glyphs of one font, size and colour along one baseline; it ends
// where the next glyph leaves the baseline, goes back or jumps far ahead,
// and a smaller gap without a space glyph becomes a space. Nothing here
// knows the PDF library.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/pdf/PagePlayer.h"

namespace tarvo::pdf {

/// What a glyph shares with its neighbours in one text.
struct GlyphStyle {
  const void* font = nullptr;  // identity only
  std::string face;            // the font's name as the drawing keeps it
  // Glyph space (one unit: the font size) to page points, without the
  // translation.
  double a = 0, b = 0, c = 0, d = 0;
  uint32_t colour = 0;

  bool SameAs(const GlyphStyle& other) const {
    return font == other.font && face == other.face && a == other.a && b == other.b &&
           c == other.c && d == other.d && colour == other.colour;
  }
};

struct Glyph {
  Point2 origin;                      // page points
  Point2 advance;                     // to where the next glyph would stand without spacing
  const uint32_t* unicode = nullptr;  // its characters (a ligature has several)
  int unicodeCount = 0;
  /// The characters are the glyph's code taken as Unicode, not the
  /// document's word: drawn, but counted as glyphs without Unicode.
  bool guessed = false;
};

/// The "ABCDEF+" of a subset dropped, printable ASCII only, at most 31.
std::string FaceName(const std::string& name);

class TextRuns {
 public:
  /// player may be null: glyphs are then only counted.
  TextRuns(PagePlayer* player, PageCounts& counts) : player_(player), counts_(counts) {}

  void Add(const GlyphStyle& style, const Glyph& glyph);
  /// Draws the text being gathered (at a style change, the end of a text
  /// object, before anything else is drawn, at the end of the page).
  void Flush();

 private:
  void Append(uint32_t ucs);

  PagePlayer* player_;
  PageCounts& counts_;
  GlyphStyle style_;
  bool open_ = false;
  std::u16string run_;
  Point2 origin_, previous_, direction_;
  double size_ = 0, angle_ = 0, previousAdvance_ = 0;
};

}  // namespace tarvo::pdf
