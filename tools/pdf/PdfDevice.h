#pragma once
// The library's drawing device that hands a page's content to a PagePlayer
// (or, without one, only counts it). Internal to the PDF input.
#include <mupdf/fitz.h>

#include <exception>

#include "tools/pdf/PagePlayer.h"

namespace tarvo::pdf {

/// A device for one run of a page. A C++ failure inside a callback is kept
/// in failure and aborts the run through the cookie (no exception crosses the
/// library's frames). player may be null: the content is then only counted.
fz_device* NewPlayerDevice(fz_context* ctx, PagePlayer* player, PageCounts* counts,
                           fz_cookie* cookie, std::exception_ptr* failure);

}  // namespace tarvo::pdf
