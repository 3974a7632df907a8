#pragma once
// The one guard at the host boundary. Every interface slot and every entry of
// the callback table runs its body through it, so that nothing thrown inside
// the driver reaches the host: the host reads the documented failure result
// instead (0 for most operations).
#include <utility>

namespace tarvo {

/// Runs `body`; anything it throws becomes `failure`.
template <class Body>
auto Guarded(decltype(std::declval<Body>()()) failure, Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return failure;
  }
}

/// The same for a body without a result (the void entries).
template <class Body>
void Guarded(Body&& body) noexcept {
  try {
    body();
  } catch (...) {
  }
}

}  // namespace tarvo
