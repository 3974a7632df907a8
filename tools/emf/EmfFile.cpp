/*
 * Walks a metafile from its header to its end-of-file record and builds the list of offsets, types
 * and sizes that the replay follows. Each record must pass the bounds and type tests, then the
 * layout check, then libuemf's own checks, before it is listed. The header has to come first
 * because its handle count feeds the later layout checks. A failure throws out of the constructor,
 * so a finished EmfFile holds only records that passed. Bytes after the end-of-file record are not
 * looked at.
 */
#include "tools/emf/EmfFile.h"

#include <uemf.h>
#include <uemf_endian.h>
#include <uemf_safe.h>

#include <string>
#include <vector>

#include "tools/emf/Bytes.h"
#include "tools/emf/RecordChecks.h"
#include "tools/hostkit/InputFile.h"

namespace tarvo::emf {
namespace {

constexpr uint32_t kEmfPlusSignature = 0x2B464D45;  // "EMF+"
// Eight bytes of type and size, then the four-byte data length that IsEmfPlusComment reads at
// offset 8.
constexpr uint64_t kCommentDataOffset = 12;

bool IsEmfPlusComment(const char* record, uint32_t size) {
  // The size test comes first, so that a short comment is not read past its end.
  return size >= kCommentDataOffset + 4 && U32At(record, 8) >= 4 &&
         U32At(record, kCommentDataOffset) == kEmfPlusSignature;
}

// Records that draw (or end in drawing): an EMF+ file whose GDI part has none
// of these carries its picture only in EMF+ records.
bool Draws(uint32_t type) {
  switch (type) {
    case U_EMR_HEADER:
    case U_EMR_EOF:
    case U_EMR_COMMENT:
      return false;
    default:
      // The ranges depend on the format numbering related records next to each other. Some types
      // counted here, such as U_EMR_BITBLT, have no player in EmfReplay, but a file with one is
      // still not treated as EMF+ only.
      return (type >= U_EMR_POLYBEZIER && type <= U_EMR_POLYPOLYGON) ||
             (type >= U_EMR_ANGLEARC && type <= U_EMR_PIE) || type == U_EMR_LINETO ||
             type == U_EMR_ARCTO || type == U_EMR_POLYDRAW ||
             (type >= U_EMR_FILLPATH && type <= U_EMR_STROKEPATH) ||
             (type >= U_EMR_FILLRGN && type <= U_EMR_PAINTRGN) ||
             (type >= U_EMR_BITBLT && type <= U_EMR_STRETCHDIBITS) ||
             (type >= U_EMR_EXTTEXTOUTA && type <= U_EMR_POLYDRAW16) ||
             type == U_EMR_POLYTEXTOUTA || type == U_EMR_POLYTEXTOUTW ||
             type == U_EMR_SMALLTEXTOUT || type == U_EMR_ALPHABLEND ||
             type == U_EMR_TRANSPARENTBLT || type == U_EMR_GRADIENTFILL;
  }
}

}  // namespace

std::string RecordTypeName(uint32_t type) {
  // The range test also covers callers that pass a type before it has been validated, as the
  // constructor's error path does.
  if (type < U_EMR_MIN || type > U_EMR_MAX) return "EMR_UNKNOWN";
  // libuemf names the types "U_EMR_POLYLINE16"; the format says EMR_POLYLINE16.
  std::string name = U_emr_names(type) ? U_emr_names(type) : "EMR_UNKNOWN";
  return name.rfind("U_", 0) == 0 ? name.substr(2) : name;
}

EmfFile::EmfFile(std::string name, std::vector<char> bytes)
    : name_(std::move(name)), bytes_(std::move(bytes)) {
  // Record offsets are 32-bit in the format; a larger file cannot be sound.
  if (bytes_.size() > UINT32_MAX) throw EmfError(name_ + ": file larger than 4 GiB");
  const char* begin = bytes_.data();
  const char* limit = begin + bytes_.size();
  uint64_t offset = 0;
  bool sawEof = false;
  bool draws = false;
  for (uint32_t index = 1; offset < bytes_.size(); ++index) {
    const char* record = begin + offset;
    // Throws, so the code after a failed test never runs. It captures offset and index by
    // reference and reports the record being checked.
    auto fail = [&](uint32_t type, const std::string& reason) {
      throw EmfError(name_ + ": record " + std::to_string(index) + " (" + RecordTypeName(type) +
                     ") at offset " + std::to_string(offset) + ": " + reason);
    };
    if (index == 1 && (bytes_.size() < 8 || U32At(record, 0) != U_EMR_HEADER))
      throw EmfError(name_ + ": not an EMF file (no header record)");
    // With 4 to 7 bytes left the type can still be read for the message; with fewer, type 0 is
    // reported as EMR_UNKNOWN.
    if (bytes_.size() - offset < 8)
      fail(bytes_.size() - offset >= 4 ? U32At(record, 0) : 0,
           "record extends past the end of the file");
    uint32_t type = U32At(record, 0);
    uint32_t size = U32At(record, 4);
    if (size > bytes_.size() - offset) fail(type, "record extends past the end of the file");
    if (type < U_EMR_MIN || type > U_EMR_MAX)
      fail(type, "unknown record type " + std::to_string(type));
    // Ensures progress: a size of 0 would keep the loop on the same record for ever.
    if (size < 8) fail(type, "record size " + std::to_string(size) + " is below 8 bytes");
    if (index == 1) {
      std::string reason = CheckHeaderLayout(record, size);
      if (!reason.empty()) fail(type, reason);
      header_.frameLeft = I32At(record, 24);
      header_.frameTop = I32At(record, 28);
      header_.frameRight = I32At(record, 32);
      header_.frameBottom = I32At(record, 36);
      header_.handleCount = U16At(record, 56);
      header_.deviceWidth = I32At(record, 72);
      header_.deviceHeight = I32At(record, 76);
      // The millimetre fields serve as the fallback: 320 mm becomes 320000 micrometres.
      header_.deviceWidthUm = I32At(record, 80) * 1000.0;
      header_.deviceHeightUm = I32At(record, 84) * 1000.0;
      // The micrometre extension is present when the header is long enough
      // and neither the description nor the pixel format starts inside it.
      bool descOutside = U32At(record, 60) == 0 || U32At(record, 64) >= 108;
      // The order matters: the size test guards the reads at 88 and 92, and a description that
      // starts inside the extension already rules it out below.
      bool pixelsOutside =
          !descOutside || size < 100 || U32At(record, 88) == 0 || U32At(record, 92) >= 108;
      if (size >= 108 && descOutside && pixelsOutside && I32At(record, 100) > 0 &&
          I32At(record, 104) > 0) {
        header_.deviceWidthUm = I32At(record, 100);
        header_.deviceHeightUm = I32At(record, 104);
      }
    } else if (type == U_EMR_HEADER) {
      fail(type, "a second header record");
    }
    // For the header record too, handleCount has been filled in by now.
    std::string reason = CheckRecordLayout(record, type, size, header_.handleCount);
    if (!reason.empty()) fail(type, reason);
    // torev 1: the file's byte order is the machine's (little-endian), so
    // the check reads the fields as they are.
    if (!U_emf_record_sizeok(record, limit, &size, &type, 1))
      fail(type, "record size " + std::to_string(size) + " is too small for its type");
    if (!U_emf_record_safe(record)) fail(type, "record fields do not fit in its size");
    if (type == U_EMR_COMMENT && IsEmfPlusComment(record, size)) hasEmfPlus_ = true;
    draws = draws || Draws(type);
    // The cast loses nothing, since files above UINT32_MAX bytes were refused at the start.
    records_.push_back({static_cast<uint32_t>(offset), type, size});
    offset += size;
    if (type == U_EMR_EOF) {
      sawEof = true;
      break;
    }
  }
  // Only a zero-length file gets here with no records, because the loop body never ran.
  if (records_.empty()) throw EmfError(name_ + ": not an EMF file (empty)");
  if (!sawEof) throw EmfError(name_ + ": file ends without an end-of-file record (truncated?)");
  // A file that mixes both kinds is accepted and its GDI records are played.
  if (hasEmfPlus_ && !draws)
    throw EmfError(name_ +
                   ": the drawing is in EMF+ records only, which are not played; "
                   "export it as plain EMF (GDI records)");
}

EmfFile ReadEmfFile(const std::string& path) {
  std::vector<char> bytes;
  std::string error;
  if (!hostkit::ReadInputFile(path, bytes, error)) throw EmfError(error);
  return EmfFile(path, std::move(bytes));
}

}  // namespace tarvo::emf
