/*
 * Keeps a failure's message with its line and bare file name, and formats them as two lines on
 * request.
 */
#include "triangle/Except.h"

#include <utility>

namespace tarvo::triangle {

namespace {

std::string FileName(const char* path) {
  // A null path becomes an empty name, because constructing std::string from null is undefined.
  std::string name = path ? path : "";
  const auto cut = name.find_last_of("/\\");
  if (cut != std::string::npos) name.erase(0, cut + 1);
  return name;
}

}  // namespace

Except::Except(std::string message, const char* file, int32_t line)
    : file_(FileName(file)), line_(line), message_(std::move(message)) {}

void Except::Report(std::FILE* stream) const {
  std::fprintf(stream, "FILE:%s - LINE:%d;\n", file_.c_str(), static_cast<int>(line_));
  std::fprintf(stream, "    %s: %s\n", Name(), message_.c_str());
}

}  // namespace tarvo::triangle
