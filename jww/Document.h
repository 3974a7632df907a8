#pragma once
// The in-memory drawing that one plotted document becomes.
#include <cstdint>
#include <string>
#include <vector>

#include "jww/Header.h"
#include "jww/Records.h"

namespace tarvo::jww {

struct JwwDocument {
  std::string name;  // always empty; never written
  JwwHeader header;  // the defaults; never changed
  EntitySet entities;
  std::vector<CDataList> blockDefinitions;
  std::vector<uint32_t> blockNumbers;

  /// Append entity: the record at the end of its kind's list and of drawOrder.
  template <class Record>
  void Append(const Record& record) {
    entities.Append(record);
  }

  /// Room for `more` entities of the kind, appended next.
  template <class Record>
  void Reserve(size_t more) {
    entities.Reserve<Record>(more);
  }
};

}  // namespace tarvo::jww
