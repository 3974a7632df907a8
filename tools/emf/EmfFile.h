#pragma once
// An EMF file read into memory and checked record by record before anything
// is played, so that a hostile or damaged file produces no output at all.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarvo::emf {

/// A file that cannot be played. what() is the whole one-line message:
/// "FILE: record N (TYPE) at offset O: reason" or "FILE: reason".
class EmfError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// One record: where it starts in the file, its type and size in bytes.
struct EmfRecord {
  uint32_t offset;
  uint32_t type;
  uint32_t size;
};

/// The header values the replay needs.
struct EmfHeader {
  int32_t frameLeft = 0, frameTop = 0, frameRight = 0, frameBottom = 0;  // 0.01 mm
  int32_t deviceWidth = 0, deviceHeight = 0;                             // reference pixels
  /// Reference device size in micrometres (from the millimetre fields when
  /// the header does not carry the micrometre extension).
  double deviceWidthUm = 0, deviceHeightUm = 0;
  uint32_t handleCount = 0;
};

class EmfFile {
 public:
  /// Checks every record of the bytes; throws EmfError naming the first bad one.
  /// name is used in messages only.
  EmfFile(std::string name, std::vector<char> bytes);

  const std::string& Name() const { return name_; }
  const EmfHeader& Header() const { return header_; }
  /// The records from the header to the end-of-file record, both included.
  const std::vector<EmfRecord>& Records() const { return records_; }
  /// The record's bytes; at least record.size bytes are readable.
  const char* Data(const EmfRecord& record) const { return bytes_.data() + record.offset; }
  /// True when the file carries EMF+ comment records (they are not played).
  bool HasEmfPlus() const { return hasEmfPlus_; }

 private:
  std::string name_;
  std::vector<char> bytes_;
  std::vector<EmfRecord> records_;
  EmfHeader header_;
  bool hasEmfPlus_ = false;
};

/// Reads and checks the file at path (its name in messages is the path).
EmfFile ReadEmfFile(const std::string& path);

/// The record type's name ("EMR_POLYLINE16"), or "EMR_UNKNOWN" for a type
/// outside the format.
std::string RecordTypeName(uint32_t type);

}  // namespace tarvo::emf
