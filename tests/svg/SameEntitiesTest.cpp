// One drawing, three inputs, through `tarvo plot` and the driver: each SVG
// source of tests/samples/emf, Inkscape's EMF and Inkscape's PDF of it come
// out as the same entities: line lengths and solid areas per colour within
// 1 %, the same texts within 0.1 mm.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <utility>

#include "jww/Reader.h"
#include "tests/support/RunTarvo.h"
#include "tests/support/TempFolder.h"

namespace tarvo::svg::test {
namespace {

namespace fs = std::filesystem;

// Reduces each written drawing to totals that do not depend on how it was cut up: line length per
// pen colour and solid area per colour, with the texts kept whole. One program run converts the
// SVG, EMF and PDF forms of a sample, Read loads and totals each result, and ExpectSame holds the
// EMF and PDF totals against those of the SVG. Two inputs may therefore split a curve or fill into
// different pieces and still agree.
struct Entities {
  std::map<uint16_t, double> lineLength;                      // mm per pen colour
  std::map<std::pair<uint16_t, uint32_t>, double> solidArea;  // mm² per pen and own colour
  std::vector<jww::CDataMoji> texts;
};

Entities Read(const fs::path& path) {
  jww::JwwReadResult read;
  std::string error;
  EXPECT_TRUE(jww::ReadJwwFile(path.string(), read, error)) << path << ": " << error;
  Entities entities;
  const jww::EntitySet& set = read.document.entities;
  for (const jww::CDataSen& line : set.lines)
    entities.lineLength[line.attributes.penColour] +=
        std::hypot(line.endX - line.startX, line.endY - line.startY);
  for (const jww::CDataSolid& solid : set.solids) {
    // Twice the signed area by the shoelace formula, for corners taken in order round the outline.
    // A 10 x 5 rectangle gives 100 or -100 by direction, hence the fabs and the halving below. A
    // triangle stored with a repeated corner works too, as that term is 0.
    double twice = (solid.p1X * solid.p2Y - solid.p2X * solid.p1Y) +
                   (solid.p2X * solid.p3Y - solid.p3X * solid.p2Y) +
                   (solid.p3X * solid.p4Y - solid.p4X * solid.p3Y) +
                   (solid.p4X * solid.p1Y - solid.p1X * solid.p4Y);
    // The solid's colour field counts only with this pen colour; otherwise 0 goes into the key, so
    // differing unused values do not split one total.
    uint32_t own = solid.attributes.penColour == jww::kSolidOwnColour ? solid.colour : 0;
    entities.solidArea[{solid.attributes.penColour, own}] += std::fabs(twice) / 2;
  }
  entities.texts = set.texts;
  return entities;
}

// Compares both ways, so that a colour found on one side only is reported whichever side it is on.
void ExpectSame(const Entities& got, const Entities& want) {
  for (const auto& [pen, length] : want.lineLength)
    EXPECT_NEAR(got.lineLength.count(pen) ? got.lineLength.at(pen) : 0, length, length * 0.01)
        << "lines of pen colour " << pen;
  for (const auto& [pen, length] : got.lineLength)
    EXPECT_TRUE(want.lineLength.count(pen)) << "lines of pen colour " << pen << ": " << length;
  for (const auto& [key, area] : want.solidArea) {
    // Slivers below 0.01 mm² may be missing on either side; the loop over got applies the same
    // limit.
    if (area < 0.01) continue;
    EXPECT_NEAR(got.solidArea.count(key) ? got.solidArea.at(key) : 0, area, area * 0.01)
        << "solids of pen colour " << key.first << ", colour " << std::hex << key.second;
  }
  for (const auto& [key, area] : got.solidArea)
    if (area >= 0.01) {
      EXPECT_TRUE(want.solidArea.count(key))
          << "solids of pen colour " << key.first << ", colour " << std::hex << key.second;
    }
  ASSERT_EQ(got.texts.size(), want.texts.size());
  // Texts are paired by position, so their order must agree as well.
  for (size_t i = 0; i < want.texts.size(); ++i) {
    const jww::CDataMoji& a = got.texts[i];
    const jww::CDataMoji& b = want.texts[i];
    EXPECT_EQ(a.text, b.text);
    EXPECT_EQ(a.attributes.penColour, b.attributes.penColour) << b.text;
    EXPECT_NEAR(a.startX, b.startX, 0.1) << b.text;
    EXPECT_NEAR(a.startY, b.startY, 0.1) << b.text;
    EXPECT_NEAR(a.height, b.height, 0.1) << b.text;
    // Angles are compared round the circle: 359.95 and 0.03 differ by 359.92, and the smaller way
    // round is 0.08, which passes.
    double angle = std::fmod(std::fabs(a.angle - b.angle), 360.0);
    EXPECT_LT(std::min(angle, 360 - angle), 0.1) << b.text;
  }
}

class SameEntities : public ::testing::TestWithParam<const char*> {};

TEST_P(SameEntities, ThroughEmfPdfAndSvg) {
  std::string name = GetParam();
  const testing::TempFolder folder("tarvo-svg-entities-" + name);
  const fs::path dir = folder.path();
  fs::create_directories(dir / "home");
  std::string samples = TARVO_SAMPLES_DIR;
  // The three copies get different base names because each output is named after its input.
  fs::copy_file(samples + "/emf/" + name + ".svg", dir / "svg.svg");
  fs::copy_file(samples + "/emf/inkscape/" + name + ".emf", dir / "emf.emf");
  fs::copy_file(samples + "/pdf/inkscape/" + name + ".pdf", dir / "pdf.pdf");
  testing::RunOptions options;
  options.folder = dir.string();
  options.environment = {{"TARVO_HOME", (dir / "home").string()}};
  const testing::RunResult run =
      testing::RunTarvo({"plot", "svg.svg", "emf.emf", "pdf.pdf"}, options);
  ASSERT_EQ(run.status, 0) << run.err;
  Entities svg = Read(dir / "svg.jww");
  // Without this, three empty drawings would count as the same.
  EXPECT_FALSE(svg.lineLength.empty() && svg.solidArea.empty() && svg.texts.empty());
  {
    SCOPED_TRACE("EMF against SVG");
    ExpectSame(Read(dir / "emf.jww"), svg);
  }
  {
    SCOPED_TRACE("PDF against SVG");
    ExpectSame(Read(dir / "pdf.jww"), svg);
  }
}

INSTANTIATE_TEST_SUITE_P(Sources, SameEntities,
                         ::testing::Values("lines", "fills", "curves", "text"));

}  // namespace
}  // namespace tarvo::svg::test
