#include "driver/CodePageDecoding.h"

#include <cstdint>
#include <map>
#include <memory>

#include "platform/CodePage.h"

namespace tarvo {
namespace {

/// Every BMP character's bytes in one code page, inverted: the first
/// character converting to a byte sequence stands for it.
class InverseCodePage {
 public:
  explicit InverseCodePage(std::string name) : name_(std::move(name)) {
    char16_t unit[2] = {0, 0};
    std::string bytes;
    for (uint32_t code = 1; code < 0x10000; ++code) {
      if (code >= 0xD800 && code < 0xE000) continue;  // halves of pairs
      unit[0] = static_cast<char16_t>(code);
      if (!platform::WideToAnsi(unit, bytes) || bytes.empty()) continue;
      if (bytes == "?" && code != u'?') continue;  // not in the code page
      if (bytes.size() > longest_) longest_ = bytes.size();
      units_.emplace(bytes, unit[0]);
    }
  }
  const std::string& name() const { return name_; }

  std::u16string Decode(std::string_view bytes) const {
    std::u16string out;
    size_t i = 0;
    while (i < bytes.size()) {
      // Code pages are prefix-free: the shortest sequence that matches is the character.
      size_t length = 1;
      auto found = units_.end();
      for (; length <= longest_ && i + length <= bytes.size(); ++length) {
        found = units_.find(std::string(bytes.substr(i, length)));
        if (found != units_.end()) break;
      }
      if (found == units_.end()) {
        out.push_back(u'?');
        ++i;
      } else {
        out.push_back(found->second);
        i += length;
      }
    }
    return out;
  }

 private:
  std::string name_;
  std::map<std::string, char16_t> units_;
  size_t longest_ = 1;
};

}  // namespace

std::u16string AnsiToUnits(std::string_view bytes) {
  bool ascii = true;
  for (char c : bytes) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) return std::u16string(bytes.begin(), bytes.end());
  // One table, rebuilt when the code page changes (tests switch it).
  static std::unique_ptr<InverseCodePage> table;
  const std::string name = platform::AnsiCodePageName();
  if (table == nullptr || table->name() != name) table = std::make_unique<InverseCodePage>(name);
  return table->Decode(bytes);
}

}  // namespace tarvo
