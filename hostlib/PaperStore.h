#pragma once
// The paper list as the capability and write calls see it.
#include <string>
#include <vector>

#include "host/PaperSize.h"

namespace tarvo::hostlib {

/// The papers of the file in file order. A missing file is seeded with the
/// default list first; an unreadable one (a folder, no permission, a read
/// error) counts as an empty list and is left as it is.
std::vector<PaperSize> ReadPapers(const std::string& nativePath);

/// Writes the default list to the paper file when there is none.
void SeedPaperFile(const std::string& nativePath);

/// Code 19 without a buffer: reads the file and remembers what it counted.
int CountPapers(const char* hostPath);

/// Code 19 with a buffer: the records of the last count (or write) of this
/// path, so that the fill never writes more records than the count promised,
/// even when the file changed in between. Without an earlier count the file
/// is read.
int FillPapers(const char* hostPath, PaperSize* output);

/// Replaces the whole list; false when the file could not be written.
bool WritePapers(const char* hostPath, const PaperSize* papers, int count);

/// The host folder's paper file, below the folder as the driver names it.
std::string DefaultPaperFile(const std::string& hostFolder);

}  // namespace tarvo::hostlib
