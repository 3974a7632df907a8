/*
 * Matches a path's extension against a caller's table of formats, and joins that table's
 * extensions into one phrase for messages.
 */
#include "tools/hostkit/InputFormats.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace tarvo::hostkit {
namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

const InputFormat* FindInputFormat(const std::vector<InputFormat>& formats,
                                   const std::string& path) {
  std::string extension = Lower(std::filesystem::path(path).extension().string());
  // The path's side alone is lowered, and the first match wins. The result points into the
  // caller's vector, so it lasts while that vector is unchanged.
  for (const InputFormat& format : formats)
    for (const std::string& known : format.extensions)
      if (known == extension) return &format;
  return nullptr;
}

std::string KnownExtensions(const std::vector<InputFormat>& formats) {
  std::vector<std::string> all;
  for (const InputFormat& format : formats)
    all.insert(all.end(), format.extensions.begin(), format.extensions.end());
  std::sort(all.begin(), all.end());
  std::string text;
  for (size_t i = 0; i < all.size(); ++i) {
    // Three entries read ".a, .b and .c"; a single one stands alone.
    if (i > 0) text += i + 1 == all.size() ? " and " : ", ";
    text += all[i];
  }
  return text;
}

}  // namespace tarvo::hostkit
