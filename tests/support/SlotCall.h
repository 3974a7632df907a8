#pragma once
// Interface slots called as a host calls them: through the object's raw
// vtable, with the host's member-call convention (thiscall on 32-bit x86:
// the object in ECX, the callee pops the arguments; one convention on x64).

#if defined(_WIN32) && defined(__i386__)
#  define TARVO_HOST_THISCALL __attribute__((thiscall))
#else
#  define TARVO_HOST_THISCALL
#endif

namespace tarvo::testing {

/// The function in slot `slot` of the object's vtable, typed as the host
/// declares it: Result (thiscall*)(object, Args...).
template <class Result, class... Args>
Result CallSlot(void* object, int slot, Args... args) {
  using Function = Result(TARVO_HOST_THISCALL*)(void*, Args...);
  void** vtable = *static_cast<void***>(object);
  return reinterpret_cast<Function>(vtable[slot])(object, args...);
}

}  // namespace tarvo::testing
