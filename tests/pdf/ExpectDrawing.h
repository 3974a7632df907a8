#pragma once
// Checks a summed-up page against what its source says it holds.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/pdf/DrawnSummary.h"
#include "tests/pdf/SourceDrawings.h"

namespace tarvo::pdf::test {

inline std::string Utf8(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

inline double AngleApart(double a, double b) {
  double d = std::fmod(std::fabs(a - b), 360.0);
  return d > 180 ? 360 - d : d;
}

/// Fill areas and stroke lengths of every colour within 1 % (colours that
/// the source does not name draw nothing of area or length), stroke widths
/// within 0.01 mm (or the source's tolerance), texts in order with their strings, placement within
/// 0.1 mm, height within 0.1 mm and angle within 0.1 degree.
inline void ExpectDrawing(const DrawnPage& page, const SourceDrawing& source) {
  for (const auto& [colour, area] : source.fillArea) {
    auto it = page.fillArea.find(colour);
    double drawn = it == page.fillArea.end() ? 0 : it->second;
    EXPECT_NEAR(drawn, area, area * 0.01) << "fill area of colour " << std::hex << colour;
  }
  for (const auto& [colour, area] : page.fillArea) {
    if (!source.fillArea.count(colour)) {
      EXPECT_LT(area, 0.01) << "fill of colour " << std::hex << colour << " not in the source";
    }
  }
  for (const auto& [colour, length] : source.strokeLength) {
    auto it = page.strokeLength.find(colour);
    double drawn = it == page.strokeLength.end() ? 0 : it->second;
    EXPECT_NEAR(drawn, length, length * 0.01) << "stroke length of colour " << std::hex << colour;
  }
  for (const auto& [colour, length] : page.strokeLength) {
    if (!source.strokeLength.count(colour))
      ADD_FAILURE() << "stroke of colour " << std::hex << colour << " not in the source (" << length
                    << " mm)";
  }
  for (const auto& [colour, width] : source.strokeWidthMm) {
    auto it = page.strokeWidths.find(colour);
    ASSERT_NE(it, page.strokeWidths.end()) << "no stroke of colour " << std::hex << colour;
    for (uint32_t drawn : it->second)
      EXPECT_NEAR(drawn / 100.0, width, source.widthToleranceMm)
          << "stroke width of colour " << std::hex << colour;
  }
  ASSERT_EQ(page.texts.size(), source.texts.size());
  for (size_t i = 0; i < source.texts.size(); ++i) {
    const DrawnText& drawn = page.texts[i];
    const ExpectedText& want = source.texts[i];
    SCOPED_TRACE("text " + std::to_string(i) + " \"" + Utf8(want.text) + "\"");
    EXPECT_EQ(Utf8(drawn.text), Utf8(want.text));
    EXPECT_NEAR(drawn.at.x, want.x, 0.1);
    EXPECT_NEAR(drawn.at.y, want.y, 0.1);
    EXPECT_NEAR(drawn.heightMm, want.heightMm, 0.1);
    EXPECT_LT(AngleApart(drawn.angle, want.angle), 0.1) << drawn.angle;
    EXPECT_EQ(drawn.colour, want.colour);
    if (!want.face.empty()) {
      EXPECT_EQ(drawn.face, want.face);
    }
  }
}

}  // namespace tarvo::pdf::test
