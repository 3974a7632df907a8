#pragma once
// The host library (HDIDriver) that the driver imports by name.
#include <cstddef>
#include <cstdint>

#include "host/DevMode.h"
#include "host/PaperSize.h"

#if defined(_WIN32)
#  if defined(HDIDRIVER_BUILD)
#    define HDI_API __declspec(dllexport)
#  else
#    define HDI_API __declspec(dllimport)
#  endif
#else
#  define HDI_API __attribute__((visibility("default")))
#endif

namespace tarvo {

/// The last error of an HT_WritePaperFile that refused a list read before
/// another writer changed the file (an application's own code: Windows
/// keeps bit 29 of error codes for them). Read the list again and retry.
inline constexpr uint32_t kPaperListChangedError = 0x20000100;

}  // namespace tarvo

extern "C" {

/// Code 19 without a buffer: the number of papers in the file; with a buffer:
/// fills that many records in file order. Other codes answer 0.
HDI_API int HT_DefaultDeviceCapabilities(uint16_t capability, void* output,
                                         const tarvo::DevModeA* devMode,
                                         const char* paperFilePath);
/// Replaces the whole paper list; nonzero when written. Refused (0, with
/// kPaperListChangedError as the last error) when the file changed since
/// this process last read it.
HDI_API int HT_WritePaperFile(const char* paperFilePath, const tarvo::PaperSize* papers,
                              int count);
/// The host's heap; never returns null to the driver.
HDI_API void* HT_Malloc(size_t bytes);
HDI_API void HT_Free(void* block);
/// The host application's folder, without a trailing separator.
HDI_API const char* VemuGetAppFullPath();

}  // extern "C"
