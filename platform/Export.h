#pragma once
// The platform stand-ins form one shared library in the native build, shared
// by the host and the driver module the way the system DLLs are on Windows
// (a global memory handle made by one must lock in the other).
#if defined(_WIN32)
#  define TARVO_PLATFORM_API
#else
#  define TARVO_PLATFORM_API __attribute__((visibility("default")))
#endif
