/*
 * Turns each host call into one line of text and hands it to the sink. A line is built in the
 * shared buffer line_: Begin replaces the buffer with the keyword, the helpers append the
 * arguments after it, and Finish adds the newline and delivers the result. Since there is only
 * this one buffer, a line has to be finished before the next Begin, and two threads must not use
 * the same writer at once. Strings take one of three quoting routes, depending on whether they
 * arrive as UTF-8, code page bytes or UTF-16.
 */
#include "plotscript/ScriptWriter.h"

#include <charconv>
#include <cstring>

#include "plotscript/Utf8.h"

namespace tarvo::plotscript {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

}  // namespace

void ScriptWriter::Begin(Call call) { line_.assign(KeywordOf(call)); }

// The sink gets a view into line_, which the next Begin overwrites, so a sink that keeps the line
// must copy it. The answer is 1 whatever the sink does with the line.
int32_t ScriptWriter::Finish() {
  line_.push_back('\n');
  sink_(line_);
  return 1;
}

int32_t ScriptWriter::Word(Call call) {
  Begin(call);
  return Finish();
}

int32_t ScriptWriter::WordAndNumber(Call call, int32_t value) {
  Begin(call);
  line_.push_back(' ');
  Number(value);
  return Finish();
}

// The count is not written; a reader can tell it only from the number of coordinates. A null
// pointer, or a count of zero or less, leaves the keyword alone on its line.
int32_t ScriptWriter::Points(Call call, const DevicePoint* points, int32_t count) {
  Begin(call);
  if (points != nullptr) {
    for (int32_t i = 0; i < count; ++i) {
      line_.push_back(' ');
      Number(points[i].x);
      line_.push_back(' ');
      Number(points[i].y);
    }
  }
  return Finish();
}

// Taking 64 bits lets signed coordinates and unsigned pen widths share this method without a
// change of sign. The longest value has 20 characters with its minus, so the 24-byte buffer
// suffices and the error code needs no check.
void ScriptWriter::Number(int64_t value) {
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  line_.append(buffer, result.ptr);
}

// RRGGBB, red first; a COLORREF with a nonzero top byte keeps it in front
// (AARRGGBB), since the driver compares whole colours.
void ScriptWriter::Colour(uint32_t colour) {
  // A COLORREF holds red in its lowest byte, so the parts are picked as top, red, green, blue:
  // 0x00332211 is written 112233, and 0x02332211 is written 02112233.
  const uint32_t parts[4] = {colour >> 24, colour & 0xFF, (colour >> 8) & 0xFF,
                             (colour >> 16) & 0xFF};
  for (int i = (parts[0] != 0 ? 0 : 1); i < 4; ++i) {
    line_.push_back(kHex[parts[i] >> 4]);
    line_.push_back(kHex[parts[i] & 0xF]);
  }
}

// A document or output name: UTF-8 as it stands (what a host passes on this
// system), anything else as bytes of the code page (a Windows host's names).
void ScriptWriter::Name(std::string_view bytes) {
  // Plain ASCII and the empty name pass this test too. Bytes of a code page that happen to form
  // well-formed UTF-8 are also written as UTF-8.
  if (IsUtf8(bytes)) {
    Utf8(bytes);
  } else {
    CodePageBytes(bytes);
  }
}

void ScriptWriter::CodePageBytes(std::string_view bytes) {
  // The converted characters go through Units, so they get the same escapes as drawn text.
  if (codePage_ != nullptr) {
    Units(codePage_(bytes));
    return;
  }
  line_.push_back('"');
  for (const char c : bytes) {
    // Where char is signed, a byte such as 0x83 would be negative, which would spoil the range
    // tests and index kHex below its start.
    const auto byte = static_cast<unsigned char>(c);
    // Bytes are judged singly, even inside a double-byte character: 0x83 0x5C becomes \x83\\,
    // which reads back as the same two bytes.
    if (byte == '"' || byte == '\\') {
      line_.push_back('\\');
      line_.push_back(c);
    } else if (byte >= 0x20 && byte < 0x7F) {
      line_.push_back(c);
    } else {
      line_.append("\\x");
      line_.push_back(kHex[byte >> 4]);
      line_.push_back(kHex[byte & 0xF]);
    }
  }
  line_.push_back('"');
}

// Quoted UTF-8; quotes and backslashes escaped, control characters as \uXXXX
// so that a line stays one line.
void ScriptWriter::Utf8(std::string_view bytes) {
  line_.push_back('"');
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    // Looking at single bytes is enough, because every byte of a multi-byte UTF-8 sequence is 0x80
    // or above and cannot be taken for a quote, backslash or control character.
    if (byte == '"' || byte == '\\') {
      line_.push_back('\\');
      line_.push_back(c);
    } else if (byte < 0x20 || byte == 0x7F) {
      Escaped(byte);
    } else {
      line_.push_back(c);
    }
  }
  line_.push_back('"');
}

void ScriptWriter::Escaped(uint32_t unit) {
  line_.append("\\u");
  for (int shift = 12; shift >= 0; shift -= 4) line_.push_back(kHex[(unit >> shift) & 0xF]);
}

// UTF-16 code units as quoted UTF-8. Every unit is kept, so a replay passes
// the same count: control characters (a zero unit included) and unpaired
// surrogates are written as \uXXXX escapes.
void ScriptWriter::Units(std::u16string_view units) {
  line_.push_back('"');
  for (size_t i = 0; i < units.size(); ++i) {
    const char16_t unit = units[i];
    if (unit == '"' || unit == '\\') {
      line_.push_back('\\');
      line_.push_back(static_cast<char>(unit));
    } else if (unit < 0x20 || unit == 0x7F) {
      Escaped(unit);
    } else if (unit >= 0xD800 && unit < 0xE000) {
      // A pair becomes one four-byte sequence: D83D DE00 is U+1F600, written F0 9F 98 80. The
      // extra step of i passes the low half, which would otherwise be escaped again as unpaired.
      if (i + 1 < units.size() && IsSurrogatePair(unit, units[i + 1])) {
        AppendUtf8(CombineSurrogates(unit, units[i + 1]), line_);
        ++i;
      } else {
        Escaped(unit);
      }
    } else {
      AppendUtf8(unit, line_);
    }
  }
  line_.push_back('"');
}

int32_t ScriptWriter::ApplySettings(const SettingsChange& change, std::string&) {
  Begin(Call::kSettings);
  const auto field = [this](std::string_view key, const std::optional<int32_t>& value) {
    // An unset field leaves no trace, while one set to 0 is written as =0, so the two stay
    // distinct. With nothing set, the line is the keyword alone.
    if (!value) return;
    line_.push_back(' ');
    line_.append(key);
    line_.push_back('=');
    Number(*value);
  };
  field(kPaperKey, change.paper);
  field(kOrientationKey, change.orientation);
  field(kResolutionKey, change.resolution);
  return Finish();
}

int32_t ScriptWriter::ParentWindow(WindowHandle window) {
  Begin(Call::kParent);
  line_.push_back(' ');
  char buffer[24];
  // Converted here and not by Number, whose signed parameter would turn a 64-bit handle with its
  // top bit set into a negative number.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, reinterpret_cast<uintptr_t>(window));
  line_.append(buffer, result.ptr);
  return Finish();
}

int32_t ScriptWriter::DeviceCaps(int32_t index) { return WordAndNumber(Call::kCaps, index); }

int32_t ScriptWriter::StartDocument(const std::string& documentName,
                                    const std::string& outputName) {
  Begin(Call::kStart);
  line_.push_back(' ');
  line_.append(kDocumentKey);
  line_.push_back('=');
  Name(documentName);
  line_.push_back(' ');
  line_.append(kOutputKey);
  line_.push_back('=');
  Name(outputName);
  return Finish();
}

int32_t ScriptWriter::EndDocument() { return Word(Call::kEnd); }

int32_t ScriptWriter::FillMode(int32_t mode) { return WordAndNumber(Call::kFillMode, mode); }

int32_t ScriptWriter::SelectionBracket(int32_t open) { return WordAndNumber(Call::kBracket, open); }

int32_t ScriptWriter::SelectPen(const PenDescription& pen) {
  Begin(Call::kPen);
  line_.push_back(' ');
  Colour(ReadUint32At(pen.bytes, kPenColourOffset));
  line_.push_back(' ');
  // Read as unsigned, so a width of 0xFFFFFFFF is written 4294967295 and not -1.
  Number(ReadUint32At(pen.bytes, kPenWidthOffset));
  return Finish();
}

int32_t ScriptWriter::SelectBrush(const BrushDescription& brush) {
  Begin(Call::kBrush);
  line_.push_back(' ');
  Colour(ReadUint32At(brush.bytes, kBrushColourOffset));
  return Finish();
}

int32_t ScriptWriter::Polyline(const DevicePoint* points, int32_t count) {
  return Points(Call::kPolyline, points, count);
}

int32_t ScriptWriter::Polygon(const DevicePoint* points, int32_t count) {
  return Points(Call::kPolygon, points, count);
}

int32_t ScriptWriter::Curve(const DevicePoint* points, int32_t count) {
  return Points(Call::kCurve, points, count);
}

int32_t ScriptWriter::BeginPath() { return Word(Call::kBeginPath); }
int32_t ScriptWriter::EndPath() { return Word(Call::kEndPath); }
int32_t ScriptWriter::FillPath() { return Word(Call::kFillPath); }

int32_t ScriptWriter::Text(const FontDescription& font, int32_t x, int32_t y,
                           const std::u16string& text) {
  Begin(Call::kText);
  // The order is that of the script's text line. The font fields are read as signed, which keeps
  // the minus of a negative height.
  for (const int32_t value : {x, y, ReadInt32At(font.bytes, kLogFontHeightOffset),
                              ReadInt32At(font.bytes, kLogFontWidthOffset),
                              ReadInt32At(font.bytes, kLogFontOrientationOffset)}) {
    line_.push_back(' ');
    Number(value);
  }
  line_.push_back(' ');
  const char* face = reinterpret_cast<const char*>(font.bytes + kLogFontFaceNameOffset);
  // The length is bounded because the field may hold no zero byte. The face skips the UTF-8 test
  // that Name makes, since its bytes count as code page text in any case.
  CodePageBytes(std::string_view(face, strnlen(face, kLogFontFaceNameBytes - 1)));
  line_.push_back(' ');
  Units(text);
  return Finish();
}

}  // namespace tarvo::plotscript
