#pragma once
// The host library's paper record: lengths in tenths of a millimetre, width
// and height of the paper upright; code 0 is the custom paper.
#include <cstddef>
#include <cstdint>

namespace tarvo {

struct PaperSize {
  int32_t code;
  char name[64];
  int32_t width;
  int32_t height;
  int32_t top;
  int32_t bottom;
  int32_t left;
  int32_t right;
};
static_assert(sizeof(PaperSize) == 92);
static_assert(offsetof(PaperSize, width) == 68);
static_assert(offsetof(PaperSize, right) == 88);

/// Capability code of the paper list (count without a buffer, records with one).
inline constexpr uint16_t kCapabilityPapers = 19;

}  // namespace tarvo
