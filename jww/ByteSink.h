#pragma once
// Where the writer puts a drawing's bytes. A sink is any type with
//   void Write(const void* data, size_t count)   appends the bytes;
//   bool Failed() const                          true once a write failed.
// The writer hands over one field at a time and looks at nothing in between,
// so a sink keeps its first error itself; Failed() reports it at the end. The
// writer is a template over its sink (not an interface) so that a buffered
// sink's small writes stay inline: a drawing is millions of them.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarvo::jww {

template <class Sink>
concept ByteSink = requires(Sink& sink, const Sink& seen, const void* data, size_t count) {
  sink.Write(data, count);
  { seen.Failed() } -> std::convertible_to<bool>;
};

/// Appends to a byte vector that the caller owns: a drawing in memory.
class VectorSink {
 public:
  explicit VectorSink(std::vector<uint8_t>& bytes) : bytes_(bytes) {}

  void Write(const void* data, size_t count) {
    const auto* first = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), first, first + count);
  }
  /// Never: a vector that cannot grow throws std::bad_alloc instead.
  bool Failed() const { return false; }

 private:
  std::vector<uint8_t>& bytes_;
};

static_assert(ByteSink<VectorSink>);

}  // namespace tarvo::jww
