/*
 * Answers the driver's user interface calls on a pair of C streams. A message is printed and
 * acknowledged at once, without waiting for a key. A save request is reduced to a bare file name,
 * joined to the configured folder, and then either taken as it is or offered to the person at the
 * terminal.
 */
#include "tools/hostkit/TerminalUi.h"

#include <unistd.h>

#include <filesystem>

namespace tarvo::hostkit {

TerminalUi::TerminalUi(std::string folder, bool interactive, std::FILE* in, std::FILE* out)
    : folder_(std::move(folder)), interactive_(interactive), in_(in), out_(out) {}

bool TerminalUi::TerminalAttached() { return isatty(STDIN_FILENO) && isatty(STDERR_FILENO); }

int TerminalUi::MessageBox(WindowHandle, const std::string& text, const std::string& caption) {
  std::fprintf(out_, "%s%s%s\n", caption.c_str(), caption.empty() ? "" : ": ", text.c_str());
  std::fflush(out_);
  return platform::kMessageBoxOk;
}

bool TerminalUi::SaveFileName(const platform::SaveFileRequest& request, std::string& path) {
  // Only the name is the document's; the folder is the host's choice, so a
  // document name cannot place the file elsewhere.
  std::filesystem::path proposed = std::filesystem::path(request.proposedName).filename();
  // An empty name, or one that ends in a separator, has no file name part; the request then counts
  // as cancelled.
  if (proposed.empty()) return false;
  if (!folder_.empty()) proposed = std::filesystem::path(folder_) / proposed;
  if (!interactive_) {
    path = proposed.string();
    return true;
  }
  std::fprintf(out_, "Save the drawing as [%s]: ", proposed.string().c_str());
  std::fflush(out_);
  std::string answer;
  int c;
  while ((c = std::fgetc(in_)) != EOF && c != '\n') answer.push_back(static_cast<char>(c));
  // Text typed before the end of input still counts as an answer.
  if (c == EOF && answer.empty()) {
    std::fprintf(out_, "\n");
    return false;  // end of input: cancelled
  }
  while (!answer.empty() && (answer.back() == '\r' || answer.back() == ' ')) answer.pop_back();
  size_t first = answer.find_first_not_of(' ');
  answer = first == std::string::npos ? "" : answer.substr(first);
  // A typed path is used as it stands, not placed under the folder. An answer of spaces alone has
  // been trimmed to nothing and takes the proposal.
  path = answer.empty() ? proposed.string() : answer;
  return true;
}

}  // namespace tarvo::hostkit
