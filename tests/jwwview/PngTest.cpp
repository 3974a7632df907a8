// PNG pictures, read back with cairo: the rasteriser really draws the
// picture, at its size, and neighbouring solids meet without a seam.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "tests/jwwview/EveryKind.h"
#include "tests/support/TempFolder.h"
#include "tools/jwwview/Png.h"
#include "tools/jwwview/Svg.h"

namespace tarvo::jwwview {
namespace {

using namespace tarvo::jww;

struct Image {
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface{nullptr,
                                                                             cairo_surface_destroy};
  int width = 0, height = 0;
  // 0xRRGGBB at the pixel.
  uint32_t At(int x, int y) const {
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    uint32_t pixel;
    std::memcpy(&pixel, data + y * stride + x * 4, 4);
    return pixel & 0xFFFFFF;
  }
};

Image Read(const std::string& path) {
  Image image;
  image.surface.reset(cairo_image_surface_create_from_png(path.c_str()));
  if (cairo_surface_status(image.surface.get()) == CAIRO_STATUS_SUCCESS) {
    cairo_surface_flush(image.surface.get());
    image.width = cairo_image_surface_get_width(image.surface.get());
    image.height = cairo_image_surface_get_height(image.surface.get());
  }
  return image;
}

TEST(Png, TwoTrianglesMakeOneSquareWithoutASeam) {
  ASSERT_TRUE(PngAvailable());
  JwwDocument document;
  document.header.sheetSize = 4;  // A4 lying, centred on the origin: 297 x 210
  EntityAttributes own;
  own.penColour = kSolidOwnColour;
  const uint32_t green = 0x0040A020;  // COLORREF: red 0x20, green 0xA0, blue 0x40
  document.Append(CDataSolid(own, -50, -50, 50, -50, 50, 50, 50, 50, green));
  document.Append(CDataSolid(own, -50, -50, 50, 50, -50, 50, -50, 50, green));
  testing::TempFolder folder;
  const std::string path = folder / "square.png";
  std::string error;
  ASSERT_TRUE(WritePng(document, path, error)) << error;

  Image image = Read(path);
  ASSERT_EQ(image.width, static_cast<int>(kPictureSize));  // the long side
  ASSERT_GT(image.height, 0);
  // Along the shared diagonal, through the square's inside, every pixel is
  // the fill's own colour.
  const int cx = image.width / 2, cy = image.height / 2;
  const double pixelsPerMm = image.width / (297 * 1.08);  // the sheet and its margins
  const int half = static_cast<int>(40 * pixelsPerMm);
  // Compositing the same colour over itself rounds by a level at most; a
  // seam lets the white paper through by far more.
  for (int d = -half; d <= half; ++d) {
    const uint32_t pixel = image.At(cx + d, cy - d);
    for (int shift : {0, 8, 16}) {
      const int channel = static_cast<int>((pixel >> shift) & 0xFF);
      const int wanted = static_cast<int>((0x20A040u >> shift) & 0xFF);
      ASSERT_LE(std::abs(channel - wanted), 2) << "pixel " << d << ": " << std::hex << pixel;
    }
  }
  EXPECT_EQ(image.At(cx + half * 2, cy), 0xFFFFFFu);  // the paper
  EXPECT_EQ(image.At(2, 2), 0xD8D8D8u);               // the desk
}

TEST(Png, PartsDrawnOverOneAnotherMakeTheWholePicture) {
  const JwwDocument document = EveryKind();
  testing::TempFolder folder;
  std::string error;
  const std::string wholePath = folder / "whole.png";
  ASSERT_TRUE(WritePngInParts(document, wholePath, 1000, error)) << error;
  const Image whole = Read(wholePath);
  ASSERT_EQ(whole.width, static_cast<int>(kPictureSize));
  const int cx = whole.width / 2, cy = whole.height / 2;
  const double pixelsPerMm = whole.width / (297 * 1.08);
  const auto at = [&](const Image& image, double x, double y) {
    return image.At(cx + static_cast<int>(x * pixelsPerMm), cy - static_cast<int>(y * pixelsPerMm));
  };
  EXPECT_EQ(at(whole, -30, -30), 0xFF0000u);   // red, alone
  EXPECT_EQ(at(whole, 10, 45), 0x00FF00u);     // green over red
  EXPECT_EQ(at(whole, 30, 30), 0x0000FFu);     // blue over green
  EXPECT_EQ(at(whole, -120, -90), 0xFFFFFFu);  // the paper
  EXPECT_EQ(whole.At(2, 2), 0xD8D8D8u);        // the desk

  for (size_t perPart : {1, 2, 3, 6}) {
    const std::string path = folder / ("parts" + std::to_string(perPart) + ".png");
    ASSERT_TRUE(WritePngInParts(document, path, perPart, error)) << error;
    const Image parts = Read(path);
    ASSERT_EQ(parts.width, whole.width);
    ASSERT_EQ(parts.height, whole.height);
    const int stride = cairo_image_surface_get_stride(whole.surface.get());
    ASSERT_EQ(cairo_image_surface_get_stride(parts.surface.get()), stride);
    // Pixel for pixel: the smoothed edges too.
    EXPECT_EQ(std::memcmp(cairo_image_surface_get_data(parts.surface.get()),
                          cairo_image_surface_get_data(whole.surface.get()),
                          static_cast<size_t>(stride) * static_cast<size_t>(whole.height)),
              0)
        << perPart << " elements per part";
  }
}

TEST(Png, AFileThatCannotBeWrittenLeavesNothing) {
  testing::TempFolder folder;
  const std::string path = folder / "missing/picture.png";
  std::string error;
  EXPECT_FALSE(WritePng(JwwDocument(), path, error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace tarvo::jwwview
