#pragma once
// Counts the allocations of this process — operator new (replaced in this
// test program), the platform's global memory blocks and the host library's
// heap — and, while armed, refuses the k-th of them. Also counts the
// operator-new blocks still alive, to see leaks without a leak checker.
#include <cstdint>

namespace tarvo::hardening {

class AllocationCounter {
 public:
  /// Starts counting from zero; the failAt-th allocation from now is
  /// refused (0: none is).
  static void Arm(int64_t failAt);
  /// Stops counting and refusing.
  static void Disarm();
  /// Allocations counted since the last Arm.
  static int64_t Counted();
  /// Whether the refusal happened since the last Arm.
  static bool Refused();
  /// Blocks from operator new not deleted yet.
  static int64_t Live();
};

}  // namespace tarvo::hardening
