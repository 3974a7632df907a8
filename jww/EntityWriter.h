#pragma once
// The entity section: an object stream in the archive form of the drawing
// format. A class record precedes the first object of each class, a class
// reference every later one; objects and classes share one running index.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <type_traits>

#include "jww/ByteSink.h"
#include "jww/Document.h"
#include "jww/Put.h"
#include "jww/RecordFields.h"

namespace tarvo::jww {
namespace detail {

/// The writer's class tags: one per entity kind (its kind code less one),
/// then the block definitions'.
inline constexpr size_t kListClass = kEntityKinds;
inline constexpr size_t kClassSlots = kEntityKinds + 1;

template <ByteSink Sink>
class EntityStreamWriter {
 public:
  EntityStreamWriter(Sink& sink, uint32_t version) : sink_(sink), io_(sink), version_(version) {}

  void WriteSection(const JwwDocument& document) {
    WriteList(document.entities);
    if (document.blockDefinitions.empty()) {
      Put(sink_, uint16_t{0});
      return;
    }
    PutCount(document.blockDefinitions.size());
    PutNewClass(kListClass, kBlockDefinitionClass);
    bool first = true;
    for (const CDataList& block : document.blockDefinitions) {
      if (!first) PutClassRef(*tags_[kListClass]);
      first = false;
      VisitAttributes(io_, block.attributes);
      Put(sink_, document.blockNumbers.at(block.numberSlot));
      Put(sink_, block.referenced);
      Put(sink_, block.timeStamp);
      PutCountedString(sink_, block.name);
      WriteList(block.entities);
    }
  }

 private:
  void WriteList(const EntitySet& set) {
    PutCount(set.drawOrder.size());
    ++runningIndex_;  // the list object (or, in a block definition, the block) itself
    for (const DrawOrderEntry& entry : set.drawOrder) {
      const size_t index = static_cast<size_t>(entry.index);
      const bool known = VisitKind(entry.kind, [&]<class Record>(std::type_identity<Record>) {
        PutObject((set.*EntityClass<Record>::kList).at(index));
      });
      if (!known) throw std::out_of_range("drawing-order entry of an unknown kind");
    }
  }

  template <class Record>
  void PutObject(const Record& record) {
    const size_t slot = static_cast<size_t>(EntityClass<Record>::kKind - 1);
    if (tags_[slot]) {
      PutClassRef(*tags_[slot]);
    } else {
      PutNewClass(slot, EntityClass<Record>::kName);
    }
    VisitBody(io_, record, version_);
    ++runningIndex_;
  }

  void PutCount(size_t count) {
    if (count < kShortCountLimit) {
      Put(sink_, static_cast<uint16_t>(count));
    } else {
      Put(sink_, static_cast<uint16_t>(0xFFFF));
      Put(sink_, static_cast<uint32_t>(count));
    }
  }

  void PutNewClass(size_t slot, std::string_view name) {
    Put(sink_, kNewClassTag);
    Put(sink_, static_cast<uint16_t>(version_));  // the class schema
    Put(sink_, static_cast<uint16_t>(name.size()));
    PutBytes(sink_, name.data(), name.size());
    tags_[slot] = runningIndex_++;
  }

  void PutClassRef(uint32_t tag) {
    if (tag < kBigObjectTag) {
      Put(sink_, static_cast<uint16_t>(kClassTag | tag));
    } else {
      Put(sink_, kBigObjectTag);
      Put(sink_, kBigClassTag | tag);
    }
  }

  Sink& sink_;
  FieldPut<Sink> io_;
  uint32_t version_;
  uint32_t runningIndex_ = 0;
  std::array<std::optional<uint32_t>, kClassSlots> tags_{};
};

}  // namespace detail

/// The entity section: the document's entities in drawing order, then its
/// block definitions. Object and class numbering start afresh in every call.
/// A drawing-order entry or block number slot that names no record (a broken
/// document invariant) throws std::out_of_range instead of reading past a list.
template <ByteSink Sink>
void WriteEntitySection(Sink& sink, const JwwDocument& document) {
  detail::EntityStreamWriter<Sink>(sink, document.header.version).WriteSection(document);
}

}  // namespace tarvo::jww
