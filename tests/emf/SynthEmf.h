#pragma once
// Small metafiles written with libuemf's own record writers, for what the
// sample files do not contain. The reference device is 10 pixels per mm.
#include <uemf.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace tarvo::emf::test {

class SynthEmf {
 public:
  /// A frame of widthMm x heightMm at the top left of a 1000 x 1000 pixel
  /// (100 x 100 mm) reference device.
  SynthEmf(std::string path, int widthMm, int heightMm) : path_(std::move(path)) {
    emf_start(path_.c_str(), 4096, 4096, &track_);
    emf_htable_create(64, 64, &handles_);
    U_RECTL bounds = rectl_set(point32_set(0, 0), point32_set(widthMm * 10, heightMm * 10));
    U_RECTL frame = rectl_set(point32_set(0, 0), point32_set(widthMm * 100, heightMm * 100));
    Add(U_EMRHEADER_set(bounds, frame, nullptr, 0, nullptr, sizel_set(1000, 1000),
                        sizel_set(100, 100), 0));
  }
  ~SynthEmf() {
    if (track_) emf_free(&track_);
    if (handles_) emf_htable_free(&handles_);
  }

  void Add(char* record) {
    emf_append(reinterpret_cast<U_ENHMETARECORD*>(record), track_, U_REC_FREE);
  }

  uint32_t Pen(uint32_t colour, int32_t width, uint32_t style = U_PS_SOLID) {
    uint32_t index = 0;
    U_LOGPEN pen = logpen_set(style, point32_set(width, 0), Colour(colour));
    Add(createpen_set(&index, handles_, pen));
    Add(selectobject_set(index, handles_));
    return index;
  }
  uint32_t Brush(uint32_t colour, uint32_t style = U_BS_SOLID) {
    uint32_t index = 0;
    Add(createbrushindirect_set(&index, handles_, logbrush_set(style, Colour(colour), 0)));
    Add(selectobject_set(index, handles_));
    return index;
  }
  uint32_t Font(int32_t height, int32_t escapement, uint8_t charSet = 0) {
    uint16_t face[U_LF_FACESIZE] = {'S', 'a', 'n', 's', 0};
    U_LOGFONT font =
        logfont_set(height, 0, escapement, escapement, 400, 0, 0, 0, charSet, 0, 0, 0, 0, face);
    char* elf = reinterpret_cast<char*>(&font);
    uint32_t index = 0;
    Add(extcreatefontindirectw_set(&index, handles_, elf, nullptr));
    Add(selectobject_set(index, handles_));
    return index;
  }

  static U_COLORREF Colour(uint32_t rgb) {
    return colorref3_set(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
  }
  static U_RECTL NoBounds() { return rectl_set(point32_set(0, 0), point32_set(-1, -1)); }

  /// Writes the file and returns its bytes.
  std::vector<char> Finish() {
    Add(U_EMREOF_set(0, nullptr, track_));
    emf_finish(track_, handles_);
    emf_free(&track_);
    emf_htable_free(&handles_);
    std::ifstream in(path_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  EMFTRACK* track_ = nullptr;
  EMFHANDLES* handles_ = nullptr;
};

/// A fresh file name in a temporary folder of this process (CTest runs the
/// cases of the target side by side); the folder goes when the process ends.
inline std::string TempPath(const std::string& name) {
  static const ::tarvo::testing::TempFolder folder("tarvo-emf");
  return folder / name;
}

}  // namespace tarvo::emf::test
