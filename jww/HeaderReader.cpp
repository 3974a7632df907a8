// The header section: the one field list of HeaderFields.h, each field read
// from the cursor into the header.
#include "jww/HeaderFields.h"
#include "jww/ReaderSections.h"

namespace tarvo::jww::detail {
namespace {

constexpr std::string_view kSignature = "JwwData.";

class HeaderGet {
 public:
  HeaderGet(ByteCursor& in, std::array<double, kExtendedColours>& extendedPointRadius)
      : in_(in), extendedPointRadius_(extendedPointRadius) {}

  template <class T>
  void Field(T& value, std::string_view what) {
    in_.Get(value, what);
  }
  void Text(std::string& text, std::string_view what) { text = in_.CountedString(what); }
  void Signature(std::string& text, std::string_view what) {
    std::string signature = in_.Bytes(kSignature.size(), what);
    if (signature != kSignature) in_.Fail(0, "not a JWW drawing (no \"JwwData.\" signature)");
    text = std::move(signature);
  }
  /// The first of the two stands.
  template <class T>
  void Repeat(const T&, std::string_view what) {
    in_.Get<T>(what);
  }
  /// Each entry's own radius, which the header model does not hold.
  void SharedRadius(size_t n, const double&, std::string_view what) {
    in_.Get(extendedPointRadius_[n], what);
  }

 private:
  ByteCursor& in_;
  std::array<double, kExtendedColours>& extendedPointRadius_;
};

}  // namespace

void ReadHeader(ByteCursor& in, JwwHeader& h,
                std::array<double, kExtendedColours>& extendedPointRadius) {
  extendedPointRadius.fill(0.0);
  HeaderGet io(in, extendedPointRadius);
  VisitHeader(io, h);
}

}  // namespace tarvo::jww::detail
