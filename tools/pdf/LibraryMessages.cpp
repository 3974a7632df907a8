/*
 * Routes the PDF library's error callback to the LibraryMessages object installed by the innermost
 * MessageScope on the calling thread.
 */
#include "tools/pdf/LibraryMessages.h"

#include <Error.h>
#include <GlobalParams.h>

#include <mutex>

namespace tarvo::pdf {
namespace {

constexpr size_t kMaxLines = 100;

thread_local LibraryMessages* current = nullptr;

void Collect(ErrorCategory category, Goffset position, const char* message) {
  if (current == nullptr) return;  // outside any document: nobody asked
  // Counted before the line limit is tested, so errors keeps rising after lines is full.
  if (category == errSyntaxError || category == errInternal) ++current->errors;
  if (current->lines.size() >= kMaxLines) return;
  std::string line = message != nullptr ? message : "";
  if (position >= 0) line += " (at byte " + std::to_string(position) + ")";
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  current->lines.push_back(line);
}

}  // namespace

void StartLibrary() {
  static std::once_flag once;
  std::call_once(once, [] {
    // The handler first: the library's own default writes to stderr.
    setErrorCallback(Collect);
    if (!globalParams) globalParams = std::make_unique<GlobalParams>();
  });
}

// Scopes may nest: each restores the target it found, so they must end in reverse order of
// creation.
MessageScope::MessageScope(LibraryMessages& messages) : previous_(current) { current = &messages; }

MessageScope::~MessageScope() { current = previous_; }

}  // namespace tarvo::pdf
