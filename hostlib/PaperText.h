#pragma once
// The paper file's text form.
//
// One paper a line, eight fields separated by single tabs:
//
//   code <TAB> name <TAB> width <TAB> height <TAB> top <TAB> bottom <TAB> left <TAB> right
//
// Numbers are decimal 32-bit signed integers (lengths in tenths of a
// millimetre, width and height upright), optionally surrounded by spaces.
// The name is taken exactly as written, spaces included; inside it "\\",
// "\t", "\n" and "\r" stand for a backslash, tab, line feed and carriage
// return, so that every name a record can hold survives a write and a read.
// Any other backslash is an ordinary character. Names longer than 63 bytes
// are cut to 63. Blank lines and lines whose first non-blank character is
// '#' are comments; the list is always written whole, so comments of a
// hand-edited file do not survive the next write. Lines ending in CR LF and a
// leading UTF-8 byte order mark are accepted.
//
// A line that does not have this form (wrong field count, a number that is
// not one or does not fit 32 bits, a NUL byte, more than kMaxLineBytes bytes)
// is skipped; after kMaxPapers records the rest of the file is ignored. Both
// limits keep a corrupt file from costing more than a bounded effort and keep
// a caller's count times record size well inside 32 bits.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "host/PaperSize.h"

namespace tarvo::hostlib {

inline constexpr size_t kMaxLineBytes = 4096;
inline constexpr size_t kMaxPapers = size_t{1} << 20;

/// Reads one line (without its line feed); false when it is not a paper.
bool ParsePaperLine(std::string_view line, PaperSize& paper);

/// Collects the papers of a text fed in pieces of any size.
class PaperTextReader {
 public:
  void Feed(const char* bytes, size_t size);
  /// Ends the text (a last line without a line feed counts) and hands over
  /// the papers in text order.
  std::vector<PaperSize> Finish();

 private:
  void EndLine();

  std::vector<PaperSize> papers;
  std::string line;
  bool lineTooLong = false;
  bool firstLine = true;
};

/// The papers of a whole text.
std::vector<PaperSize> ParsePaperText(std::string_view text);

/// The text of a paper file holding these records in this order.
std::string FormatPaperText(const PaperSize* papers, size_t count);

}  // namespace tarvo::hostlib
