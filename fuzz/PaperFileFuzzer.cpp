// Any bytes as the paper file. Counting and filling through the host library
// agree and never write past the counted records; every record is well formed
// (name terminated, zero after the terminator); the list equals what the text
// parser reads from the same bytes, whole or fed in pieces of any size;
// written back through the host library and read again it is the same list,
// record for record.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "host/HostLibrary.h"
#include "hostlib/PaperText.h"

namespace {

using namespace tarvo;

struct PaperFile {
  PaperFile() {
    const std::string home = fuzz::ScratchFolder() + "/home";
    std::filesystem::create_directories(home + "/paper");
    native = home + "/paper/TarvoPaper.per";
    host = home + "\\paper\\TarvoPaper.per";
  }
  std::string native;
  std::string host;
};

bool Same(const std::vector<PaperSize>& a, const std::vector<PaperSize>& b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(PaperSize)) == 0);
}

std::vector<PaperSize> ReadList(const std::string& host) {
  const int count = HT_DefaultDeviceCapabilities(kCapabilityPapers, nullptr, nullptr, host.c_str());
  TARVO_FUZZ_CHECK(count >= 0);
  std::vector<PaperSize> buffer(static_cast<size_t>(count) + 1);
  PaperSize sentinel;
  std::memset(&sentinel, 0xA5, sizeof sentinel);
  buffer.back() = sentinel;
  const int filled =
      HT_DefaultDeviceCapabilities(kCapabilityPapers, buffer.data(), nullptr, host.c_str());
  TARVO_FUZZ_CHECK(filled == count);
  TARVO_FUZZ_CHECK(std::memcmp(&buffer.back(), &sentinel, sizeof sentinel) == 0);
  buffer.pop_back();
  return buffer;
}

void CheckWellFormed(const PaperSize& paper) {
  const void* terminator = std::memchr(paper.name, 0, sizeof paper.name);
  TARVO_FUZZ_CHECK(terminator != nullptr);
  const char* rest = static_cast<const char*>(terminator);
  for (; rest < paper.name + sizeof paper.name; ++rest) TARVO_FUZZ_CHECK(*rest == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const PaperFile file;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  fuzz::WriteWholeFile(file.native, text);

  const std::vector<PaperSize> list = ReadList(file.host);
  for (const PaperSize& paper : list) CheckWellFormed(paper);
  TARVO_FUZZ_CHECK(Same(list, hostlib::ParsePaperText(text)));

  // Piece sizes from the text itself, so that line ends fall on every kind of boundary.
  hostlib::PaperTextReader reader;
  for (size_t at = 0; at < size;) {
    size_t piece = 1 + (data[at] * 7u + at) % 23;
    if (piece > size - at) piece = size - at;
    reader.Feed(text.data() + at, piece);
    at += piece;
  }
  TARVO_FUZZ_CHECK(Same(list, reader.Finish()));

  TARVO_FUZZ_CHECK(
      HT_WritePaperFile(file.host.c_str(), list.data(), static_cast<int>(list.size())) == 1);
  TARVO_FUZZ_CHECK(Same(ReadList(file.host), list));
  TARVO_FUZZ_CHECK(
      Same(hostlib::ParsePaperText(hostlib::FormatPaperText(list.data(), list.size())), list));
  return 0;
}
