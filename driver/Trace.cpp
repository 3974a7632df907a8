#include "driver/Trace.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "driver/CodePageDecoding.h"
#include "host/HostRecords.h"
#include "host/PlotContext.h"

namespace tarvo {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

}  // namespace

std::unique_ptr<Trace> Trace::FromEnvironment() {
  const char* path = std::getenv("TARVO_TRACE");
  if (path == nullptr || *path == '\0') return nullptr;
  auto trace = Open(path);
  if (trace == nullptr) {
    std::fprintf(stderr, "Tarvo: cannot open the trace file %s: %s\n", path, std::strerror(errno));
  }
  return trace;
}

std::unique_ptr<Trace> Trace::Open(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "ab");
  if (file == nullptr) return nullptr;
  return std::unique_ptr<Trace>(new Trace(file));
}

Trace::~Trace() { std::fclose(file_); }

void Trace::Begin(const DriverSettings& settings) {
  const int32_t paper = settings.head.dmPaperSize;
  const int32_t orientation = settings.head.dmOrientation;
  const int32_t resolution = settings.resolution;
  if (!settingsWritten_ || paper != paper_ || orientation != orientation_ ||
      resolution != resolution_) {
    settingsWritten_ = true;
    paper_ = paper;
    orientation_ = orientation;
    resolution_ = resolution;
    line_.assign("settings paper=");
    Number(paper);
    line_.append(" orientation=");
    Number(orientation);
    line_.append(" resolution=");
    Number(resolution);
    Finish();
  }
  line_.clear();
}

void Trace::Finish() {
  line_.push_back('\n');
  std::fwrite(line_.data(), 1, line_.size(), file_);
  std::fflush(file_);
}

void Trace::Number(int64_t value) {
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  line_.append(buffer, result.ptr);
}

// RRGGBB, red first; a COLORREF with a nonzero top byte keeps it in front
// (AARRGGBB), since the driver compares whole colours.
void Trace::Colour(uint32_t colour) {
  const uint32_t parts[4] = {colour >> 24, colour & 0xFF, (colour >> 8) & 0xFF,
                             (colour >> 16) & 0xFF};
  for (int i = (parts[0] != 0 ? 0 : 1); i < 4; ++i) {
    line_.push_back(kHex[parts[i] >> 4]);
    line_.push_back(kHex[parts[i] & 0xF]);
  }
}

// A name as the host gave it: UTF-8 as it stands (what a host passes on this
// system), anything else read in the ANSI code page (a Windows host's names).
void Trace::Name(const char* name) {
  const std::string_view bytes = name != nullptr ? std::string_view(name) : std::string_view();
  if (IsUtf8(bytes)) {
    Bytes(bytes.data(), bytes.size());
  } else {
    const std::u16string units = AnsiToUnits(bytes);
    Units(units.data(), units.size());
  }
}

// A quoted UTF-8 string; quotes and backslashes escaped, control characters
// as \uXXXX so that a line stays one line.
void Trace::Bytes(const char* text, size_t length) {
  line_.push_back('"');
  for (size_t i = 0; i < length; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      line_.push_back('\\');
      line_.push_back(static_cast<char>(c));
    } else if (c < 0x20 || c == 0x7F) {
      line_.append("\\u00");
      line_.push_back(kHex[c >> 4]);
      line_.push_back(kHex[c & 0xF]);
    } else {
      line_.push_back(static_cast<char>(c));
    }
  }
  line_.push_back('"');
}

// UTF-16 code units as quoted UTF-8. Every unit is kept, so a replay passes
// the same count: control characters (a zero unit included) and unpaired
// surrogates are written as \uXXXX escapes.
void Trace::Units(const char16_t* text, size_t count) {
  auto escape = [this](uint32_t unit) {
    line_.append("\\u");
    for (int shift = 12; shift >= 0; shift -= 4) line_.push_back(kHex[(unit >> shift) & 0xF]);
  };
  line_.push_back('"');
  for (size_t i = 0; i < count; ++i) {
    uint32_t unit = text[i];
    if (unit == '"' || unit == '\\') {
      line_.push_back('\\');
      line_.push_back(static_cast<char>(unit));
    } else if (unit < 0x20 || unit == 0x7F) {
      escape(unit);
    } else if (unit < 0x80) {
      line_.push_back(static_cast<char>(unit));
    } else if (unit < 0x800) {
      line_.push_back(static_cast<char>(0xC0 | (unit >> 6)));
      line_.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
    } else if (unit >= 0xD800 && unit < 0xE000) {
      const bool pair =
          unit < 0xDC00 && i + 1 < count && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000;
      if (!pair) {
        escape(unit);
        continue;
      }
      const uint32_t code = 0x10000 + ((unit - 0xD800) << 10) + (text[++i] - 0xDC00);
      line_.push_back(static_cast<char>(0xF0 | (code >> 18)));
      line_.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
      line_.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      line_.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      line_.push_back(static_cast<char>(0xE0 | (unit >> 12)));
      line_.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
      line_.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
    }
  }
  line_.push_back('"');
}

void Trace::Parent(const DriverSettings& settings, WindowHandle window) {
  Begin(settings);
  line_.append("parent ");
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, reinterpret_cast<uintptr_t>(window));
  line_.append(buffer, result.ptr);
  Finish();
}

void Trace::Caps(const DriverSettings& settings, int32_t index) {
  Begin(settings);
  line_.append("caps ");
  Number(index);
  Finish();
}

void Trace::Start(const DriverSettings& settings, const char* documentName,
                  const char* outputName) {
  Begin(settings);
  line_.append("start doc=");
  Name(documentName);
  line_.append(" output=");
  Name(outputName);
  Finish();
}

void Trace::FillMode(const DriverSettings& settings, int32_t mode) {
  Begin(settings);
  line_.append("fillmode ");
  Number(mode);
  Finish();
}

void Trace::Bracket(const DriverSettings& settings, int32_t open) {
  Begin(settings);
  line_.append(open != 0 ? "bracket 1" : "bracket 0");
  Finish();
}

void Trace::Pen(const DriverSettings& settings, const void* pen) {
  Begin(settings);
  line_.append("pen ");
  Colour(ReadUint32At(pen, kPenColourOffset));
  line_.push_back(' ');
  Number(ReadUint32At(pen, kPenWidthOffset));
  Finish();
}

void Trace::Brush(const DriverSettings& settings, const void* brush) {
  Begin(settings);
  line_.append("brush ");
  Colour(ReadUint32At(brush, kBrushColourOffset));
  Finish();
}

void Trace::Points(const DriverSettings& settings, const char* keyword, const DevicePoint* points,
                   int32_t count) {
  Begin(settings);
  line_.append(keyword);
  if (points != nullptr) {
    for (int32_t i = 0; i < count; ++i) {
      line_.push_back(' ');
      Number(points[i].x);
      line_.push_back(' ');
      Number(points[i].y);
    }
  }
  Finish();
}

void Trace::Word(const DriverSettings& settings, const char* keyword) {
  Begin(settings);
  line_.append(keyword);
  Finish();
}

void Trace::Text(const DriverSettings& settings, const void* font, int32_t x, int32_t y,
                 const char16_t* text, int32_t count) {
  Begin(settings);
  line_.append("text ");
  Number(x);
  line_.push_back(' ');
  Number(y);
  line_.push_back(' ');
  Number(ReadInt32At(font, kLogFontHeightOffset));
  line_.push_back(' ');
  Number(ReadInt32At(font, kLogFontWidthOffset));
  line_.push_back(' ');
  Number(ReadInt32At(font, kLogFontOrientationOffset));
  line_.push_back(' ');
  // The face as the driver reads it: up to its first zero, at most 31 bytes.
  const char* face = static_cast<const char*>(font) + kLogFontFaceNameOffset;
  const std::u16string faceUnits =
      AnsiToUnits(std::string_view(face, strnlen(face, kLogFontFaceNameBytes - 1)));
  Units(faceUnits.data(), faceUnits.size());
  line_.push_back(' ');
  Units(text, text != nullptr && count > 0 ? static_cast<size_t>(count) : 0);
  Finish();
}

}  // namespace tarvo
