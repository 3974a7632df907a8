#pragma once
// An SVG document resolved by librsvg (styles and the cascade, <use>,
// transforms, units, the viewBox, text shaped with the installed fonts) and
// drawn into a one-page PDF in memory with cairo's PDF surface, which keeps
// paths, fill rules, stroke widths, colours and texts as vector content; the
// PDF input then plays that page.
#include <stdexcept>
#include <string>
#include <vector>

namespace tarvo::svg {

class SvgError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct SvgPage {
  double widthPt = 0;  // the document's true size
  double heightPt = 0;
  std::vector<unsigned char> pdf;
};

/// The document's bytes (name in messages) as a PDF page of its true size:
/// width and height in mm, cm, in, pt, pc or px at 96 per inch, or, without
/// them, the viewBox in px. References to other files are not followed.
/// Throws SvgError.
SvgPage SvgToPdf(const std::string& name, const std::vector<unsigned char>& svg);

}  // namespace tarvo::svg
