#pragma once
// The host's plotting context and the drawing-callback table that the driver
// installs into it. The table is 50 untyped slots; every entry is installed
// and called through the one typed signature declared here.
#include <cstdint>

#include "host/DriverInterface.h"
#include "host/Types.h"

namespace tarvo {

struct PlotJob;  // the driver's; opaque to the host

using CallbackSlot = void (*)();

struct DrawingCallbackTable {
  static constexpr int kEntries = 50;
  CallbackSlot entry[kEntries];
};

/// Host-owned. The driver uses only the named fields; the others are the
/// host's own.
struct PlotContext {
  PlotDriverInterface* driver;
  void* hostReserved0;
  const char* outputName;
  void* hostReserved1;
  PlotJob* job;
  DrawingCallbackTable* callbackTable;
  int32_t documentOpen;
  void* hostData;
};

/// The host's document-information record for start-document; the driver
/// reads only the first three fields.
struct DocumentInfo {
  int32_t size;
  const char* documentName;
  const char* outputName;
  const char* dataType;
  uint32_t type;
};

/// Entry numbers of the callback table.
namespace entry {
inline constexpr int kCreateJob = 0;
inline constexpr int kDestroyJob = 1;
inline constexpr int kNoOp = 2;
inline constexpr int kOutputState = 5;
inline constexpr int kWriteOutput = 6;
inline constexpr int kOpenOutput = 7;
inline constexpr int kDeviceCaps = 18;
inline constexpr int kStartDocument = 19;
inline constexpr int kEndDocument = 20;
inline constexpr int kAcknowledge21 = 21;
inline constexpr int kAcknowledge22 = 22;
inline constexpr int kPolyline = 24;
inline constexpr int kPolygon = 25;
inline constexpr int kCurve = 26;
inline constexpr int kBeginPath = 27;
inline constexpr int kEndPath = 28;
inline constexpr int kFillPath = 29;
inline constexpr int kFillPathAlt = 30;
inline constexpr int kFillMode = 31;
inline constexpr int kSelectPen = 33;
inline constexpr int kSelectBrush = 34;
inline constexpr int kSelectionBracket = 38;
inline constexpr int kAcknowledge40 = 40;
inline constexpr int kText = 47;
inline constexpr int kAcknowledge48 = 48;
inline constexpr int kParentWindow = 49;
}  // namespace entry

/// The typed signature of each entry.
template <int N>
struct EntrySignature;

#define TARVO_ENTRY_SIGNATURE(n, ...) \
  template <>                         \
  struct EntrySignature<n> {          \
    using type = __VA_ARGS__;         \
  }

TARVO_ENTRY_SIGNATURE(entry::kCreateJob, int32_t (*)(PlotContext*));
TARVO_ENTRY_SIGNATURE(entry::kDestroyJob, void (*)(PlotContext*));
TARVO_ENTRY_SIGNATURE(entry::kNoOp, void (*)(PlotContext*));
TARVO_ENTRY_SIGNATURE(entry::kOutputState, int32_t (*)(PlotContext**));
TARVO_ENTRY_SIGNATURE(entry::kWriteOutput, void (*)(PlotContext**, int32_t));
TARVO_ENTRY_SIGNATURE(entry::kOpenOutput, int32_t (*)(PlotContext*));
TARVO_ENTRY_SIGNATURE(entry::kDeviceCaps, int32_t (*)(PlotContext*, int32_t index));
TARVO_ENTRY_SIGNATURE(entry::kStartDocument,
                      int32_t (*)(PlotContext*, const DocumentInfo*, int32_t unused));
TARVO_ENTRY_SIGNATURE(entry::kEndDocument, int32_t (*)(PlotContext*));
TARVO_ENTRY_SIGNATURE(entry::kAcknowledge21, int32_t (*)(PlotContext*));
TARVO_ENTRY_SIGNATURE(entry::kAcknowledge22, int32_t (*)(PlotContext*));
TARVO_ENTRY_SIGNATURE(entry::kPolyline, int32_t (*)(PlotContext*, const DevicePoint*, int32_t));
TARVO_ENTRY_SIGNATURE(entry::kPolygon, int32_t (*)(PlotContext*, const DevicePoint*, int32_t));
TARVO_ENTRY_SIGNATURE(entry::kCurve, int32_t (*)(PlotContext*, const DevicePoint*, int32_t));
TARVO_ENTRY_SIGNATURE(entry::kBeginPath, int32_t (*)(PlotContext*));
TARVO_ENTRY_SIGNATURE(entry::kEndPath, int32_t (*)(PlotContext*));
TARVO_ENTRY_SIGNATURE(entry::kFillPath, int32_t (*)(PlotContext*));
TARVO_ENTRY_SIGNATURE(entry::kFillPathAlt, int32_t (*)(PlotContext*));
TARVO_ENTRY_SIGNATURE(entry::kFillMode, int32_t (*)(PlotContext*, int32_t mode));
/// pen: the host's 64-byte pen description (width u32 at 4, COLORREF at 12).
TARVO_ENTRY_SIGNATURE(entry::kSelectPen, int32_t (*)(PlotContext*, const void* pen));
/// brush: the host's 12-byte brush description (COLORREF at 4).
TARVO_ENTRY_SIGNATURE(entry::kSelectBrush, int32_t (*)(PlotContext*, const void* brush));
TARVO_ENTRY_SIGNATURE(entry::kSelectionBracket, int32_t (*)(PlotContext*, int32_t open));
TARVO_ENTRY_SIGNATURE(entry::kAcknowledge40, int32_t (*)(PlotContext*));
/// font: a LOGFONTA; text: UTF-16 code units, count of them.
TARVO_ENTRY_SIGNATURE(entry::kText, int32_t (*)(PlotContext*, const void* font, int32_t x,
                                                int32_t y, const char16_t* text,
                                                int32_t count));
TARVO_ENTRY_SIGNATURE(entry::kAcknowledge48, int32_t (*)(PlotContext*));
TARVO_ENTRY_SIGNATURE(entry::kParentWindow, int32_t (*)(PlotContext*, WindowHandle window));

#undef TARVO_ENTRY_SIGNATURE

template <int N>
using EntryFunction = typename EntrySignature<N>::type;

template <int N>
inline void InstallEntry(DrawingCallbackTable& table, EntryFunction<N> function) {
  table.entry[N] = reinterpret_cast<CallbackSlot>(function);
}

/// The entry as its typed function pointer, or null when it is not installed.
template <int N>
inline EntryFunction<N> GetEntry(const DrawingCallbackTable& table) {
  return reinterpret_cast<EntryFunction<N>>(table.entry[N]);
}

/// Byte sizes and field offsets of the host records read from bytes.
inline constexpr int kPenBytes = 64;
inline constexpr int kPenWidthOffset = 4;
inline constexpr int kPenColourOffset = 12;
inline constexpr int kBrushBytes = 12;
inline constexpr int kBrushColourOffset = 4;

/// LOGFONTA layout (60 bytes): the offsets the driver reads.
inline constexpr int kLogFontBytes = 60;
inline constexpr int kLogFontHeightOffset = 0;
inline constexpr int kLogFontWidthOffset = 4;
inline constexpr int kLogFontEscapementOffset = 8;
inline constexpr int kLogFontOrientationOffset = 12;
inline constexpr int kLogFontFaceNameOffset = 28;
inline constexpr int kLogFontFaceNameBytes = 32;

}  // namespace tarvo
