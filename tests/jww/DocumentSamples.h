/*
 * Builds one repeatable document out of seeds, for tests that need a record of each kind.
 * Attributes turns a seed into attribute values, Dimension and FillEveryKind give neighbouring
 * seeds to their records, and EveryKindDocument fills the main entity set and one block definition
 * that way. Fields the writer leaves out for a given line type or pen stay zero, so that a written
 * and decoded copy can be equal.
 */
#pragma once
// A document that holds every record kind, both body forms of points and
// solids, long strings and block definitions built by hand.
#include <string>

#include "jww/Document.h"

namespace tarvo::jww::testing {

// Different moduli keep the fields apart: seed 60 gives 4, 12, 0 and 180 for the last four.
inline EntityAttributes Attributes(uint32_t seed, uint8_t lineType = 1, uint16_t pen = 2) {
  return EntityAttributes{0x01000000u + seed,
                          lineType,
                          pen,
                          static_cast<uint16_t>(seed % 7),
                          static_cast<uint16_t>(seed % 16),
                          static_cast<uint16_t>(seed % 5),
                          static_cast<uint16_t>(seed * 3)};
}

// The parts take the seeds after the owner's, so mixed-up attributes show. The second and fourth
// points have line type 100 and so carry code, angle and scale.
inline CDataSunpou Dimension(uint32_t seed) {
  CDataSunpou d;
  d.attributes = Attributes(seed);
  d.line = CDataSen(Attributes(seed + 1), 1, 2, 3, 4);
  d.text = CDataMoji(Attributes(seed + 2), 5, 6, 7, 8, 2, 2.5, 2.5, 0.5, 90, "MS Gothic", "1200");
  d.sxfMode = 0x0102;
  d.extensionLine1 = CDataSen(Attributes(seed + 3), -1, -2, -3, -4);
  d.extensionLine2 = CDataSen(Attributes(seed + 4), 9, 8, 7, 6);
  d.point1 = CDataTen(Attributes(seed + 5), 1, 1, 0, 0, 0, 0);
  d.point2 = CDataTen(Attributes(seed + 6, 100), 2, 2, 1, 42, 30, 1.5);
  d.point3 = CDataTen(Attributes(seed + 7), 3, 3, 1, 0, 0, 0);
  d.point4 = CDataTen(Attributes(seed + 8, 100), 4, 4, 0, 7, -45, 2);
  return d;
}

/// Fills set with one record of every kind, several of them twice.
inline void FillEveryKind(EntitySet& set, uint32_t seed) {
  // Negative zero and extreme exponents survive only if the doubles are kept bit for bit.
  set.Append(CDataSen(Attributes(seed), 0.5, -0.0, 1e300, -1e-300));
  set.Append(CDataEnko(Attributes(seed + 1), 10, 20, 5, 30, 120, 15, 0.5, 0));
  set.Append(CDataMoji(Attributes(seed + 2), 1, 2, 3, 4, 7, 3.5, 4, 0.25, 33, "",
                       "\x82\xa0\x82\xa2 CP932 text"));
  set.Append(CDataTen(Attributes(seed + 3), 7, 8, 1, 0, 0, 0));
  set.Append(CDataTen(Attributes(seed + 4, 100), 9, 10, 0, 12, 45, 2.5));
  // Pen 10 stores its own colour; the next solid's pen doesn't, so its colour is 0.
  set.Append(CDataSolid(Attributes(seed + 5, 1, 10), 0, 0, 1, 0, 1, 1, 0, 1, 0x00ABCDEF));
  set.Append(CDataSolid(Attributes(seed + 6, 1, 105), 0, 0, 2, 0, 2, 2, 2, 2, 0));
  set.Append(Dimension(seed + 7));
  set.Append(CDataBlock(Attributes(seed + 8), 100, 200, 2, 3, 45, 7));
  set.Append(CDataSen(Attributes(seed + 9), 4, 3, 2, 1));
  // Both strings are too long for a one-byte length, and 70000 is too long for 16 bits as well.
  // Keep this text last: a caller shortens it through texts.back().
  set.Append(CDataMoji(Attributes(seed + 10), 0, 0, 0, 0, 1, 1, 1, 0, 0, std::string(300, 'f'),
                       std::string(70000, 'x')));
}

inline JwwDocument EveryKindDocument() {
  JwwDocument document;
  document.header.memo = "memo";
  document.header.layerName[3][4] = "walls";
  // 255 is the shortest length that needs the longer prefix.
  document.header.groupName[15] = std::string(255, 'g');
  document.header.extendedColourName[256] = "last";
  FillEveryKind(document.entities, 1);
  // Block definitions: numbers held in definition order, so a decoded copy is identical.
  document.blockNumbers = {7, 9};
  CDataList door;
  door.attributes = Attributes(50);
  // An index into blockNumbers, so this block has number 7, the one FillEveryKind's block insert
  // names.
  door.numberSlot = 0;
  door.referenced = 1;
  door.timeStamp = 0x5F5E100;
  door.name = "door";
  FillEveryKind(door.entities, 60);
  CDataList empty;
  empty.numberSlot = 1;
  empty.name = "";
  document.blockDefinitions = {door, empty};
  return document;
}

}  // namespace tarvo::jww::testing
