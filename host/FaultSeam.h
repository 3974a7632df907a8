#pragma once
// The one shape of every fault-injection seam: a place inside a layer where a
// test can make an operation fail (an allocation refused, a file write
// stopped) to show that every caller copes. Each layer owns its seams and
// asks them at the point of failure; nothing in the system arms one, and a
// disarmed seam costs one load and lets everything through.
//
//   layer:  if (AllocationFaults().Trip(bytes)) return nullptr;
//   test:   ScopedFault refuse(AllocationFaults(), 3);  // the third one fails
#include <atomic>
#include <cstdint>

namespace tarvo {

/// A named seam; Args are what the layer tells the hook about the operation.
/// Process-wide: arm it from one thread while nothing else passes it.
template <typename... Args>
class FaultSeam {
 public:
  /// Decides one operation: true makes it fail.
  using Hook = bool (*)(Args...);

  constexpr explicit FaultSeam(const char* name) noexcept : name_(name) {}
  FaultSeam(const FaultSeam&) = delete;
  FaultSeam& operator=(const FaultSeam&) = delete;

  /// What the seam guards, for messages.
  const char* Name() const noexcept { return name_; }

  /// From now on the hook decides every operation.
  void Arm(Hook hook) noexcept {
    failAt_.store(0);
    hook_.store(hook);
  }
  /// The k-th operation from now fails (1: the next one), once; 0 disarms.
  void ArmAt(int64_t k) noexcept {
    hook_.store(nullptr);
    passed_.store(0);
    failAt_.store(k);
  }
  /// Lets every operation through again.
  void Reset() noexcept {
    hook_.store(nullptr);
    failAt_.store(0);
  }

  /// Asked by the layer just before the operation: true when it is to fail.
  bool Trip(Args... args) {
    if (Hook hook = hook_.load(std::memory_order_acquire)) return hook(args...);
    const int64_t k = failAt_.load(std::memory_order_acquire);
    if (k <= 0 || passed_.fetch_add(1) + 1 != k) return false;
    failAt_.store(0);
    return true;
  }

 private:
  const char* name_;
  std::atomic<Hook> hook_{nullptr};
  std::atomic<int64_t> failAt_{0};
  std::atomic<int64_t> passed_{0};
};

/// Arms a seam for one scope and lets everything through again when the
/// scope ends, also when a failed assertion leaves it early.
template <typename... Args>
class ScopedFault {
 public:
  ScopedFault(FaultSeam<Args...>& seam, typename FaultSeam<Args...>::Hook hook) noexcept
      : seam_(seam) {
    seam_.Arm(hook);
  }
  ScopedFault(FaultSeam<Args...>& seam, int64_t k) noexcept : seam_(seam) { seam_.ArmAt(k); }
  ~ScopedFault() { seam_.Reset(); }
  ScopedFault(const ScopedFault&) = delete;
  ScopedFault& operator=(const ScopedFault&) = delete;

 private:
  FaultSeam<Args...>& seam_;
};

}  // namespace tarvo
