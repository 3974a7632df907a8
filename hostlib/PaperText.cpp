/*
 * Converts between the paper list's text and its records. PaperTextReader gathers bytes into one
 * line buffer across Feed calls, EndLine passes each finished line to ParsePaperLine, and Finish
 * must come last to take in an unterminated line and hand over the records. FormatPaperText writes
 * the same field order and escapes, so the two directions have to change together.
 */
#include "hostlib/PaperText.h"

#include <charconv>
#include <cstring>

namespace tarvo::hostlib {
namespace {

constexpr size_t kFieldCount = 8;
constexpr size_t kMaxNameBytes = sizeof(PaperSize::name) - 1;

std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

bool ParseInt32(std::string_view field, int32_t& value) {
  field = TrimSpaces(field);
  if (field.empty()) return false;
  const char* end = field.data() + field.size();
  auto [stop, error] = std::from_chars(field.data(), end, value);
  // The whole field must be used up: "12x" stops at the x and is refused, as is a value beyond 32
  // bits.
  return error == std::errc{} && stop == end;
}

void UnescapeName(std::string_view field, char (&name)[64]) {
  size_t length = 0;
  // The limit counts bytes stored, not bytes read, so an escape costs one of the 63. The last byte
  // of the array stays free for the terminator.
  for (size_t i = 0; i < field.size() && length < kMaxNameBytes; ++i) {
    char c = field[i];
    if (c == '\\' && i + 1 < field.size()) {
      switch (field[i + 1]) {
        case '\\':
          c = '\\';
          ++i;
          break;
        case 't':
          c = '\t';
          ++i;
          break;
        case 'n':
          c = '\n';
          ++i;
          break;
        case 'r':
          c = '\r';
          ++i;
          break;
        default:
          break;  // kept as written
      }
    }
    name[length++] = c;
  }
  name[length] = '\0';
}

bool IsComment(std::string_view line) {
  for (char c : line) {
    if (c == '#') return true;
    if (c != ' ' && c != '\t' && c != '\r') return false;
  }
  return true;  // blank
}

void AppendNumber(std::string& out, int32_t value) {
  char digits[16];
  auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  (void)error;  // 16 bytes always hold an int32
  out.append(digits, end);
}

}  // namespace

bool ParsePaperLine(std::string_view line, PaperSize& paper) {
  // Only one carriage return is dropped; a second would stay in the last number and make the line
  // fail.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.find('\0') != std::string_view::npos) return false;
  if (IsComment(line)) return false;

  std::string_view fields[kFieldCount];
  size_t count = 0;
  size_t start = 0;
  while (true) {
    size_t tab = line.find('\t', start);
    // Tested before the store, so that a ninth field cannot be written past the array.
    if (count == kFieldCount) return false;  // more fields than a paper has
    fields[count++] = line.substr(start, tab == std::string_view::npos ? tab : tab - start);
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  if (count != kFieldCount) return false;

  PaperSize parsed{};
  int32_t* numbers[] = {&parsed.code,   &parsed.width, &parsed.height, &parsed.top,
                        &parsed.bottom, &parsed.left,  &parsed.right};
  if (!ParseInt32(fields[0], *numbers[0])) return false;
  // The name sits at field 1, so every number after the code is one field further on: numbers[1],
  // the width, comes from fields[2].
  for (size_t i = 1; i < std::size(numbers); ++i) {
    if (!ParseInt32(fields[i + 1], *numbers[i])) return false;
  }
  UnescapeName(fields[1], parsed.name);
  // Assigned only once every field has parsed, so a refused line leaves the caller's record
  // untouched.
  paper = parsed;
  return true;
}

void PaperTextReader::Feed(const char* bytes, size_t size) {
  while (size > 0) {
    const void* found = std::memchr(bytes, '\n', size);
    size_t piece = found != nullptr ? static_cast<const char*>(found) - bytes : size;
    if (!lineTooLong) {
      // The buffer never exceeds kMaxLineBytes: 4096 bytes still fit, one more drops the line, and
      // the flag discards its remaining pieces up to the line feed.
      if (line.size() + piece > kMaxLineBytes) {
        lineTooLong = true;
        line.clear();
      } else {
        line.append(bytes, piece);
      }
    }
    // The line goes on in the next piece, so what was gathered stays in the buffer.
    if (found == nullptr) return;
    EndLine();
    bytes += piece + 1;
    size -= piece + 1;
  }
}

void PaperTextReader::EndLine() {
  // This view points into the line buffer, which therefore may be cleared only after parsing.
  std::string_view text = line;
  if (firstLine && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  firstLine = false;
  PaperSize paper;
  if (!lineTooLong && papers.size() < kMaxPapers && ParsePaperLine(text, paper)) {
    papers.push_back(paper);
  }
  line.clear();
  lineTooLong = false;
}

std::vector<PaperSize> PaperTextReader::Finish() {
  // An overlong last line has an empty buffer, so the flag is tested too; EndLine then resets it
  // for the next text.
  if (!line.empty() || lineTooLong) EndLine();
  line.clear();
  firstLine = true;
  // Moving out leaves the member empty, so the reader can start on another text.
  return std::move(papers);
}

std::vector<PaperSize> ParsePaperText(std::string_view text) {
  PaperTextReader reader;
  reader.Feed(text.data(), text.size());
  return reader.Finish();
}

std::string FormatPaperText(const PaperSize* papers, size_t count) {
  std::string out =
      "# Tarvo paper list, one paper a line, fields separated by tabs:\n"
      "# code, name, width, height, top, bottom, left, right\n"
      "# (lengths in tenths of a millimetre; in names \\\\ \\t \\n \\r stand for\n"
      "# backslash, tab, line feed and carriage return)\n";
  for (size_t i = 0; i < count; ++i) {
    const PaperSize& paper = papers[i];
    AppendNumber(out, paper.code);
    out += '\t';
    // Bounded, because a caller's name may fill all 64 bytes without a terminator.
    size_t length = strnlen(paper.name, kMaxNameBytes);
    for (size_t k = 0; k < length; ++k) {
      // A raw tab or line feed would split the field or the line when read back.
      switch (char c = paper.name[k]) {
        case '\\':
          out += "\\\\";
          break;
        case '\t':
          out += "\\t";
          break;
        case '\n':
          out += "\\n";
          break;
        case '\r':
          out += "\\r";
          break;
        default:
          out += c;
          break;
      }
    }
    for (int32_t value :
         {paper.width, paper.height, paper.top, paper.bottom, paper.left, paper.right}) {
      out += '\t';
      AppendNumber(out, value);
    }
    out += '\n';
  }
  return out;
}

}  // namespace tarvo::hostlib
