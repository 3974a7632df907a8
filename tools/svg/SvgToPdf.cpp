/*
 * Parses the SVG, settles its size in pixels and has librsvg draw it through cairo into a PDF,
 * whose bytes cairo hands to Append. Sizes stay in pixels until the page is made; the same factor
 * then scales both the page and the drawing. The PDF is complete only once the surface is
 * finished, so the surface's status is read after that.
 */
#include "tools/svg/SvgToPdf.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <memory>

namespace tarvo::svg {
namespace {

constexpr double kPixelsPerInch = 96;
// 72 / 96 = 0.75, so 96 px become 72 pt, which is one inch.
constexpr double kPointsPerPixel = 72 / kPixelsPerInch;
// Beyond this a page is no drawing (and cairo's coordinates lose precision).
constexpr double kLargestPx = 1e7;

// The deleters release the C objects also when an SvgError leaves SvgToPdf halfway.
struct HandleDeleter {
  void operator()(RsvgHandle* handle) const { g_object_unref(handle); }
};
struct SurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};

// The library's message on one line.
std::string Message(GError* error) {
  // Copied before the error is freed below; the caller gives the error up and must not use it
  // again.
  std::string text =
      error != nullptr && error->message != nullptr ? error->message : "unknown error";
  if (error != nullptr) g_error_free(error);
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Called from cairo, which is C, so no exception may pass through: a failed insert becomes a
// status that the surface keeps.
cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<unsigned char>*>(closure);
  try {
    out->insert(out->end(), data, data + length);
  } catch (...) {
    return CAIRO_STATUS_NO_MEMORY;
  }
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

SvgPage SvgToPdf(const std::string& name, const std::vector<unsigned char>& svg) {
  GError* error = nullptr;
  std::unique_ptr<RsvgHandle, HandleDeleter> handle(
      rsvg_handle_new_from_data(svg.data(), svg.size(), &error));
  if (!handle) throw SvgError(name + ": not a readable SVG document: " + Message(error));
  // Set before the size is asked for, since lengths such as mm turn into pixels by it: 210 mm is
  // about 793.7 px.
  rsvg_handle_set_dpi(handle.get(), kPixelsPerInch);

  double width = 0, height = 0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &width, &height)) {
    // Width or height in percent, or missing: the viewBox's units are px.
    gboolean hasWidth = false, hasHeight = false, hasViewBox = false;
    RsvgLength w, h;
    RsvgRectangle viewBox;
    rsvg_handle_get_intrinsic_dimensions(handle.get(), &hasWidth, &w, &hasHeight, &h, &hasViewBox,
                                         &viewBox);
    if (!hasViewBox)
      throw SvgError(name + ": the document has no size (width and height in units, or a viewBox)");
    width = viewBox.width;
    height = viewBox.height;
  }
  // Written as a negation so that NaN, which fails these comparisons, is refused too.
  if (!(width > 0 && height > 0 && width < kLargestPx && height < kLargestPx))
    throw SvgError(name + ": the document's size " + std::to_string(width) + " x " +
                   std::to_string(height) + " px is no page");

  SvgPage page;
  page.widthPt = width * kPointsPerPixel;
  page.heightPt = height * kPointsPerPixel;
  {
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
        cairo_pdf_surface_create_for_stream(Append, &page.pdf, page.widthPt, page.heightPt));
    std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
    cairo_scale(cr.get(), kPointsPerPixel, kPointsPerPixel);
    RsvgRectangle viewport{0, 0, width, height};
    if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &error))
      throw SvgError(name + ": cannot draw the document: " + Message(error));
    // The context holds a reference to the surface and goes first; finishing then writes out the
    // rest of the PDF.
    cr.reset();
    cairo_surface_finish(surface.get());
    cairo_status_t status = cairo_surface_status(surface.get());
    if (status != CAIRO_STATUS_SUCCESS)
      throw SvgError(name + ": cannot draw the document: " + cairo_status_to_string(status));
  }
  return page;
}

}  // namespace tarvo::svg
