#pragma once
// The words of the plot-script syntax, in one table that the reader and the
// writer share: a call's keyword begins each line, and the `settings` and
// `start` calls name their fields.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tarvo::plotscript {

/// The calls one line can make, in the order of the syntax's summary.
enum class Call : uint8_t {
  kSettings,
  kParent,
  kCaps,
  kStart,
  kFillMode,
  kBracket,
  kPen,
  kBrush,
  kPolyline,
  kPolygon,
  kCurve,
  kBeginPath,
  kEndPath,
  kFillPath,
  kText,
  kEnd,
};

/// Each call's keyword, indexed by the call.
inline constexpr std::array<std::string_view, 16> kCallKeywords = {
    "settings", "parent",   "caps",      "start",   "fillmode", "bracket",
    "pen",      "brush",    "polyline",  "polygon", "curve",    "beginpath",
    "endpath",  "fillpath", "text",      "end",
};
static_assert(kCallKeywords.size() == size_t(Call::kEnd) + 1, "one keyword per call");

constexpr std::string_view KeywordOf(Call call) { return kCallKeywords[size_t(call)]; }

/// The call that a keyword names (keywords are lower case, matched exactly).
constexpr std::optional<Call> CallNamed(std::string_view keyword) {
  for (size_t i = 0; i < kCallKeywords.size(); ++i)
    if (kCallKeywords[i] == keyword) return static_cast<Call>(i);
  return std::nullopt;
}

// The fields of `settings paper=N orientation=N resolution=N`.
inline constexpr std::string_view kPaperKey = "paper";
inline constexpr std::string_view kOrientationKey = "orientation";
inline constexpr std::string_view kResolutionKey = "resolution";

// The fields of `start doc="..." output="..."`.
inline constexpr std::string_view kDocumentKey = "doc";
inline constexpr std::string_view kOutputKey = "output";

}  // namespace tarvo::plotscript
