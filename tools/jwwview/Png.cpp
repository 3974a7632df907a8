/*
 * Draws a document to a PNG file by way of SVG. WriteSvgParts hands over the picture as a series
 * of SVG texts; each is parsed by librsvg and painted onto one cairo surface, over what the parts
 * before it left. The surface is written out once, after the last part, so memory for parsed SVG
 * is bounded by a part and not by the drawing.
 */
#include "tools/jwwview/Png.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "tools/jwwview/Svg.h"

namespace tarvo::jwwview {
namespace {

// One deleter for four C types; the overload is picked by the pointer type. unique_ptr does not
// call it for null.
struct Unref {
  void operator()(RsvgHandle* handle) const { g_object_unref(handle); }
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
  void operator()(cairo_t* cairo) const { cairo_destroy(cairo); }
  void operator()(GError* error) const { g_error_free(error); }
};
template <typename T>
using Owned = std::unique_ptr<T, Unref>;

// The picture's own size; never larger than kPictureSize on its long side.
bool PixelSize(RsvgHandle* handle, int& width, int& height) {
  gdouble w = 0, h = 0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h)) return false;
  // Phrased as a negated "all in range" so that a NaN, which fails every comparison, is refused
  // too. The bounds also keep the conversions to int below in range.
  if (!(w >= 1 && h >= 1 && w <= 4 * kPictureSize && h <= 4 * kPictureSize)) return false;
  // Rounded up so that a fraction of a pixel at the edge is not cut off: 841.2 gives 842.
  width = static_cast<int>(std::ceil(w));
  height = static_cast<int>(std::ceil(h));
  return true;
}

}  // namespace

bool PngAvailable() { return true; }

bool WritePng(const jww::JwwDocument& document, const std::string& path, std::string& error) {
  return WritePngInParts(document, path, kElementsPerPart, error);
}

bool WritePngInParts(const jww::JwwDocument& document, const std::string& path,
                     size_t elementsPerPart, std::string& error) {
  // These outlive the single calls of drawPart: the first part creates them and later parts paint
  // on them.
  Owned<cairo_surface_t> surface;
  Owned<cairo_t> cairo;
  RsvgRectangle viewport = {};
  const auto drawPart = [&](const std::string& text) {
    GError* failure = nullptr;
    Owned<RsvgHandle> handle(rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()),
                                                       text.size(), &failure));
    // Takes ownership at once, so the error is freed on whichever return follows.
    Owned<GError> failed(failure);
    if (!handle) {
      error = std::string("the picture could not be read back: ") +
              (failed ? failed->message : "unknown error");
      return false;
    }
    if (!surface) {  // every part has the first one's size
      int width = 0, height = 0;
      if (!PixelSize(handle.get(), width, height)) {
        error = "the picture has no usable size";
        return false;
      }
      // This format has no alpha: the PNG is opaque, and pixels that no part paints stay black.
      surface.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
      if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        error = cairo_status_to_string(cairo_surface_status(surface.get()));
        return false;
      }
      cairo.reset(cairo_create(surface.get()));
      viewport = {0, 0, static_cast<double>(width), static_cast<double>(height)};
    }
    // GLib calls expect the error pointer to be null on entry; the earlier error, if there was
    // one, belongs to its owner above.
    failure = nullptr;
    if (!rsvg_handle_render_document(handle.get(), cairo.get(), &viewport, &failure)) {
      Owned<GError> renderFailed(failure);
      error = std::string("the picture could not be drawn: ") +
              (renderFailed ? renderFailed->message : "unknown error");
      return false;
    }
    return true;
  };
  // When drawPart returns false it has already put the reason into error.
  if (!WriteSvgParts(document, elementsPerPart, drawPart)) return false;
  // Finishes pending drawing before the pixels are read for the file.
  cairo_surface_flush(surface.get());
  const cairo_status_t written = cairo_surface_write_to_png(surface.get(), path.c_str());
  if (written != CAIRO_STATUS_SUCCESS) {
    std::remove(path.c_str());  // no half-written picture
    error = cairo_status_to_string(written);
    return false;
  }
  return true;
}

}  // namespace tarvo::jwwview

#if defined(__SANITIZE_ADDRESS__)
// Fontconfig, which librsvg's text goes through, keeps its font caches until
// the process ends and never frees them: not ours to mend, and not a leak of
// ours. Every other report stays on.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
  // LeakSanitizer looks up this function by name; "leak:" is followed by a pattern matched against
  // the frames of a leak's allocation stack.
  return "leak:libfontconfig.so\n";
}
#endif
