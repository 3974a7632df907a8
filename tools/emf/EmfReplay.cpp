/*
 * Plays a checked metafile on a plotter driver. PlayEmf places the drawing's frame on the page,
 * opens a document, plays the records in file order and closes it. A table built at compile time
 * sends each record to a member function. State and object records change dc_, geometry is drawn
 * or gathered in path_, and the path records decide when that path is painted or dropped.
 * Coordinates reach the driver through toDriver_, which has to be refreshed whenever the mapping
 * in dc_ changes. Driver failures leave as EmfError.
 */
#include "tools/emf/EmfReplay.h"

#include <uemf.h>

#include <array>
#include <cmath>

#include "tools/emf/Bytes.h"
#include "tools/emf/Flatten.h"
#include "tools/hostkit/DriverErrors.h"
#include "tools/hostkit/PageFrame.h"

namespace tarvo::emf {
namespace {

// Keeps the low 24 bits of a colour field, so 0x020000FF becomes 0x000000FF.
constexpr uint32_t kColourMask = 0x00FFFFFF;
// 0.01 mm of the drawing: the largest distance of a flattened curve from the
// true one.
constexpr double kFlatteningMm = 0.01;

// Six consecutive floats, 24 bytes in all, in the same order as the fields of Affine.
Affine XformAt(const char* record, uint64_t offset) {
  return {F32At(record, offset),      F32At(record, offset + 4),  F32At(record, offset + 8),
          F32At(record, offset + 12), F32At(record, offset + 16), F32At(record, offset + 20)};
}

}  // namespace

DevicePage QueryDevicePage(PlotCalls& calls) {
  DevicePage page;
  page.resolution = calls.DeviceCaps(88);
  page.physicalWidth = calls.DeviceCaps(110);
  page.physicalHeight = calls.DeviceCaps(111);
  page.offsetX = calls.DeviceCaps(112);
  page.offsetY = calls.DeviceCaps(113);
  page.printableWidth = calls.DeviceCaps(8);
  page.printableHeight = calls.DeviceCaps(10);
  return page;
}

// The placement is computed from the driver's own page, whereas the drawing calls go through the
// PageFrameCalls wrapper around the same driver. A failing record throws out of PlayRecords, so
// EndDocument is reached only when the whole file has been played.
void PlayEmf(const EmfFile& file, PlotCalls& calls, const ReplayOptions& options) {
  FramePlacement frame(file.Header(), QueryDevicePage(calls), options.fit);
  hostkit::PageFrameCalls upright(calls, hostkit::PageFrame::Query(calls));
  if (!upright.StartDocument(options.documentName, options.outputName))
    throw EmfError(file.Name() + ": the driver refused to start the document");
  EmfReplay(file, upright, frame).PlayRecords();
  if (!upright.EndDocument())
    throw EmfError(file.Name() + ": the driver could not write the drawing");
}

// The reference resolution is pixels divided by millimetres: 1920 pixels over 480000 micrometres
// is 1920 / 480 = 4 pixels per millimetre. The flattening tolerance is turned into page units
// once: at 40 units per millimetre, 0.01 mm is 0.4 units.
EmfReplay::EmfReplay(const EmfFile& file, PlotCalls& calls, const FramePlacement& frame)
    : file_(file),
      out_(calls),
      dc_(file.Header().handleCount,
          {file.Header().deviceWidth / (file.Header().deviceWidthUm / 1000.0),
           file.Header().deviceHeight / (file.Header().deviceHeightUm / 1000.0)}),
      frame_(frame),
      tolerance_(kFlatteningMm * frame.UnitsPerMm()) {
  // A file may draw before any state record, so the matrix must be valid from the start.
  UpdateTransform();
}

// Chains logical units to reference pixels and those to the driver's page. The product is cached
// because many points share one mapping; a change to dc_'s mapping that skips this call leaves
// later geometry in the old place.
void EmfReplay::UpdateTransform() {
  toDriver_ = Then(dc_.LogicalToDevice(), frame_.DeviceToPage());
}

// Gives -1 when the mapping mirrors the drawing, as a y-up mode does: scales of 1 and -1 have
// determinant -1. A zero determinant counts as 1.
double EmfReplay::Handedness() const { return dc_.LogicalToDevice().Determinant() >= 0 ? 1 : -1; }

uint32_t EmfReplay::PenWidth() const {
  double width = dc_.State().pen.width;
  // Covers cosmetic pens and negative widths from the record alike.
  if (width <= 0) return 0;
  // Geometric widths are logical lengths: scale them like the drawing.
  double scale = std::sqrt(std::fabs(toDriver_.Determinant()));
  // The root of the determinant is the geometric mean of the two axis scales. Scales of 2 and 8
  // have determinant 16 and mean 4, so a width of 3 becomes 12 whatever the line's direction.
  double device = width * scale;
  // Written as a negated comparison so that NaN is caught as well as a width too large for 32
  // bits.
  if (!(device < 4294967295.0)) return 0xFFFFFFFFu;
  return static_cast<uint32_t>(std::lround(device));
}

void EmfReplay::PlayRecords() {
  // Every field read while playing lies inside the record's checked size.
  const std::vector<EmfRecord>& records = file_.Records();
  for (size_t i = 0; i < records.size(); ++i) {
    // The try block sits inside the loop so that the message can name the record that failed. Its
    // number is i + 1, which matches the numbering EmfFile uses in its own errors.
    try {
      Play(file_.Data(records[i]), records[i].type);
    } catch (const CallFailed& failed) {
      // The driver answered a drawing call with 0: its document has failed.
      throw EmfError(file_.Name() + ": record " + std::to_string(i + 1) + " (" +
                     RecordTypeName(records[i].type) + ") at offset " +
                     std::to_string(records[i].offset) + ": " + failed.what());
    }
  }
}

void EmfReplay::Play(const char* record, uint32_t type) {
  // Types without a player come back as null and are skipped without an error.
  if (const Player play = PlayerFor(type)) (this->*play)(record, type);
}

// What each record type does when played, by kind of record. A type that no
// table names changes nothing that is drawn here and is passed over.
EmfReplay::Player EmfReplay::PlayerFor(uint32_t type) {
  // To play a further record type, add it to exactly one of the tables below; the lookup is
  // generated from them.
  struct Entry {
    uint32_t type;
    Player play;
  };
  // Geometry, into the open path or drawn at once.
  static constexpr Entry kDrawing[] = {
      {U_EMR_POLYBEZIER, &EmfReplay::PolyPoints},
      {U_EMR_POLYGON, &EmfReplay::PolyPoints},
      {U_EMR_POLYLINE, &EmfReplay::PolyPoints},
      {U_EMR_POLYBEZIERTO, &EmfReplay::PolyPoints},
      {U_EMR_POLYLINETO, &EmfReplay::PolyPoints},
      {U_EMR_POLYBEZIER16, &EmfReplay::PolyPoints},
      {U_EMR_POLYGON16, &EmfReplay::PolyPoints},
      {U_EMR_POLYLINE16, &EmfReplay::PolyPoints},
      {U_EMR_POLYBEZIERTO16, &EmfReplay::PolyPoints},
      {U_EMR_POLYLINETO16, &EmfReplay::PolyPoints},
      {U_EMR_POLYPOLYLINE, &EmfReplay::PolyPolyPoints},
      {U_EMR_POLYPOLYGON, &EmfReplay::PolyPolyPoints},
      {U_EMR_POLYPOLYLINE16, &EmfReplay::PolyPolyPoints},
      {U_EMR_POLYPOLYGON16, &EmfReplay::PolyPolyPoints},
      {U_EMR_POLYDRAW, &EmfReplay::PolyDraw},
      {U_EMR_POLYDRAW16, &EmfReplay::PolyDraw},
      {U_EMR_LINETO, &EmfReplay::PlayLineTo},
      {U_EMR_RECTANGLE, &EmfReplay::Shape},
      {U_EMR_ROUNDRECT, &EmfReplay::Shape},
      {U_EMR_ELLIPSE, &EmfReplay::Shape},
      {U_EMR_ARC, &EmfReplay::Shape},
      {U_EMR_ARCTO, &EmfReplay::Shape},
      {U_EMR_CHORD, &EmfReplay::Shape},
      {U_EMR_PIE, &EmfReplay::Shape},
      {U_EMR_ANGLEARC, &EmfReplay::AngleArc},
      {U_EMR_EXTTEXTOUTA, &EmfReplay::Text},
      {U_EMR_EXTTEXTOUTW, &EmfReplay::Text},
  };
  // The current position and the recorded path.
  static constexpr Entry kPath[] = {
      {U_EMR_MOVETOEX, &EmfReplay::PlayMoveTo},
      {U_EMR_BEGINPATH, &EmfReplay::BeginPath},
      {U_EMR_ENDPATH, &EmfReplay::EndPath},
      {U_EMR_ABORTPATH, &EmfReplay::DropPath},
      {U_EMR_SELECTCLIPPATH, &EmfReplay::DropPath},  // clipping is not played
      {U_EMR_CLOSEFIGURE, &EmfReplay::CloseFigure},
      {U_EMR_FILLPATH, &EmfReplay::PaintPath},
      {U_EMR_STROKEPATH, &EmfReplay::PaintPath},
      {U_EMR_STROKEANDFILLPATH, &EmfReplay::PaintPath},
  };
  // Attributes of the device context that the drawing records use.
  static constexpr Entry kState[] = {
      {U_EMR_SETMAPMODE, &EmfReplay::PlayState},
      {U_EMR_SETWINDOWEXTEX, &EmfReplay::PlayState},
      {U_EMR_SETWINDOWORGEX, &EmfReplay::PlayState},
      {U_EMR_SETVIEWPORTEXTEX, &EmfReplay::PlayState},
      {U_EMR_SETVIEWPORTORGEX, &EmfReplay::PlayState},
      {U_EMR_SCALEWINDOWEXTEX, &EmfReplay::PlayState},
      {U_EMR_SCALEVIEWPORTEXTEX, &EmfReplay::PlayState},
      {U_EMR_SETWORLDTRANSFORM, &EmfReplay::PlayState},
      {U_EMR_MODIFYWORLDTRANSFORM, &EmfReplay::PlayState},
      {U_EMR_SAVEDC, &EmfReplay::PlayState},
      {U_EMR_RESTOREDC, &EmfReplay::PlayState},
      {U_EMR_SETPOLYFILLMODE, &EmfReplay::PlayState},
      {U_EMR_SETTEXTALIGN, &EmfReplay::PlayState},
      {U_EMR_SETTEXTCOLOR, &EmfReplay::PlayState},
      {U_EMR_SETARCDIRECTION, &EmfReplay::PlayState},
  };
  // The object table: pens, brushes, fonts and objects that only hold a slot.
  static constexpr Entry kObjects[] = {
      {U_EMR_CREATEPEN, &EmfReplay::PlayObject},
      {U_EMR_EXTCREATEPEN, &EmfReplay::PlayObject},
      {U_EMR_CREATEBRUSHINDIRECT, &EmfReplay::PlayObject},
      {U_EMR_CREATEMONOBRUSH, &EmfReplay::PlayObject},
      {U_EMR_CREATEDIBPATTERNBRUSHPT, &EmfReplay::PlayObject},
      {U_EMR_EXTCREATEFONTINDIRECTW, &EmfReplay::PlayObject},
      {U_EMR_CREATEPALETTE, &EmfReplay::PlayObject},
      {U_EMR_CREATECOLORSPACE, &EmfReplay::PlayObject},
      {U_EMR_CREATECOLORSPACEW, &EmfReplay::PlayObject},
      {U_EMR_SELECTOBJECT, &EmfReplay::PlayObject},
      {U_EMR_DELETEOBJECT, &EmfReplay::PlayObject},
  };
  // Null where no table names the type; a type named twice is a mistake
  // that would make one of its players dead code.
  struct ByType {
    // Indexed directly by record type, hence one element more than the highest type. The braces
    // set the entries to null, which both the duplicate test and the skipping of unlisted types
    // rely on.
    std::array<Player, U_EMR_MAX + 1> players{};
    bool twice = false;
  };
  // Evaluated at compile time, so the duplicate flag can feed the static_assert and a lookup while
  // playing is a single array read.
  static constexpr ByType kByType = [] {
    ByType byType;
    auto add = [&](const auto& entries) {
      for (const Entry& e : entries) {
        if (byType.players[e.type] != nullptr) byType.twice = true;
        byType.players[e.type] = e.play;
      }
    };
    add(kDrawing);
    add(kPath);
    add(kState);
    add(kObjects);
    return byType;
  }();
  static_assert(!kByType.twice, "a record type in two tables");
  // The bound guards the array for a type above U_EMR_MAX.
  return type < kByType.players.size() ? kByType.players[type] : nullptr;
}

void EmfReplay::PlayMoveTo(const char* record, uint32_t) {
  // Stored in logical units, untransformed.
  dc_.State().position = PointAt(record, 8, false);
  // A move ends the current figure, so a CLOSEFIGURE straight after it has nothing to close.
  figureOpen_ = false;
}

void EmfReplay::PlayLineTo(const char* record, uint32_t) { LineTo(PointAt(record, 8, false)); }

void EmfReplay::BeginPath(const char*, uint32_t) {
  // A path that was recorded but never painted is discarded here.
  path_.clear();
  inPath_ = true;
  figureOpen_ = false;
}

void EmfReplay::EndPath(const char*, uint32_t) {
  // Unlike DropPath, this keeps path_, because the paint records come after the bracket has ended.
  inPath_ = false;
  figureOpen_ = false;
}

// The path is used up without drawing.
void EmfReplay::DropPath(const char*, uint32_t) {
  path_.clear();
  inPath_ = false;
  figureOpen_ = false;
}

void EmfReplay::CloseFigure(const char*, uint32_t) {
  // Acts only on a figure that is still open inside a bracket. Clearing figureOpen_ makes a second
  // CLOSEFIGURE a no-op.
  if (inPath_ && figureOpen_ && !path_.empty()) {
    path_.back().closed = true;
    figureOpen_ = false;
    // The position returns to the start of the figure: after (0,0), (10,0), (10,5) and a close, it
    // is (0,0) again.
    dc_.State().position = figureStart_;
  }
}

// FILLPATH, STROKEPATH and STROKEANDFILLPATH: after the path's bracket the
// recorded path is drawn and used up; inside it they change nothing.
void EmfReplay::PaintPath(const char*, uint32_t type) {
  if (inPath_) return;
  // The two comparisons choose fill and outline: FILLPATH gives true and false, STROKEPATH false
  // and true, STROKEANDFILLPATH true for both.
  DrawFigures(path_, type != U_EMR_STROKEPATH, type != U_EMR_FILLPATH, true);
  // A second paint record without a new path finds no figures.
  path_.clear();
}

void EmfReplay::PlayState(const char* record, uint32_t type) {
  // This reference survives a RESTOREDC, since Restore assigns into the same state object instead
  // of replacing it.
  DcState& state = dc_.State();
  switch (type) {
    case U_EMR_SETMAPMODE:
      dc_.SetMapMode(U32At(record, 8));
      break;
    case U_EMR_SETWINDOWEXTEX:
      dc_.SetWindowExt(PointAt(record, 8, false));
      break;
    case U_EMR_SETWINDOWORGEX:
      // Origins are written directly because any value is usable; extents go through setters that
      // can refuse them.
      state.windowOrg = PointAt(record, 8, false);
      break;
    case U_EMR_SETVIEWPORTEXTEX:
      dc_.SetViewportExt(PointAt(record, 8, false));
      break;
    case U_EMR_SETVIEWPORTORGEX:
      state.viewportOrg = PointAt(record, 8, false);
      break;
    case U_EMR_SCALEWINDOWEXTEX:
      dc_.ScaleWindowExt(I32At(record, 8), I32At(record, 12), I32At(record, 16), I32At(record, 20));
      break;
    case U_EMR_SCALEVIEWPORTEXTEX:
      dc_.ScaleViewportExt(I32At(record, 8), I32At(record, 12), I32At(record, 16),
                           I32At(record, 20));
      break;
    case U_EMR_SETWORLDTRANSFORM:
      dc_.SetWorldTransform(XformAt(record, 8));
      break;
    case U_EMR_MODIFYWORLDTRANSFORM:
      // The six floats fill bytes 8 to 31, so the mode follows at 32.
      dc_.ModifyWorldTransform(XformAt(record, 8), U32At(record, 32));
      break;
    case U_EMR_SAVEDC:
      dc_.Save();
      break;
    case U_EMR_RESTOREDC:
      dc_.Restore(I32At(record, 8));
      break;
    case U_EMR_SETPOLYFILLMODE:
      // An unknown mode leaves the current one in force.
      if (U32At(record, 8) == U_ALTERNATE || U32At(record, 8) == U_WINDING)
        state.polyFillMode = U32At(record, 8);
      break;
    case U_EMR_SETTEXTALIGN:
      state.textAlign = U32At(record, 8);
      break;
    case U_EMR_SETTEXTCOLOR:
      state.textColour = U32At(record, 8) & kColourMask;
      break;
    case U_EMR_SETARCDIRECTION:
      if (U32At(record, 8) == U_AD_COUNTERCLOCKWISE || U32At(record, 8) == U_AD_CLOCKWISE)
        state.arcDirection = U32At(record, 8);
      break;
    default:
      return;  // records that change nothing that is drawn here
  }
  // Done for each handled record, even those that only touch text or fill attributes, so that no
  // mapping change is missed. RESTOREDC needs it too, as it can bring back a different world,
  // window and viewport at once.
  UpdateTransform();
}

// The field at byte 8 is the object's handle in each of these records. Creating fills a table slot
// without changing what is selected; only SELECTOBJECT does that. Objects do not affect the
// mapping, so no UpdateTransform is needed.
void EmfReplay::PlayObject(const char* record, uint32_t type) {
  uint32_t index = U32At(record, 8);
  switch (type) {
    case U_EMR_CREATEPEN: {
      uint32_t style = U32At(record, 12);
      // The width is stored as a point and only its x, at byte 16, is used; the colour follows the
      // pair at byte 24.
      dc_.CreateObject(index, Pen{(style & U_PS_STYLE_MASK) == U_PS_NULL,
                                  U32At(record, 24) & kColourMask, double(I32At(record, 16))});
      break;
    }
    case U_EMR_EXTCREATEPEN: {
      uint32_t style = U32At(record, 28);
      bool geometric = (style & U_PS_TYPE_MASK) == U_PS_GEOMETRIC;
      bool hollow = U32At(record, 36) == U_BS_NULL;  // the pen's brush draws nothing
      // Only geometric pens keep their width: a width field of 5 stays 5 for them and becomes 0,
      // the thinnest line, for a cosmetic pen.
      dc_.CreateObject(
          index, Pen{(style & U_PS_STYLE_MASK) == U_PS_NULL || hollow,
                     U32At(record, 40) & kColourMask, geometric ? double(U32At(record, 32)) : 0.0});
      break;
    }
    case U_EMR_CREATEBRUSHINDIRECT:
      // Brush holds just a colour and a null flag, so a hatched brush is kept as its plain colour.
      dc_.CreateObject(index,
                       Brush{U32At(record, 12) == U_BS_NULL, U32At(record, 16) & kColourMask});
      break;
    case U_EMR_CREATEMONOBRUSH:
    case U_EMR_CREATEDIBPATTERNBRUSHPT:
      // A bitmap pattern has no single colour; a mid grey keeps the area visible.
      dc_.CreateObject(index, Brush{false, 0x808080});
      break;
    case U_EMR_EXTCREATEFONTINDIRECTW: {
      Font font;
      font.height = I32At(record, 12);
      font.width = I32At(record, 16);
      font.escapement = I32At(record, 20);
      // The font description starts at byte 12 of the record, which puts the character set at byte
      // 35 and the face name at byte 40.
      font.charSet = static_cast<uint8_t>(record[12 + 23]);
      // The name field holds 32 units and may fill them all without a terminating zero, so the
      // loop is bounded as well as stopped by zero.
      for (int i = 0; i < 32; ++i) {
        char16_t unit = U16At(record, 12 + 28 + 2 * i);
        if (unit == 0) break;
        font.faceName.push_back(unit);
      }
      dc_.CreateObject(index, font);
      break;
    }
    case U_EMR_CREATEPALETTE:
    case U_EMR_CREATECOLORSPACE:
    case U_EMR_CREATECOLORSPACEW:
      // Storing a placeholder replaces whatever the slot held. Selecting it later then changes
      // nothing, instead of bringing back an older pen or brush.
      dc_.CreateObject(index, OtherObject{});
      break;
    case U_EMR_SELECTOBJECT:
      dc_.SelectObject(index);
      break;
    case U_EMR_DELETEOBJECT:
      // A pen, brush or font that is selected stays in use, because the state holds its own copy.
      dc_.DeleteObject(index);
      break;
  }
}

}  // namespace tarvo::emf
