#pragma once
// Checks of record layouts that libuemf's own checks leave out: counts whose
// products overflow 32 bits, strings and spacing arrays outside the record,
// poly-polygon counts that do not add up, object indices beyond the handle
// table.
#include <cstdint>
#include <string>

namespace tarvo::emf {

/// Empty when the record's layout is sound, otherwise the reason. The caller
/// has made sure that size bytes are readable and size >= 8.
std::string CheckRecordLayout(const char* record, uint32_t type, uint32_t size,
                              uint32_t handleCount);

/// Empty when the header record's layout is sound, otherwise the reason.
std::string CheckHeaderLayout(const char* record, uint32_t size);

}  // namespace tarvo::emf
