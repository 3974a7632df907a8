#pragma once
// The few POSIX calls that the test programs use for scratch folders and
// environment variables, for the Windows build (included before every test
// source there). Both the C runtime's copy of the environment and the
// process's are changed, so a DLL that reads either sees the value.
#if defined(_WIN32) && defined(__cplusplus)
#include <direct.h>
#include <stdlib.h>
#include <string.h>

inline int setenv(const char* name, const char* value, int overwrite) {
  if (!overwrite && getenv(name) != nullptr) return 0;
  return _putenv_s(name, value) == 0 ? 0 : -1;
}

inline int unsetenv(const char* name) { return _putenv_s(name, "") == 0 ? 0 : -1; }

/// Replaces the trailing XXXXXX and creates the folder, as POSIX mkdtemp.
inline char* mkdtemp(char* pattern) {
  size_t length = strlen(pattern);
  if (length < 6) return nullptr;
  for (int attempt = 0; attempt < 100; ++attempt) {
    memcpy(pattern + length - 6, "XXXXXX", 6);
    if (_mktemp_s(pattern, length + 1) != 0) return nullptr;
    if (_mkdir(pattern) == 0) return pattern;
  }
  return nullptr;
}
#endif
