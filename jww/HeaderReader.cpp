// The header section: the one field list of HeaderFields.h, each field read
// from the cursor into the header.
#include "jww/HeaderFields.h"
#include "jww/ReaderSections.h"

namespace tarvo::jww::detail {
namespace {

constexpr std::string_view kSignature = "JwwData.";

/// FieldGet with the header's own forms.
class HeaderGet : public FieldGet {
 public:
  HeaderGet(ByteCursor& in, std::array<double, kExtendedColours>& extendedPointRadius)
      : FieldGet(in), extendedPointRadius_(extendedPointRadius) {}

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
