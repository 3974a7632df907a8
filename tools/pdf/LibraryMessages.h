#pragma once
// The PDF library's process-wide set-up and its messages. The library keeps
// one global parameter object and one error handler for the whole process;
// its messages are gathered by whichever document is working at the time,
// never printed. Internal to the PDF input.
#include <string>
#include <vector>

namespace tarvo::pdf {

/// What the library said while one document was working.
struct LibraryMessages {
  std::vector<std::string> lines;  // kept up to a limit, one line each
  int errors = 0;                  // messages saying the result will probably be wrong
};

/// Sets the library up once per process (before any document).
void StartLibrary();

/// Collects the library's messages into messages while alive (one thread).
class MessageScope {
 public:
  explicit MessageScope(LibraryMessages& messages);
  ~MessageScope();
  MessageScope(const MessageScope&) = delete;
  MessageScope& operator=(const MessageScope&) = delete;

 private:
  LibraryMessages* previous_;
};

}  // namespace tarvo::pdf
