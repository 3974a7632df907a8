#include "plotscript/ScriptReader.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>
#include <vector>

#include "host/LittleEndian.h"
#include "plotscript/Keywords.h"
#include "plotscript/Utf8.h"

namespace tarvo::plotscript {
namespace {

// A bad line: the message without the FILE:LINE prefix.
struct LineError {
  std::string message;
};

bool IsSpace(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Eight bytes of a line at once, the first in the lowest byte: how many of
// them, from the first, are digits. A digit has high nibble 3 both as it is
// and with 6 added; a carry out of a byte only reaches bytes past a non-digit.
int LeadingDigits(uint64_t chunk) {
  constexpr uint64_t kHigh = 0xF0F0F0F0F0F0F0F0, kThrees = 0x3030303030303030,
                     kSixes = 0x0606060606060606;
  const uint64_t other = ((chunk & kHigh) ^ kThrees) | (((chunk + kSixes) & kHigh) ^ kThrees);
  return other == 0 ? 8 : std::countr_zero(other) / 8;
}

// The value of the first `count` (1 to 7) digits of the chunk: moved up
// behind '0's to make eight digits, then combined in pairs, fours, eights.
uint32_t DigitsValue(uint64_t chunk, int count) {
  const int shift = 8 * (8 - count);
  chunk = (chunk << shift) | (0x3030303030303030 >> (64 - shift));
  chunk = ((chunk & 0x0F0F0F0F0F0F0F0F) * 2561) >> 8;
  chunk = ((chunk & 0x00FF00FF00FF00FF) * 6553601) >> 16;
  return static_cast<uint32_t>(((chunk & 0x0000FFFF0000FFFF) * 42949672960001) >> 32);
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads the tokens of one line; every Read* throws a LineError naming what
// was expected.
class Cursor {
 public:
  explicit Cursor(std::string_view line) : line_(line) {}

  // What is left of the line.
  std::string_view Rest() const { return line_.substr(pos_); }

  // True when only blanks or a comment remain.
  bool AtEnd() {
    SkipSpace();
    return pos_ >= line_.size() || line_[pos_] == '#';
  }

  std::string Word() {
    SkipSpace();
    size_t start = pos_;
    while (pos_ < line_.size() && IsLetter(line_[pos_])) ++pos_;
    if (start == pos_) Fail("expected a name, found " + Found());
    return std::string(line_.substr(start, pos_ - start));
  }

  // The '=' right after a key.
  void ExpectEquals(const std::string& key) {
    if (pos_ >= line_.size() || line_[pos_] != '=') Fail("expected '=' after '" + key + "'");
    ++pos_;
  }

  int64_t Integer(const char* what, int64_t lowest, int64_t highest) {
    SkipSpace();
    size_t start = pos_;
    bool negative = false;
    if (pos_ < line_.size() && (line_[pos_] == '-' || line_[pos_] == '+'))
      negative = line_[pos_++] == '-';
    if (pos_ >= line_.size() || !IsDigit(line_[pos_])) {
      pos_ = start;
      Fail(std::string("expected ") + what + ", found " + Found());
    }
    uint64_t magnitude = 0;
    bool tooLarge = false;
    while (pos_ < line_.size() && IsDigit(line_[pos_])) {
      magnitude = magnitude * 10 + static_cast<uint64_t>(line_[pos_++] - '0');
      if (magnitude > (uint64_t{1} << 40)) tooLarge = true;
    }
    EndOfToken(start, what);
    int64_t value = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    if (tooLarge || value < lowest || value > highest)
      Fail(std::string(what) + " " + std::string(line_.substr(start, pos_ - start)) +
           " is out of range (" + std::to_string(lowest) + " to " + std::to_string(highest) + ")");
    return value;
  }

  // The common case of a coordinate, a plain decimal that fits and ends its
  // token, read straight into `value`; false (nothing read) for anything
  // else, which Int32 then reads or names as wrong.
  bool PlainInt32(int32_t& value) {
    SkipSpace();
    const char* first = line_.data() + pos_;
    const char* last = line_.data() + line_.size();
    const char* end = nullptr;
    if (last - first >= 9) {
      // Up to seven digits, read eight bytes at a time (after a '-').
      const bool negative = *first == '-';
      const char* digits = first + (negative ? 1 : 0);
      const uint64_t chunk = LoadLE<uint64_t>(digits);
      const int count = LeadingDigits(chunk);
      if (count >= 1 && count <= 7) {
        const auto magnitude = static_cast<int32_t>(DigitsValue(chunk, count));
        end = digits + count;
        if (!IsSpace(*end) && *end != '#') return false;  // eight bytes on: never the line's end
        value = negative ? -magnitude : magnitude;
      }
    }
    if (end == nullptr) {
      const auto [stop, error] = std::from_chars(first, last, value);
      if (error != std::errc() || (stop != last && !IsSpace(*stop) && *stop != '#')) return false;
      end = stop;
    }
    pos_ += static_cast<size_t>(end - first);
    return true;
  }

  int32_t Int32(const char* what) {
    return static_cast<int32_t>(
        Integer(what, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  }

  uint32_t Uint32(const char* what) {
    return static_cast<uint32_t>(Integer(what, 0, std::numeric_limits<uint32_t>::max()));
  }

  // A window handle: decimal or 0x hexadecimal, pointer-sized.
  uint64_t Handle() {
    SkipSpace();
    size_t start = pos_;
    bool hex = line_.substr(pos_, 2) == "0x" || line_.substr(pos_, 2) == "0X";
    if (hex) pos_ += 2;
    const uint64_t highest = std::numeric_limits<uintptr_t>::max();
    uint64_t value = 0;
    size_t digits = 0;
    bool tooLarge = false;
    for (; pos_ < line_.size(); ++pos_, ++digits) {
      int digit = hex ? HexValue(line_[pos_]) : IsDigit(line_[pos_]) ? line_[pos_] - '0' : -1;
      if (digit < 0) break;
      uint64_t base = hex ? 16 : 10;
      if (value > (highest - static_cast<uint64_t>(digit)) / base) tooLarge = true;
      value = value * base + static_cast<uint64_t>(digit);
    }
    if (digits == 0) {
      pos_ = start;
      Fail("expected a window handle, found " + Found());
    }
    EndOfToken(start, "a window handle");
    if (tooLarge) Fail("the window handle does not fit a pointer");
    return value;
  }

  // RRGGBB, or AARRGGBB with the top byte of the COLORREF first.
  uint32_t Colour() {
    SkipSpace();
    size_t start = pos_;
    while (pos_ < line_.size() && HexValue(line_[pos_]) >= 0) ++pos_;
    size_t digits = pos_ - start;
    EndOfToken(start, "a colour RRGGBB");
    if (digits != 6 && digits != 8) {
      pos_ = start;
      Fail("expected a colour RRGGBB, found " + Found());
    }
    uint32_t value = 0;
    for (size_t i = start; i < pos_; ++i) value = (value << 4) | HexValue(line_[i]);
    uint32_t top = value >> 24, red = (value >> 16) & 0xFF, green = (value >> 8) & 0xFF,
             blue = value & 0xFF;
    return Rgb(red, green, blue) | (top << 24);
  }

  // A quoted string as UTF-16 code units.
  std::u16string String(const char* what) {
    std::u16string units;
    Quoted(what, units, nullptr);
    return units;
  }

  // A quoted byte string: the characters are turned into bytes by `convert`
  // (false: they cannot be); a \xHH escape stands for one byte as it is, so
  // that bytes in the host's code page come through unchanged.
  template <class Convert>
  std::string ByteString(const char* what, Convert convert, const std::string& encoding) {
    std::u16string units;
    std::string bytes;
    auto flush = [&] {
      if (!units.empty() && !convert(units, bytes))
        Fail(std::string(what) + " cannot be converted to " + encoding);
      units.clear();
    };
    Quoted(what, units, [&](unsigned char byte) {
      flush();
      bytes.push_back(static_cast<char>(byte));
    });
    flush();
    return bytes;
  }

  [[noreturn]] void Fail(const std::string& message) { throw LineError{message}; }

  // What stands at the cursor, for messages.
  std::string Found() {
    if (pos_ >= line_.size() || line_[pos_] == '#') return "the end of the line";
    size_t end = pos_;
    while (end < line_.size() && !IsSpace(line_[end]) && end - pos_ < 24) ++end;
    return "'" + std::string(line_.substr(pos_, end - pos_)) + "'";
  }

 private:
  // Reads a quoted string into code units; a \xHH byte goes to `byte`, and
  // is refused when there is none.
  template <class Byte>
  void Quoted(const char* what, std::u16string& units, Byte byte) {
    SkipSpace();
    if (pos_ >= line_.size() || line_[pos_] != '"')
      Fail(std::string("expected ") + what + " in double quotes, found " + Found());
    size_t begin = pos_++;
    size_t run = pos_;  // start of the plain bytes not yet converted
    auto flush = [&](size_t end) {
      if (!AppendUtf8AsUtf16(line_.substr(run, end - run), units))
        Fail(std::string(what) + " is not valid UTF-8");
    };
    auto hex = [&](size_t digits) {
      uint32_t value = 0;
      for (size_t k = 0; k < digits; ++k) {
        int digit = pos_ + 2 + k < line_.size() ? HexValue(line_[pos_ + 2 + k]) : -1;
        if (digit < 0)
          Fail(std::string("\\") + line_[pos_ + 1] + " needs " + (digits == 4 ? "four" : "two") +
               " hexadecimal digits");
        value = (value << 4) | static_cast<uint32_t>(digit);
      }
      pos_ += 2 + digits;
      return value;
    };
    while (true) {
      if (pos_ >= line_.size()) Fail(std::string(what) + " has no closing quote");
      char c = line_[pos_];
      if (c == '"') {
        flush(pos_);
        ++pos_;
        break;
      }
      if (c != '\\') {
        ++pos_;
        continue;
      }
      flush(pos_);
      char escaped = pos_ + 1 < line_.size() ? line_[pos_ + 1] : 0;
      if (escaped == '"' || escaped == '\\') {
        units.push_back(static_cast<char16_t>(escaped));
        pos_ += 2;
      } else if (escaped == 'u') {
        units.push_back(static_cast<char16_t>(hex(4)));
      } else if (escaped == 'x' && !std::is_same_v<Byte, std::nullptr_t>) {
        if constexpr (!std::is_same_v<Byte, std::nullptr_t>)
          byte(static_cast<unsigned char>(hex(2)));
      } else {
        Fail(std::string("unknown escape \\") + (escaped ? std::string(1, escaped) : "") +
             (std::is_same_v<Byte, std::nullptr_t> ? " (only \\\", \\\\ and \\uXXXX)"
                                                   : " (only \\\", \\\\, \\uXXXX and \\xHH)"));
      }
      run = pos_;
    }
    EndOfToken(begin, what);
  }

  void SkipSpace() {
    while (pos_ < line_.size() && IsSpace(line_[pos_])) ++pos_;
  }

  // A token ends at a blank, a comment or the end of the line.
  void EndOfToken(size_t start, const char* what) {
    if (pos_ < line_.size() && !IsSpace(line_[pos_]) && line_[pos_] != '#') {
      pos_ = start;
      Fail(std::string("expected ") + what + ", found " + Found());
    }
  }

  std::string_view line_;
  size_t pos_ = 0;
};

// Names of files and documents stay UTF-8, the encoding of file names here.
bool NameCharacters(const std::u16string& units, std::string& bytes) {
  return AppendUtf16AsUtf8(units, bytes);
}

std::vector<DevicePoint>& Points(Cursor& cursor, std::vector<DevicePoint>& points) {
  points.clear();
  // A point takes four characters of the line at least and usually twice
  // that: room for as many up front, so that a long line's list grows at
  // most once instead of being copied onto fresh pages at every doubling
  // (room never touched takes no memory).
  points.reserve(cursor.Rest().size() / 8);
  while (!cursor.AtEnd()) {
    int32_t x = 0;
    if (!cursor.PlainInt32(x)) x = cursor.Int32("a coordinate x");
    if (cursor.AtEnd()) cursor.Fail("x without y: points come in pairs x y");
    int32_t y = 0;
    if (!cursor.PlainInt32(y)) y = cursor.Int32("a coordinate y");
    if (points.size() >= static_cast<size_t>(std::numeric_limits<int32_t>::max()))
      cursor.Fail("too many points");
    points.push_back({x, y});
  }
  return points;
}

class Player {
 public:
  Player(PlotCalls& calls, const FaceCodePage& faces, const ReleaseRead& release)
      : calls_(calls), faces_(faces), release_(release) {}

  // Plays one line; throws LineError.
  // `rest` is the text after the line; a long line's points may let go of
  // the text read so far (see ReleaseRead), and `rest` then moves with it.
  void Line(std::string_view line, std::string_view& rest) {
    rest_ = &rest;
    Cursor cursor(line);
    if (cursor.AtEnd()) return;
    const std::string name = cursor.Word();
    const std::optional<Call> call = CallNamed(name);
    if (!call) cursor.Fail("unknown call '" + name + "'");
    switch (*call) {
      case Call::kSettings:
        return Settings(cursor);
      case Call::kParent: {
        uint64_t handle = cursor.Handle();
        Done(cursor);
        calls_.ParentWindow(reinterpret_cast<WindowHandle>(static_cast<uintptr_t>(handle)));
        return;
      }
      case Call::kCaps: {
        int32_t index = cursor.Int32("a capability index");
        Done(cursor);
        calls_.DeviceCaps(index);
        return;
      }
      case Call::kStart:
        return Start(cursor);
      case Call::kFillMode: {
        int32_t mode = cursor.Int32("a fill mode");
        Done(cursor);
        calls_.FillMode(mode);
        return;
      }
      case Call::kBracket: {
        int32_t open = cursor.Int32("0 or 1");
        Done(cursor);
        calls_.SelectionBracket(open);
        return;
      }
      case Call::kPen: {
        uint32_t colour = cursor.Colour();
        uint32_t width = cursor.Uint32("a pen width");
        Done(cursor);
        calls_.SelectPen(PenDescription::Make(colour, width));
        return;
      }
      case Call::kBrush: {
        uint32_t colour = cursor.Colour();
        Done(cursor);
        calls_.SelectBrush(BrushDescription::Make(colour));
        return;
      }
      case Call::kPolyline:
        Points(cursor, points_);
        ReleaseLongLine(line);
        calls_.Polyline(points_.data(), static_cast<int32_t>(points_.size()));
        return;
      case Call::kPolygon:
        Points(cursor, points_);
        ReleaseLongLine(line);
        calls_.Polygon(points_.data(), static_cast<int32_t>(points_.size()));
        return;
      case Call::kCurve:
        Points(cursor, points_);
        ReleaseLongLine(line);
        calls_.Curve(points_.data(), static_cast<int32_t>(points_.size()));
        return;
      case Call::kBeginPath:
        Done(cursor);
        calls_.BeginPath();
        return;
      case Call::kEndPath:
        Done(cursor);
        calls_.EndPath();
        return;
      case Call::kFillPath:
        Done(cursor);
        calls_.FillPath();
        return;
      case Call::kText:
        return Text(cursor);
      case Call::kEnd:
        Done(cursor);
        calls_.EndDocument();
        return;
    }
  }

 private:
  void Done(Cursor& cursor) {
    if (!cursor.AtEnd()) cursor.Fail("unexpected " + cursor.Found() + " after the call");
  }

  void Settings(Cursor& cursor) {
    SettingsChange change;
    while (!cursor.AtEnd()) {
      std::string key = cursor.Word();
      cursor.ExpectEquals(key);
      std::optional<int32_t>* field = key == kPaperKey         ? &change.paper
                                      : key == kOrientationKey ? &change.orientation
                                      : key == kResolutionKey  ? &change.resolution
                                                               : nullptr;
      if (field == nullptr) {
        cursor.Fail("unknown setting '" + key + "' (" + std::string(kPaperKey) + ", " +
                    std::string(kOrientationKey) + " or " + std::string(kResolutionKey) + ")");
      }
      if (field->has_value()) cursor.Fail("'" + key + "' is given twice");
      *field = cursor.Int32("a number");
    }
    if (!change.paper && !change.orientation && !change.resolution) {
      cursor.Fail(std::string(KeywordOf(Call::kSettings)) + " needs " + std::string(kPaperKey) +
                  "=N, " + std::string(kOrientationKey) + "=N or " +
                  std::string(kResolutionKey) + "=N");
    }
    std::string why;
    if (calls_.ApplySettings(change, why) == 0) cursor.Fail("settings refused: " + why);
  }

  void Start(Cursor& cursor) {
    std::optional<std::string> document, output;
    while (!cursor.AtEnd()) {
      std::string key = cursor.Word();
      cursor.ExpectEquals(key);
      std::optional<std::string>* field = key == kDocumentKey ? &document
                                          : key == kOutputKey   ? &output
                                                                : nullptr;
      if (field == nullptr) {
        cursor.Fail("unknown start field '" + key + "' (" + std::string(kDocumentKey) + " or " +
                    std::string(kOutputKey) + ")");
      }
      if (field->has_value()) cursor.Fail("'" + key + "' is given twice");
      const char* what = key == kDocumentKey ? "the document name" : "the output name";
      *field = cursor.ByteString(what, NameCharacters, "UTF-8");
      if (field->value().find('\0') != std::string::npos)
        cursor.Fail(std::string(what) + " cannot hold a zero character");
    }
    std::string outputName = output.value_or("");
    // Why it failed (a cancelled dialog, a file that cannot be made) is the
    // caller's to tell; it knows where the file was to go.
    if (calls_.StartDocument(document.value_or(""), outputName) == 0)
      cursor.Fail("start-document failed");
  }

  void Text(Cursor& cursor) {
    int32_t x = cursor.Int32("the text's x");
    int32_t y = cursor.Int32("the text's y");
    int32_t height = cursor.Int32("a text height");
    int32_t width = cursor.Int32("a text width");
    int32_t orientation = cursor.Int32("an orientation in tenths of a degree");
    std::string face = cursor.ByteString(
        "the face name",
        [this](const std::u16string& units, std::string& bytes) {
          return faces_.encode(units, bytes);
        },
        faces_.name);
    std::u16string text = cursor.String("the text");
    Done(cursor);
    if (face.find('\0') != std::string::npos)
      cursor.Fail("the face name cannot hold a zero character");
    if (face.size() > kLogFontFaceNameBytes)
      cursor.Fail("the face name is longer than " + std::to_string(kLogFontFaceNameBytes) +
                  " bytes");
    if (text.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
      cursor.Fail("the text is too long");
    calls_.Text(FontDescription::Make(height, width, orientation, orientation, face), x, y,
                text);
  }

  // A line this long (its points in the list now) need not stay in memory
  // while the driver fills it.
  void ReleaseLongLine(std::string_view line) {
    constexpr size_t kLongLine = 1 << 20;
    if (release_ && line.size() >= kLongLine) *rest_ = release_(*rest_);
  }

  PlotCalls& calls_;
  const FaceCodePage& faces_;
  const ReleaseRead& release_;
  std::string_view* rest_ = nullptr;
  std::vector<DevicePoint> points_;
};

}  // namespace

bool ReadScript(std::string_view script, const std::string& fileName, const FaceCodePage& faces,
                PlotCalls& calls, std::string& error, const ReleaseRead& release) {
  if (script.substr(0, 3) == "\xEF\xBB\xBF") script.remove_prefix(3);  // a byte-order mark
  Player player(calls, faces, release);
  size_t lineNumber = 0;
  // `script` is what is left to read: each line is cut off its front.
  while (!script.empty()) {
    ++lineNumber;
    size_t end = script.find('\n');
    if (end == std::string_view::npos) end = script.size();
    std::string_view line = script.substr(0, end);
    script.remove_prefix(end < script.size() ? end + 1 : end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    try {
      player.Line(line, script);
    } catch (const LineError& bad) {
      error = fileName + ":" + std::to_string(lineNumber) + ": " + bad.message;
      return false;
    } catch (const CallFailed& failed) {
      // The driver answered a drawing call with 0: its document has failed.
      error = fileName + ":" + std::to_string(lineNumber) + ": " + failed.what();
      return false;
    }
  }
  return true;
}

}  // namespace tarvo::plotscript
