// The entity section: an object stream in the archive form of the drawing
// format. A class record precedes the first object of each class, a class
// reference every later one; objects and classes share one running index.
#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>

#include "jww/Writer.h"

namespace tarvo::jww {
namespace {

// Turns a document's drawing lists into the bytes of the entity section in one forward pass.
// WriteSection puts the top-level list, then each block definition with a list of its own;
// WriteList follows drawOrder and hands each record to PutObject, which puts a class tag and then
// the body. The running index and tags_ last for the whole section, so a class first met in the
// top-level list is merely referenced inside a block. Each index step must match the one a reader
// makes at the same place, or later class references resolve to the wrong class.
enum ClassSlot : size_t {
  kSenClass,
  kEnkoClass,
  kTenClass,
  kMojiClass,
  kSolidClass,
  kSunpouClass,
  kBlockClass,
  kListClass,
  kClassSlots
};

// Indexed by ClassSlot, so both orders must agree; a swapped pair would announce records under a
// class with other fields.
constexpr std::string_view kClassNames[kClassSlots] = {
    "CDataSen",   "CDataEnko",   "CDataTen",   "CDataMoji",
    "CDataSolid", "CDataSunpou", "CDataBlock", "CDataList",
};

// Fields go out without tags or gaps, so their order here is the file layout; moving one line
// shifts everything a reader finds after it.
void PutAttributes(framework::File& file, const EntityAttributes& a) {
  Put(file, a.group);
  Put(file, a.lineType);
  Put(file, a.penColour);
  Put(file, a.penWidth);
  Put(file, a.layer);
  Put(file, a.layerGroup);
  Put(file, a.flags);
}

void PutBody(framework::File& file, const CDataSen& r) {
  PutAttributes(file, r.attributes);  // first in the file, although the record holds it last
  Put(file, r.startX);
  Put(file, r.startY);
  Put(file, r.endX);
  Put(file, r.endY);
}

void PutBody(framework::File& file, const CDataEnko& r) {
  PutAttributes(file, r.attributes);
  Put(file, r.centreX);
  Put(file, r.centreY);
  Put(file, r.radius);
  Put(file, r.startAngle);
  Put(file, r.arcAngle);
  Put(file, r.tiltAngle);
  Put(file, r.flatness);
  Put(file, r.fullCircle);
}

void PutBody(framework::File& file, const CDataTen& r) {
  PutAttributes(file, r.attributes);
  Put(file, r.x);
  Put(file, r.y);
  Put(file, r.temporary);
  // These three values exist for this line type alone. A reader can tell in time, because lineType
  // went out earlier with the attributes.
  if (r.attributes.lineType == kPointWithCode) {
    Put(file, r.code);
    Put(file, r.angle);
    Put(file, r.scale);
  }
}

void PutBody(framework::File& file, const CDataMoji& r) {
  PutAttributes(file, r.attributes);
  Put(file, r.startX);
  Put(file, r.startY);
  Put(file, r.endX);
  Put(file, r.endY);
  Put(file, r.textType);
  Put(file, r.width);
  Put(file, r.height);
  Put(file, r.spacing);
  Put(file, r.angle);
  PutCountedString(file, r.fontName);
  PutCountedString(file, r.text);
}

void PutBody(framework::File& file, const CDataSolid& r) {
  PutAttributes(file, r.attributes);
  Put(file, r.p1X);
  Put(file, r.p1Y);
  Put(file, r.p2X);
  Put(file, r.p2Y);
  Put(file, r.p3X);
  Put(file, r.p3Y);
  Put(file, r.p4X);
  Put(file, r.p4Y);
  // The colour is optional: penColour, already put with the attributes, tells a reader whether one
  // follows the fourth corner.
  if (r.attributes.penColour == kSolidOwnColour) Put(file, r.colour);
}

void PutBody(framework::File& file, const CDataBlock& r) {
  PutAttributes(file, r.attributes);
  Put(file, r.x);
  Put(file, r.y);
  Put(file, r.scaleX);
  Put(file, r.scaleY);
  Put(file, r.angle);
  Put(file, r.blockNumber);
}

class EntityStreamWriter {
 public:
  EntityStreamWriter(framework::File& file, uint32_t version) : file_(file), version_(version) {}

  void WriteSection(const JwwDocument& document) {
    WriteList(document.entities);
    if (document.blockDefinitions.empty()) {
      Put(file_, uint16_t{0});
      return;
    }
    PutCount(document.blockDefinitions.size());
    // The class record goes out once, ahead of the loop, and serves the first block; from the
    // second block on, the tag it stored is referenced.
    PutNewClass(kListClass);
    bool first = true;
    for (const CDataList& block : document.blockDefinitions) {
      if (!first) PutClassRef(*tags_[kListClass]);
      first = false;
      PutAttributes(file_, block.attributes);
      // The record holds a slot in blockNumbers, not the number itself; at() throws if the slot is
      // out of range.
      Put(file_, document.blockNumbers.at(block.numberSlot));
      Put(file_, block.referenced);
      Put(file_, block.timeStamp);
      PutCountedString(file_, block.name);
      WriteList(block.entities);
    }
  }

 private:
  // The nested lines, text and points are bare bodies: each has its own attributes but no class
  // tag, and none takes a running index. The jww:: prefix is needed because the member PutBody
  // overloads hide the free ones.
  void PutBody(const CDataSunpou& r) {
    PutAttributes(file_, r.attributes);
    jww::PutBody(file_, r.line);
    jww::PutBody(file_, r.text);
    if (version_ >= kExtendedTablesVersion) {
      Put(file_, r.sxfMode);
      jww::PutBody(file_, r.extensionLine1);
      jww::PutBody(file_, r.extensionLine2);
      jww::PutBody(file_, r.point1);
      jww::PutBody(file_, r.point2);
      jww::PutBody(file_, r.point3);
      jww::PutBody(file_, r.point4);
    }
  }
  template <class Record>
  void PutBody(const Record& r) {
    jww::PutBody(file_, r);
  }

  void WriteList(const EntitySet& set) {
    PutCount(set.drawOrder.size());
    // Index 0 is never given out: the top-level list takes 1 here, so a first line gets class
    // index 1 and object index 2, and a following arc gets class index 3.
    ++runningIndex_;  // the list object (or, in a block definition, the block) itself
    for (const DrawOrderEntry& entry : set.drawOrder) {
      // A negative index would become huge in this cast, so at() rejects it too.
      const size_t index = static_cast<size_t>(entry.index);
      switch (entry.kind) {
        case kLine:
          PutObject(kSenClass, set.lines.at(index));
          break;
        case kArc:
          PutObject(kEnkoClass, set.arcs.at(index));
          break;
        case kPoint:
          PutObject(kTenClass, set.points.at(index));
          break;
        case kText:
          PutObject(kMojiClass, set.texts.at(index));
          break;
        case kSolid:
          PutObject(kSolidClass, set.solids.at(index));
          break;
        case kDimension:
          PutObject(kSunpouClass, set.dimensions.at(index));
          break;
        case kBlockInsert:
          PutObject(kBlockClass, set.blockInserts.at(index));
          break;
        default:
          throw std::out_of_range("drawing-order entry of an unknown kind");
      }
    }
  }

  template <class Record>
  void PutObject(ClassSlot slot, const Record& record) {
    if (tags_[slot]) {
      PutClassRef(*tags_[slot]);
    } else {
      PutNewClass(slot);
    }
    PutBody(record);
    ++runningIndex_;
  }

  // The casts choose the width in the file. 65534 fits in two bytes; 65535 equals the escape
  // value, so it goes out as 0xFFFF and then four bytes.
  void PutCount(size_t count) {
    if (count < kShortCountLimit) {
      Put(file_, static_cast<uint16_t>(count));
    } else {
      Put(file_, static_cast<uint16_t>(0xFFFF));
      Put(file_, static_cast<uint32_t>(count));
    }
  }

  void PutNewClass(ClassSlot slot) {
    const std::string_view name = kClassNames[slot];
    Put(file_, kNewClassTag);
    Put(file_, static_cast<uint16_t>(version_));  // the class schema
    Put(file_, static_cast<uint16_t>(name.size()));
    PutBytes(file_, name.data(), name.size());
    // The class takes its index before the object that follows it, which PutObject counts after
    // the body.
    tags_[slot] = runningIndex_++;
  }

  // Tag 1 becomes 0x8001. Tag 0x7FFF would become 0xFFFF, the mark of a new class, so from there
  // on the long form is used: 0x7FFF, then 0x80007FFF.
  void PutClassRef(uint32_t tag) {
    if (tag < kBigObjectTag) {
      Put(file_, static_cast<uint16_t>(kClassTag | tag));
    } else {
      Put(file_, kBigObjectTag);
      Put(file_, kBigClassTag | tag);
    }
  }

  framework::File& file_;
  uint32_t version_;
  uint32_t runningIndex_ = 0;
  // Index of each class once its record is written; an empty entry means the next object of that
  // class must bring the record.
  std::array<std::optional<uint32_t>, kClassSlots> tags_{};
};

}  // namespace

// The header's version becomes the class schema and also decides whether dimensions carry their
// extended parts.
void WriteEntitySection(framework::File& file, const JwwDocument& document) {
  EntityStreamWriter(file, document.header.version).WriteSection(document);
}

}  // namespace tarvo::jww
