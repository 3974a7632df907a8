// Replay of synthetic metafiles (written with libuemf's writers) for what the
// samples do not contain, checked at the host-call level. The reference
// device has 10 pixels per mm; the driver's page is A4 at 2540 dpi with the
// printable area 5.8 mm from the left and 17.8 mm from the top.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "tests/emf/RecordingCalls.h"
#include "tests/emf/SynthEmf.h"
#include "tools/emf/EmfFile.h"
#include "tools/emf/EmfReplay.h"

namespace tarvo::emf::test {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Colours have red in the lowest byte and blue in the highest, so red prints as 0000FF in the
// sequences below.
constexpr uint32_t kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;

struct Mm {
  double x, y;  // from the frame's top left, y downward
};

// Where a device point lies on the frame, undoing the page frame and the
// placement at the printable area's origin.
Mm OnFrame(const RecordingCalls& calls, const DevicePoint& d) {
  // Device coordinates run from the page's far corner, against the frame's axes. The frame's
  // origin is at x = 21000 - 580 = 20420; a point at x = 19420 gives (21000 - 19420 - 580) / 100 =
  // 10 mm.
  double pageX = calls.caps.at(110) - d.x, pageY = calls.caps.at(111) - d.y;
  return {(pageX - calls.caps.at(112)) / 100.0, (pageY - calls.caps.at(113)) / 100.0};
}

// The default tolerance is one device unit, 0.01 mm, with a little room for floating-point error.
void ExpectAt(const RecordingCalls& calls, const DevicePoint& d, Mm expected, double tol = 0.011) {
  Mm got = OnFrame(calls, d);
  EXPECT_NEAR(got.x, expected.x, tol);
  EXPECT_NEAR(got.y, expected.y, tol);
}

// Plays a 100 x 100 mm synthetic file whose records body() adds.
RecordingCalls Play(const std::string& name, const std::function<void(SynthEmf&)>& body,
                    bool fit = false) {
  // Goes through the whole path: write the records, finish the file, read it back with its checks,
  // then replay it. An EmfError from either step leaves this function and fails the test.
  SynthEmf emf(TempPath(name), 100, 100);
  body(emf);
  EmfFile file(name, emf.Finish());
  RecordingCalls calls;
  ReplayOptions options;
  options.fit = fit;
  PlayEmf(file, calls, options);
  return calls;
}

// Keeps the order of the calls. Tests often take the result with at(0), which throws when there
// was no such call instead of reading past the end.
std::vector<RecordedCall> Named(const RecordingCalls& calls, const std::string& name) {
  std::vector<RecordedCall> out;
  for (const auto& call : calls.calls)
    if (call.name == name) out.push_back(call);
  return out;
}

// The calls from the first drawing call on, by name, pens with their colour.
std::vector<std::string> Sequence(const RecordingCalls& calls) {
  std::vector<std::string> out;
  for (const auto& call : calls.calls) {
    // Left out because they frame a successful replay whatever it draws; an empty result then
    // means that nothing was drawn.
    if (call.name == "StartDocument" || call.name == "EndDocument") continue;
    if (call.name == "SelectPen") {
      // Room for "SelectPen ", at most 8 hex digits and the closing zero, 19 characters in all.
      char colour[32];
      std::snprintf(colour, sizeof colour, "SelectPen %06X", call.colour);
      out.push_back(colour);
    } else if (call.name == "FillMode") {
      out.push_back("FillMode " + std::to_string(call.value));
    } else {
      // The number is the count of points, so calls without any, such as BeginPath, end in 0.
      out.push_back(call.name + " " + std::to_string(call.points.size()));
    }
  }
  return out;
}

// Takes int so that plain literals can be passed; values must fit in 16 bits, since the casts
// would change larger ones.
U_POINT16 P16(int x, int y) {
  return point16_set(static_cast<int16_t>(x), static_cast<int16_t>(y));
}

TEST(Replay, PolyPolygonWithAHoleFillsThroughThePathThenOutlinesWithThePen) {
  auto calls = Play("hole.emf", [](SynthEmf& emf) {
    // Brush and pen differ in colour so that the sequence shows which of them each SelectPen
    // stands for.
    emf.Brush(kRed);
    emf.Pen(kBlue, 0);
    U_POINT16 rings[8] = {P16(0, 0),     P16(400, 0),   P16(400, 400), P16(0, 400),
                          P16(100, 100), P16(300, 100), P16(300, 300), P16(100, 300)};
    uint32_t counts[2] = {4, 4};
    emf.Add(U_EMRPOLYPOLYGON16_set(SynthEmf::NoBounds(), 2, counts, 8, rings));
  });
  // The brush colour is the pen while filling; the outline has the real pen.
  EXPECT_EQ(Sequence(calls),
            (std::vector<std::string>{"SelectPen 0000FF", "BeginPath 0", "Polygon 4", "Polygon 4",
                                      "EndPath 0", "FillMode 1", "FillPath 0", "SelectPen FF0000",
                                      "Polyline 5", "Polyline 5"}));
  // The rings must arrive in the order of the record, the outer one first. Its third point (400,
  // 400) is 40 mm from the origin at 10 units a millimetre.
  auto polygons = Named(calls, "Polygon");
  ExpectAt(calls, polygons[0].points[2], {40, 40});
  ExpectAt(calls, polygons[1].points[0], {10, 10});
  // Each outline has 5 points for 4 corners, because a polyline closes only if its start is
  // repeated at the end.
  auto outlines = Named(calls, "Polyline");
  ExpectAt(calls, outlines[1].points.front(), {10, 10});
  ExpectAt(calls, outlines[1].points.back(), {10, 10});
}

TEST(Replay, WindingModeReachesTheFillModeEntryBeforeEachFill) {
  auto calls = Play("winding.emf", [](SynthEmf& emf) {
    emf.Brush(kGreen);
    // Without a pen there is no outline, so only the fills remain in the sequence.
    emf.Add(U_EMRSELECTOBJECT_set(U_NULL_PEN));
    U_POINT16 triangle[3] = {P16(0, 0), P16(100, 0), P16(0, 100)};
    emf.Add(U_EMRPOLYGON16_set(SynthEmf::NoBounds(), 3, triangle));
    // The first polygon is drawn before any mode record and must use the default, 1. The brush
    // colour is selected only once, as it does not change between the two fills.
    emf.Add(U_EMRSETPOLYFILLMODE_set(U_WINDING));
    emf.Add(U_EMRPOLYGON16_set(SynthEmf::NoBounds(), 3, triangle));
  });
  EXPECT_EQ(Sequence(calls), (std::vector<std::string>{"SelectPen 00FF00", "FillMode 1",
                                                       "Polygon 3", "FillMode 2", "Polygon 3"}));
}

// Distance of p from the cubic Bezier, by dense sampling.
double DistanceToCubic(Mm p, const Mm c[4]) {
  // For the curve tested below, the control points are at most about 73 mm apart, so 20000 steps
  // move at most 3 x 73 / 20000 = 0.011 mm each. The nearest sample is then close enough for the
  // limit used.
  double best = 1e300;
  for (int i = 0; i <= 20000; ++i) {
    double t = i / 20000.0, u = 1 - t;
    double x =
        u * u * u * c[0].x + 3 * u * u * t * c[1].x + 3 * u * t * t * c[2].x + t * t * t * c[3].x;
    double y =
        u * u * u * c[0].y + 3 * u * u * t * c[1].y + 3 * u * t * t * c[2].y + t * t * t * c[3].y;
    best = std::min(best, std::hypot(p.x - x, p.y - y));
  }
  return best;
}

TEST(Replay, PolyBezierToIsFlattenedWithin0_01MmFromTheCurrentPosition) {
  auto calls = Play("bezier.emf", [](SynthEmf& emf) {
    emf.Pen(kRed, 0);
    // The record that follows holds only three points; the curve's first control point is this
    // position, (10, 80) mm.
    emf.Add(U_EMRMOVETOEX_set(point32_set(100, 800)));
    U_POINT16 curve[3] = {P16(300, 100), P16(700, 100), P16(900, 800)};
    emf.Add(U_EMRPOLYBEZIERTO16_set(SynthEmf::NoBounds(), 3, curve));
    // Shows where the curve left the current position: a replay that did not move it would start
    // this line at (10, 80).
    emf.Add(U_EMRLINETO_set(point32_set(900, 900)));
  });
  auto lines = Named(calls, "Polyline");
  ASSERT_EQ(lines.size(), 2u);
  const Mm control[4] = {{10, 80}, {30, 10}, {70, 10}, {90, 80}};
  const auto& curve = lines[0].points;
  // Guards against an approximation by a few long chords.
  EXPECT_GT(curve.size(), 20u);
  ExpectAt(calls, curve.front(), {10, 80});
  ExpectAt(calls, curve.back(), {90, 80});
  // Vertices and chord midpoints both stay within 0.01 mm (and half a
  // device unit of rounding).
  for (size_t i = 0; i < curve.size(); ++i) {
    Mm p = OnFrame(calls, curve[i]);
    // 0.01 mm for the flattening, 0.005 mm for rounding to whole device units, and a trace for
    // floating-point error.
    EXPECT_LE(DistanceToCubic(p, control), 0.0151) << i;
    if (i + 1 < curve.size()) {
      Mm q = OnFrame(calls, curve[i + 1]);
      // A chord strays from the curve between its ends, so vertices lying exactly on the curve
      // would prove nothing about the spacing.
      EXPECT_LE(DistanceToCubic({(p.x + q.x) / 2, (p.y + q.y) / 2}, control), 0.0151) << i;
    }
  }
  // The current position moved to the curve's end.
  ExpectAt(calls, lines[1].points[0], {90, 80});
  ExpectAt(calls, lines[1].points[1], {90, 90});
}

TEST(Replay, WorldTransformRotatesGeometryAndText) {
  auto calls = Play("rotation.emf", [](SynthEmf& emf) {
    emf.Pen(kRed, 0);
    // 90 degrees in the y-down logical space (clockwise on the page), moved
    // to (50, 50) mm.
    emf.Add(U_EMRSETWORLDTRANSFORM_set(xform_set(0, 1, -1, 0, 500, 500)));
    U_POINT16 line[2] = {P16(0, 0), P16(100, 0)};
    emf.Add(U_EMRPOLYLINE16_set(SynthEmf::NoBounds(), 2, line));
    // With baseline alignment the reference point is the text's start, so the position checked
    // depends on the transform alone and not on font measures.
    emf.Add(U_EMRSETTEXTALIGN_set(U_TA_BASELINE));
    emf.Font(-50, 0);
    uint16_t text[2] = {'A', 'B'};
    uint32_t dx[2] = {30, 30};
    char* emrtext = emrtext_set(point32_set(0, 0), 2, 2, text, U_ETO_NONE,
                                rectl_set(point32_set(0, 0), point32_set(0, 0)), dx);
    emf.Add(U_EMREXTTEXTOUTW_set(SynthEmf::NoBounds(), U_GM_ADVANCED, 1, 1,
                                 reinterpret_cast<PU_EMRTEXT>(emrtext)));
    free(emrtext);
  });
  auto line = Named(calls, "Polyline").at(0);
  ExpectAt(calls, line.points[0], {50, 50});
  ExpectAt(calls, line.points[1], {50, 60});
  auto text = Named(calls, "Text").at(0);
  ExpectAt(calls, text.points[0], {50, 50});
  // Tenths of a degree, counted counterclockwise: a clockwise quarter turn is 270 degrees.
  EXPECT_EQ(text.fontOrientation, 2700);  // runs down the page
  EXPECT_EQ(text.fontHeight, 500);        // 5 mm in device units
}

// `setup` adds the mapping records, `point` is in logical units and `expected` is where it must
// land on the frame.
struct MappingCase {
  const char* name;
  std::function<void(SynthEmf&)> setup;
  U_POINT16 point;
  Mm expected;
};

void PrintTo(const MappingCase& c, std::ostream* os) { *os << c.name; }

const MappingCase kMappings[] = {
    {"text mode", [](SynthEmf&) {}, {120, 340}, {12, 34}},
    {"window and viewport origins",
     [](SynthEmf& emf) {
       // The window origin is subtracted and the viewport origin added: x = 120 - 100 + 50 = 70
       // and y = 340 - 100 + 0 = 240, hence (7, 24) mm.
       emf.Add(U_EMRSETWINDOWORGEX_set(point32_set(100, 100)));
       emf.Add(U_EMRSETVIEWPORTORGEX_set(point32_set(50, 0)));
     },
     {120, 340},
     {7, 24}},
    {"isotropic takes the smaller scale for both axes",
     [](SynthEmf& emf) {
       emf.Add(U_EMRSETMAPMODE_set(U_MM_ISOTROPIC));
       emf.Add(U_EMRSETWINDOWEXTEX_set(sizel_set(1000, 1000)));
       // The scales are 0.5 and 0.25, so both axes use 0.25, while y keeps its minus sign. 400
       // becomes 100 in x and, from the origin at 1000, 900 in y.
       emf.Add(U_EMRSETVIEWPORTEXTEX_set(sizel_set(500, -250)));
       emf.Add(U_EMRSETVIEWPORTORGEX_set(point32_set(0, 1000)));
     },
     {400, 400},
     {10, 90}},
    {"anisotropic scales each axis",
     [](SynthEmf& emf) {
       // Here each axis keeps its own scale: 400 x 0.5 = 200 and 400 x 0.25 = 100, or (20, 10) mm.
       emf.Add(U_EMRSETMAPMODE_set(U_MM_ANISOTROPIC));
       emf.Add(U_EMRSETWINDOWEXTEX_set(sizel_set(1000, 1000)));
       emf.Add(U_EMRSETVIEWPORTEXTEX_set(sizel_set(500, 250)));
     },
     {400, 400},
     {20, 10}},
    {"low metric is 0.1 mm with y up",
     [](SynthEmf& emf) { emf.Add(U_EMRSETMAPMODE_set(U_MM_LOMETRIC)); },
     {100, -200},
     {10, 20}},
    {"high English is 0.001 inch with y up",
     [](SynthEmf& emf) { emf.Add(U_EMRSETMAPMODE_set(U_MM_HIENGLISH)); },
     {1000, -500},
     {25.4, 12.7}},
    {"fixed modes ignore extents",
     [](SynthEmf& emf) {
       emf.Add(U_EMRSETMAPMODE_set(U_MM_HIMETRIC));
       // If these extents counted, the point would move. In this mode a unit is 0.01 mm with y up,
       // so (1500, -2500) is (15, 25) mm.
       emf.Add(U_EMRSETWINDOWEXTEX_set(sizel_set(1, 1)));
     },
     {1500, -2500},
     {15, 25}},
    {"modify world transform, left and right multiply",
     [](SynthEmf& emf) {
       // In x, the left factor applies first: (100 + 10) x 2 = 220. In y, the right factor applies
       // last: 100 x 2 + 30 = 230. Swapping the two orders would give 21 and 26 mm instead of 22
       // and 23.
       emf.Add(U_EMRSETWORLDTRANSFORM_set(xform_set(2, 0, 0, 2, 0, 0)));
       // Left: the translation is scaled too; right: it is not.
       emf.Add(U_EMRMODIFYWORLDTRANSFORM_set(xform_set(1, 0, 0, 1, 10, 0), U_MWT_LEFTMULTIPLY));
       emf.Add(U_EMRMODIFYWORLDTRANSFORM_set(xform_set(1, 0, 0, 1, 0, 30), U_MWT_RIGHTMULTIPLY));
     },
     {100, 100},
     {22, 23}},
    {"modify world transform to identity",
     [](SynthEmf& emf) {
       emf.Add(U_EMRSETWORLDTRANSFORM_set(xform_set(3, 0, 0, 3, 7, 7)));
       // Identity mode must ignore the matrix in its own record as well as the one set before; the
       // factor 5 would show if it were used.
       emf.Add(U_EMRMODIFYWORLDTRANSFORM_set(xform_set(5, 0, 0, 5, 0, 0), U_MWT_IDENTITY));
     },
     {100, 100},
     {10, 10}},
};

class Mappings : public ::testing::TestWithParam<MappingCase> {};

TEST_P(Mappings, PlaceThePointOnTheFrame) {
  const MappingCase& c = GetParam();
  auto calls = Play("mapping.emf", [&](SynthEmf& emf) {
    // The pen has width 0, so the mapping under test has no line width to scale.
    emf.Pen(kRed, 0);
    c.setup(emf);
    // Only the second point is compared; the first is there because a line needs two.
    U_POINT16 line[2] = {point16_set(0, 0), c.point};
    emf.Add(U_EMRPOLYLINE16_set(SynthEmf::NoBounds(), 2, line));
  });
  ExpectAt(calls, Named(calls, "Polyline").at(0).points[1], c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, Mappings, ::testing::ValuesIn(kMappings), [](const auto& info) {
  // Turns a case's description into a valid test name: "anisotropic scales each axis" becomes
  // anisotropic_scales_each_axis.
  std::string name;
  for (const char* p = info.param.name; *p; ++p)
    name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
});

TEST(Replay, NestedSaveAndRestoreBringBackPenAndMapping) {
  auto calls = Play("savedc.emf", [](SynthEmf& emf) {
    // The line starts at the logical origin, so its first device point shows the viewport offset
    // directly.
    U_POINT16 line[2] = {P16(0, 0), P16(100, 0)};
    auto draw = [&] { emf.Add(U_EMRPOLYLINE16_set(SynthEmf::NoBounds(), 2, line)); };
    emf.Pen(kRed, 0);
    emf.Add(U_EMRSAVEDC_set());  // 1: red, no offset
    emf.Pen(kBlue, 0);
    emf.Add(U_EMRSAVEDC_set());  // 2: blue, no offset
    emf.Add(U_EMRSETVIEWPORTORGEX_set(point32_set(0, 500)));
    emf.Pen(kGreen, 0);
    draw();                           // green, 50 mm down
    // A negative argument counts back from the latest save, so -1 returns the blue pen and the
    // zero offset and uses up that save.
    emf.Add(U_EMRRESTOREDC_set(-1));  // back to 2
    draw();                           // blue, at the top
    emf.Add(U_EMRSAVEDC_set());       // 2 again
    emf.Add(U_EMRSETVIEWPORTORGEX_set(point32_set(0, 300)));
    // A positive argument names a save by its number from the bottom. Going to 1 also discards
    // everything saved above it.
    emf.Add(U_EMRRESTOREDC_set(1));   // absolute: back to 1, dropping 2
    draw();                           // red, at the top
    // Nothing is saved at this point, so neither this nor the next restore finds its level, and
    // the state must stay as it is.
    emf.Add(U_EMRRESTOREDC_set(-5));  // nothing saved that deep: ignored
    emf.Add(U_EMRRESTOREDC_set(3));
    draw();  // still red
  });
  auto pens = Named(calls, "SelectPen");
  auto lines = Named(calls, "Polyline");
  ASSERT_EQ(lines.size(), 4u);
  ExpectAt(calls, lines[0].points[0], {0, 50});
  ExpectAt(calls, lines[1].points[0], {0, 0});
  ExpectAt(calls, lines[2].points[0], {0, 0});
  std::vector<uint32_t> colours;
  // Four lines but three pens: the last line is red like the one before and needs no new
  // selection. The red and blue pens chosen at the start never appear before green, since a pen
  // reaches the driver only when something is drawn.
  for (const auto& pen : pens) colours.push_back(pen.colour);
  EXPECT_EQ(colours, (std::vector<uint32_t>{kGreen, kBlue, kRed}));
}

TEST(Replay, NullPenAndNullBrushLeaveOutOutlineAndFill) {
  // One combination of null objects with the calls that must remain.
  struct Case {
    bool nullPen, nullBrush;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {false,
       false,
       {"SelectPen 0000FF", "FillMode 1", "Polygon 4", "SelectPen FF0000", "Polyline 5"}},
      {true, false, {"SelectPen 0000FF", "FillMode 1", "Polygon 4"}},
      {false, true, {"SelectPen FF0000", "Polyline 5"}},
      {true, true, {}},
  };
  for (const Case& c : cases) {
    auto calls = Play("null.emf", [&](SynthEmf& emf) {
      emf.Brush(kRed);
      emf.Pen(kBlue, 0);
      // The stock object replaces the one selected just above, so the real colour turning up would
      // show that the selection was ignored.
      if (c.nullPen) emf.Add(U_EMRSELECTOBJECT_set(U_NULL_PEN));
      if (c.nullBrush) emf.Add(U_EMRSELECTOBJECT_set(U_NULL_BRUSH));
      // A rectangle is filled as 4 corners and outlined with 5 points, the start being repeated.
      emf.Add(U_EMRRECTANGLE_set(rectl_set(point32_set(100, 100), point32_set(300, 200))));
    });
    EXPECT_EQ(Sequence(calls), c.expected) << c.nullPen << c.nullBrush;
  }
}

TEST(Replay, RingsDropARepeatedStartAndRepeatsAfterRounding) {
  auto calls = Play("rings.emf", [](SynthEmf& emf) {
    emf.Brush(kRed);
    emf.Add(U_EMRSELECTOBJECT_set(U_NULL_PEN));
    // A square written with its start again, and a repeated corner.
    U_POINT16 square[6] = {P16(0, 0),     P16(100, 0), P16(100, 0),
                           P16(100, 100), P16(0, 100), P16(0, 0)};
    // Six points go in and four come out: the doubled corner (100, 0) and the repeated start are
    // dropped.
    emf.Add(U_EMRPOLYGON16_set(SynthEmf::NoBounds(), 6, square));
    // Nothing left with an area: no fill at all.
    U_POINT16 flat[3] = {P16(0, 0), P16(100, 0), P16(0, 0)};
    // Dropping the repeated start leaves two points, too few for an area. The sequence therefore
    // ends with the first polygon.
    emf.Add(U_EMRPOLYGON16_set(SynthEmf::NoBounds(), 3, flat));
  });
  EXPECT_EQ(Sequence(calls),
            (std::vector<std::string>{"SelectPen 0000FF", "FillMode 1", "Polygon 4"}));
}

TEST(Replay, GeometricPenWidthsAreDeviceUnits) {
  auto calls = Play("width.emf", [](SynthEmf& emf) {
    emf.Pen(kRed, 10);  // 10 logical units = 1 mm
    U_POINT16 line[2] = {P16(0, 0), P16(100, 0)};
    emf.Add(U_EMRPOLYLINE16_set(SynthEmf::NoBounds(), 2, line));
    // Same colour as before, so the second SelectPen below is due to the width alone. Zero must
    // stay zero and not be scaled or raised to one unit.
    emf.Pen(kRed, 0);  // the thinnest line
    emf.Add(U_EMRPOLYLINE16_set(SynthEmf::NoBounds(), 2, line));
  });
  auto pens = Named(calls, "SelectPen");
  ASSERT_EQ(pens.size(), 2u);
  // 10 logical units are 1 mm, and 1 mm is 100 device units.
  EXPECT_EQ(pens[0].width, 100u);
  EXPECT_EQ(pens[1].width, 0u);
}

// Every vertex within 0.01 mm (plus rounding) of the circle.
void ExpectOnCircle(const RecordingCalls& calls, const std::vector<DevicePoint>& points, Mm centre,
                    double radius) {
  // Looks at the vertices only, so the tests that use this check ends and extent separately.
  for (const auto& p : points) {
    Mm m = OnFrame(calls, p);
    EXPECT_NEAR(std::hypot(m.x - centre.x, m.y - centre.y), radius, 0.0151);
  }
}

TEST(Replay, EllipsesArcsChordsAndPiesFollowTheCircle) {
  auto calls = Play("shapes.emf", [](SynthEmf& emf) {
    emf.Brush(kRed);
    emf.Pen(kBlue, 0);
    // The centre is (500, 500), or (50, 50) mm, in the middle of the frame.
    U_RECTL box = rectl_set(point32_set(300, 300), point32_set(700, 700));  // r = 20 mm
    // The arcs after this take two points that only give directions from the centre. (900, 500)
    // lies well outside the circle, and the arc starts where the ray towards it crosses, at (70,
    // 50) mm.
    emf.Add(U_EMRELLIPSE_set(box));
    // From the right (0 degrees) counterclockwise to the top (90 degrees).
    emf.Add(U_EMRARC_set(box, point32_set(900, 500), point32_set(500, 100)));
    // Stays in force for the records after it, so the second arc, the pie and the chord all cover
    // three quarters. The first arc uses the counterclockwise default.
    emf.Add(U_EMRSETARCDIRECTION_set(U_AD_CLOCKWISE));
    emf.Add(U_EMRARC_set(box, point32_set(900, 500), point32_set(500, 100)));
    emf.Add(U_EMRPIE_set(box, point32_set(900, 500), point32_set(500, 100)));
    emf.Add(U_EMRCHORD_set(box, point32_set(900, 500), point32_set(500, 100)));
  });
  auto polygons = Named(calls, "Polygon");
  auto lines = Named(calls, "Polyline");
  // Arcs have no area and give no polygon. The polylines come in record order: ellipse outline,
  // two arcs, pie outline, chord outline.
  ASSERT_EQ(polygons.size(), 3u);  // ellipse, pie, chord
  ASSERT_EQ(lines.size(), 5u);     // their outlines and two arcs
  ExpectOnCircle(calls, polygons[0].points, {50, 50}, 20);
  // The counterclockwise arc is the quarter above and right of the centre.
  const auto& ccw = lines[1].points;
  ExpectOnCircle(calls, ccw, {50, 50}, 20);
  ExpectAt(calls, ccw.front(), {70, 50});
  ExpectAt(calls, ccw.back(), {50, 30});
  // y grows downward on the frame, so staying above the centre means y of at most 50.
  for (const auto& p : ccw) EXPECT_LE(OnFrame(calls, p).y, 50.0001);
  // The clockwise one goes round the other three quarters.
  const auto& cw = lines[2].points;
  ExpectAt(calls, cw.front(), {70, 50});
  ExpectAt(calls, cw.back(), {50, 30});
  // Both arcs share their ends, so only the way between tells them apart. The circle's lowest
  // point is at y = 70, which the short quarter never comes near.
  bool below = false;
  for (const auto& p : cw) below = below || OnFrame(calls, p).y > 69;
  EXPECT_TRUE(below);
  // The pie closes through the centre, the chord straight back.
  bool centre = false;
  // The other vertices of the pie are 20 mm away, so a point this close can only be the corner at
  // the centre.
  for (const auto& p : polygons[1].points) {
    Mm m = OnFrame(calls, p);
    centre = centre || (std::fabs(m.x - 50) < 0.011 && std::fabs(m.y - 50) < 0.011);
  }
  EXPECT_TRUE(centre);
  // Every vertex on the circle also means that the chord has no corner at the centre.
  ExpectOnCircle(calls, polygons[2].points, {50, 50}, 20);
}

TEST(Replay, AngleArcDrawsFromTheCurrentPositionCounterclockwise) {
  auto calls = Play("anglearc.emf", [](SynthEmf& emf) {
    emf.Pen(kRed, 0);
    // The current position is the arc's centre, so the joining line is a radius and easy to tell
    // from the arc.
    emf.Add(U_EMRMOVETOEX_set(point32_set(500, 500)));
    // Radius 20 mm, from 0 degrees through 90: right of the centre to straight above it, (50, 30)
    // mm.
    emf.Add(U_EMRANGLEARC_set(point32_set(500, 500), 200, 0, 90));
    emf.Add(U_EMRLINETO_set(point32_set(500, 500)));
  });
  auto lines = Named(calls, "Polyline");
  ASSERT_EQ(lines.size(), 2u);
  ExpectAt(calls, lines[0].points.front(), {50, 50});
  // The joining line and the arc form one polyline, so the arc's start is its second point.
  ExpectAt(calls, lines[0].points[1], {70, 50});
  ExpectAt(calls, lines[0].points.back(), {50, 30});
  // The next line starts at the arc's end, which shows that the arc moved the current position.
  ExpectAt(calls, lines[1].points.front(), {50, 30});
}

TEST(Replay, RoundRectKeepsItsCornersRound) {
  auto calls = Play("roundrect.emf", [](SynthEmf& emf) {
    emf.Add(U_EMRSELECTOBJECT_set(U_NULL_BRUSH));
    emf.Pen(kRed, 0);
    // The size is the full width and height of the corner ellipse, so 100 means a corner radius of
    // 50, or 5 mm.
    emf.Add(U_EMRROUNDRECT_set(rectl_set(point32_set(100, 100), point32_set(500, 300)),
                               sizel_set(100, 100)));
  });
  auto outline = Named(calls, "Polyline").at(0).points;
  // Starts inside out, so the first point sets all four limits. Together they show that the sides
  // still reach the full box.
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  for (const auto& p : outline) {
    Mm m = OnFrame(calls, p);
    minX = std::min(minX, m.x), maxX = std::max(maxX, m.x);
    minY = std::min(minY, m.y), maxY = std::max(maxY, m.y);
    // Nothing of the square corners: the corner (10, 10) is 5 (sqrt 2 - 1) mm
    // from the rounded outline.
    EXPECT_GT(std::hypot(m.x - 10, m.y - 10), 2);
  }
  EXPECT_NEAR(minX, 10, 0.011);
  EXPECT_NEAR(maxX, 50, 0.011);
  EXPECT_NEAR(minY, 10, 0.011);
  EXPECT_NEAR(maxY, 30, 0.011);
}

// One alignment and the baseline start it must lead to.
struct AlignCase {
  uint32_t align;
  Mm start;  // the baseline's start for a reference point at (50, 50) mm
};

TEST(Replay, TextAlignmentMovesTheReferenceToTheBaselineStart) {
  // Height 10 mm (ascent 8, descent 2); spacing 3 x 10 mm.
  const AlignCase cases[] = {
      {U_TA_BASELINE | U_TA_LEFT, {50, 50}},   {U_TA_TOP | U_TA_LEFT, {50, 58}},
      {U_TA_BOTTOM | U_TA_LEFT, {50, 48}},     {U_TA_BASELINE | U_TA_RIGHT, {20, 50}},
      {U_TA_BASELINE | U_TA_CENTER, {35, 50}},
  };
  for (const AlignCase& c : cases) {
    auto calls = Play("align.emf", [&](SynthEmf& emf) {
      emf.Add(U_EMRSETTEXTCOLOR_set(SynthEmf::Colour(kGreen)));
      emf.Add(U_EMRSETTEXTALIGN_set(c.align));
      emf.Font(-100, 0);
      uint16_t text[3] = {'a', 'b', 'c'};
      // The width used for right and centred text comes from these advances, so the result does
      // not depend on the fonts installed.
      uint32_t dx[3] = {100, 100, 100};
      char* emrtext = emrtext_set(point32_set(500, 500), 3, 2, text, U_ETO_NONE,
                                  rectl_set(point32_set(0, 0), point32_set(0, 0)), dx);
      emf.Add(U_EMREXTTEXTOUTW_set(SynthEmf::NoBounds(), U_GM_COMPATIBLE, 1, 1,
                                   reinterpret_cast<PU_EMRTEXT>(emrtext)));
      free(emrtext);
    });
    auto text = Named(calls, "Text").at(0);
    ExpectAt(calls, text.points[0], c.start);
    EXPECT_EQ(text.text, u"abc");
    // 100 logical units are 10 mm, or 1000 device units; the sign of the height in the font record
    // is not passed on.
    EXPECT_EQ(text.fontHeight, 1000);
    EXPECT_EQ(Named(calls, "SelectPen").at(0).colour, kGreen) << "text colour as the pen";
  }
}

TEST(Replay, AnsiTextIsUtf8WhenValidElseTheFontCharacterSet) {
  // Text bytes as stored in the record, the font's character set, and the UTF-16 text the driver
  // must receive.
  struct Case {
    std::string bytes;
    uint8_t charSet;
    std::u16string expected;
  };
  // A last byte E9 announces more UTF-8 bytes that never come, and 90 cannot begin a UTF-8
  // character. Both strings are therefore invalid as UTF-8 and fall back to the character set. The
  // first row has set 0 as well, which shows that UTF-8 is tried first.
  const Case cases[] = {
      {"Hello \xE5\x9B\xB3\xE9\x9D\xA2", 0, u"Hello 図面"},  // UTF-8
      {"caf\xE9", 0, u"café"},                               // not UTF-8: CP1252
      {"\x90\x7D\x96\xCA", 128, u"図面"},                    // SHIFTJIS_CHARSET: CP932
  };
  for (const Case& c : cases) {
    auto calls = Play("ansi.emf", [&](SynthEmf& emf) {
      emf.Font(-50, 0, c.charSet);
      // One advance for each byte, because the record counts bytes and not characters: the first
      // row has 12 bytes but 8 characters.
      std::vector<uint32_t> dx(c.bytes.size(), 30);
      char* emrtext =
          emrtext_set(point32_set(100, 100), c.bytes.size(), 1, const_cast<char*>(c.bytes.data()),
                      U_ETO_NONE, rectl_set(point32_set(0, 0), point32_set(0, 0)), dx.data());
      emf.Add(U_EMREXTTEXTOUTA_set(SynthEmf::NoBounds(), U_GM_COMPATIBLE, 1, 1,
                                   reinterpret_cast<PU_EMRTEXT>(emrtext)));
      free(emrtext);
    });
    EXPECT_EQ(Named(calls, "Text").at(0).text, c.expected);
  }
}

TEST(Replay, FitScalesTheFrameIntoThePrintableArea) {
  // Shared by both replays, so the fit option is the only difference between them.
  auto draw = [](SynthEmf& emf) {
    emf.Pen(kRed, 10);
    U_POINT16 line[2] = {P16(0, 0), P16(1000, 1000)};
    emf.Add(U_EMRPOLYLINE16_set(SynthEmf::NoBounds(), 2, line));
  };
  auto trueSize = Play("fit.emf", draw);
  ExpectAt(trueSize, Named(trueSize, "Polyline").at(0).points[1], {100, 100});
  // The printable area is 198.4 x 261.4 mm: the 100 mm square grows 1.984 times.
  auto fitted = Play("fit.emf", draw, true);
  auto line = Named(fitted, "Polyline").at(0);
  ExpectAt(fitted, line.points[0], {0, 0});
  ExpectAt(fitted, line.points[1], {198.4, 198.4});
  // The 1 mm pen grows with the drawing: 100 x 1.984 = 198.4, rounded to whole units.
  EXPECT_EQ(Named(fitted, "SelectPen").at(0).width, 198u);
}

TEST(Replay, PathsRecordFiguresAndStrokeOrFillThem) {
  auto calls = Play("path.emf", [](SynthEmf& emf) {
    emf.Brush(kRed);
    emf.Pen(kBlue, 0);
    // From here to the end of the path, moves and lines are collected and nothing is drawn; the
    // first calls come from the stroke-and-fill record.
    emf.Add(U_EMRBEGINPATH_set());
    emf.Add(U_EMRMOVETOEX_set(point32_set(100, 100)));
    emf.Add(U_EMRLINETO_set(point32_set(400, 100)));
    emf.Add(U_EMRLINETO_set(point32_set(400, 400)));
    // Adds the side back to (100, 100), so the triangle's outline has 4 points while its fill has
    // 3.
    emf.Add(U_EMRCLOSEFIGURE_set());
    // Closing took the current position back to the figure's start.
    emf.Add(U_EMRLINETO_set(point32_set(100, 400)));
    // A move inside a path starts a new figure, the third one here.
    emf.Add(U_EMRMOVETOEX_set(point32_set(600, 600)));
    emf.Add(U_EMRLINETO_set(point32_set(700, 600)));
    emf.Add(U_EMRENDPATH_set());
    emf.Add(U_EMRSTROKEANDFILLPATH_set(SynthEmf::NoBounds()));
    // The path is used up: a second fill draws nothing.
    emf.Add(U_EMRFILLPATH_set(SynthEmf::NoBounds()));
  });
  // Only the closed triangle has an area; the open lines are stroked as
  // they are.
  EXPECT_EQ(Sequence(calls),
            (std::vector<std::string>{"SelectPen 0000FF", "BeginPath 0", "Polygon 3", "EndPath 0",
                                      "FillMode 1", "FillPath 0", "SelectPen FF0000", "Polyline 4",
                                      "Polyline 2", "Polyline 2"}));
  // The second outline is the line drawn after the close. Its start at (10, 10) mm shows that the
  // position went back to the figure's first point and did not stay at (40, 40).
  auto fromStart = Named(calls, "Polyline").at(1);
  ExpectAt(calls, fromStart.points[0], {10, 10});
  ExpectAt(calls, fromStart.points[1], {10, 40});
}

TEST(Replay, DriverRefusingTheDocumentIsAnError) {
  // The file is sound and empty, so the refusal is the only reason for an error.
  SynthEmf emf(TempPath("refused.emf"), 10, 10);
  EmfFile file("refused.emf", emf.Finish());
  RecordingCalls calls;
  // Makes StartDocument return 0. The replay must report that as an exception and not carry on as
  // if a document were open.
  calls.startResult = false;
  EXPECT_THROW(PlayEmf(file, calls, {}), EmfError);
}

}  // namespace
}  // namespace tarvo::emf::test
