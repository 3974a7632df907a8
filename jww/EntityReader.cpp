// The entity section: the archive object stream of entity lists and block
// definitions. Classes are learnt from their class records and found again
// through class references; both share the running index with the objects.
#include <cstdint>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "jww/ReaderSections.h"
#include "jww/RecordFields.h"

namespace tarvo::jww::detail {
namespace {

/// A name from the file as it may stand in a one-line message: printable
/// ASCII as it is, every other byte as \xHH, at most 40 bytes of it.
std::string Printable(const std::string& name) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (size_t i = 0; i < name.size() && i < 40; ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (c >= 0x20 && c < 0x7F && c != '\\' && c != '"') {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  if (name.size() > 40) out += "...";
  return out;
}

/// What a class record named: an entity kind's code, or this (no kind) for
/// the block definitions.
constexpr int32_t kBlockDefinitionKind = 0;

// The smallest object in a list: a class reference and the attributes.
constexpr size_t kSmallestObjectBytes = 2 + kAttributesBytes;

class EntityStreamReader {
 public:
  EntityStreamReader(ByteCursor& in, uint32_t version) : in_(in), io_(in), version_(version) {}

  void ReadSection(JwwDocument& document) {
    ReadList(document.entities);
    const size_t countAt = in_.Offset();
    const uint32_t definitions = ReadCount("the block definition count");
    if (definitions > in_.Remaining() / kSmallestObjectBytes)
      in_.Fail(countAt, std::to_string(definitions) + " block definitions cannot fit in the " +
                            std::to_string(in_.Remaining()) + " bytes that follow");
    document.blockDefinitions.reserve(definitions);
    for (uint32_t k = 0; k < definitions; ++k) {
      const size_t at = in_.Offset();
      if (ReadClassTag() != kBlockDefinitionKind)
        in_.Fail(at, "a block definition is not of class CDataList");
      CDataList block;
      VisitAttributes(io_, block.attributes);
      const uint32_t number = in_.Get<uint32_t>("a block definition's number");
      in_.Get(block.referenced, "a block definition");
      in_.Get(block.timeStamp, "a block definition");
      block.name = in_.CountedString("a block definition's name");
      block.numberSlot = static_cast<uint32_t>(document.blockNumbers.size());
      document.blockNumbers.push_back(number);
      ReadList(block.entities);
      document.blockDefinitions.push_back(std::move(block));
    }
    if (!in_.AtEnd())
      in_.Fail(in_.Offset(),
               std::to_string(in_.Remaining()) + " unexpected bytes after the block definitions");
  }

 private:
  uint32_t ReadCount(std::string_view what) {
    uint32_t count = in_.Get<uint16_t>(what);
    if (count == kShortCountLimit) count = in_.Get<uint32_t>(what);
    return count;
  }

  void ReadList(EntitySet& set) {
    const size_t countAt = in_.Offset();
    const uint32_t count = ReadCount("an entity count");
    if (count > in_.Remaining() / kSmallestObjectBytes)
      in_.Fail(countAt, "entity count " + std::to_string(count) + " cannot fit in the " +
                            std::to_string(in_.Remaining()) + " bytes that follow");
    ++runningIndex_;  // the list (or its block definition)
    set.drawOrder.reserve(set.drawOrder.size() + count);
    for (uint32_t k = 0; k < count; ++k) {
      const size_t at = in_.Offset();
      const int32_t kind = ReadClassTag();
      if (!VisitKind(kind, [&]<class Record>(std::type_identity<Record>) { ReadInto<Record>(set); }))
        in_.Fail(at, "a block definition inside an entity list");
      ++runningIndex_;
    }
  }

  template <class Record>
  void ReadInto(EntitySet& set) {
    Record record;
    VisitBody(io_, record, version_);
    set.Append(record);
  }

  /// A class record (learnt now) or a class reference (learnt before): the
  /// kind it names, or kBlockDefinitionKind.
  int32_t ReadClassTag() {
    const size_t at = in_.Offset();
    const uint16_t tag = in_.Get<uint16_t>("an object tag");
    if (tag == kNewClassTag) {
      in_.Get<uint16_t>("a class schema");
      const uint16_t length = in_.Get<uint16_t>("a class name length");
      const std::string name = in_.Bytes(length, "a class name");
      const int32_t kind = KindOfClass(name);  // no kind for CDataList either
      if (kind == kBlockDefinitionKind && name != kBlockDefinitionClass) {
        in_.Fail(at, "unknown class \"" + Printable(name) + "\"");
      }
      classes_[runningIndex_++] = kind;
      return kind;
    }
    uint32_t index;
    if (tag == kBigObjectTag) {
      const uint32_t big = in_.Get<uint32_t>("a long object tag");
      if ((big & kBigClassTag) == 0)
        in_.Fail(at, "reference to object " + std::to_string(big) +
                         ": object references are not part of an entity list");
      index = big & ~kBigClassTag;
    } else if ((tag & kClassTag) != 0) {
      index = tag & ~kClassTag;
    } else if (tag == 0) {
      in_.Fail(at, "null object in an entity list");
    } else {
      in_.Fail(at, "reference to object " + std::to_string(tag) +
                       ": object references are not part of an entity list");
    }
    auto found = classes_.find(index);
    if (found == classes_.end())
      in_.Fail(at, "reference to class index " + std::to_string(index) +
                       ", which no class record received");
    return found->second;
  }

  ByteCursor& in_;
  FieldGet io_;
  uint32_t version_;
  uint32_t runningIndex_ = 0;
  std::unordered_map<uint32_t, int32_t> classes_;
};

}  // namespace

void ReadEntitySection(ByteCursor& in, uint32_t version, JwwDocument& document) {
  EntityStreamReader(in, version).ReadSection(document);
}

}  // namespace tarvo::jww::detail
