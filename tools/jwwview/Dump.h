#pragma once
// A readable summary of a decoded drawing: version, entity counts by kind,
// then one line per entity in drawing order; or the same as JSON.
#include <ostream>
#include <string>

#include "jww/Reader.h"

namespace tarvo::jwwview {

void WriteSummary(std::ostream& out, const std::string& fileName, const jww::JwwReadResult& file);
void WriteJson(std::ostream& out, const std::string& fileName, const jww::JwwReadResult& file);

}  // namespace tarvo::jwwview
