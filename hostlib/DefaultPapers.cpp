#include "hostlib/DefaultPapers.h"

#include <iterator>

namespace tarvo::hostlib {
namespace {

// Codes are the platform's paper codes (DMPAPER_*). A0 and A1 have none; they
// take the first codes above DMPAPER_USER (256), where driver-defined papers
// live, and stay below 650, from where the paper dialog numbers new papers.
// A4 carries the margins of the default settings; a file has no unprintable
// border, so the others have none.
// code, name, width, height, top, bottom, left, right
constexpr PaperSize kDefaults[] = {
    {257, "A0", 8410, 11890, 0, 0, 0, 0},     {258, "A1", 5940, 8410, 0, 0, 0, 0},
    {66, "A2", 4200, 5940, 0, 0, 0, 0},       {8, "A3", 2970, 4200, 0, 0, 0, 0},
    {9, "A4", 2100, 2970, 178, 178, 58, 58},  {11, "A5", 1480, 2100, 0, 0, 0, 0},
    {12, "B4 (JIS)", 2570, 3640, 0, 0, 0, 0}, {13, "B5 (JIS)", 1820, 2570, 0, 0, 0, 0},
    {1, "Letter", 2159, 2794, 0, 0, 0, 0},    {5, "Legal", 2159, 3556, 0, 0, 0, 0},
};

}  // namespace

std::vector<PaperSize> DefaultPapers() {
  return std::vector<PaperSize>(std::begin(kDefaults), std::end(kDefaults));
}

}  // namespace tarvo::hostlib
