#pragma once
// Curves of the metafile as polylines in driver device units, each point
// within a given distance of the true curve.
#include <vector>

#include "tools/emf/Affine.h"

namespace tarvo::emf {

/// Appends the cubic Bezier from p0 (not appended) through the control
/// points p1, p2 to p3 (appended), within tolerance.
void AppendBezier(Point2 p0, Point2 p1, Point2 p2, Point2 p3, double tolerance,
                  std::vector<Point2>& out);

/// An arc of the ellipse centre + (rx cos t, ry sin t) in logical units,
/// from parameter start over sweep radians (either sign), mapped by
/// toDriver and appended within tolerance (in driver units). The start
/// point is appended too.
void AppendEllipseArc(const Affine& toDriver, Point2 centre, Point2 radii, double start,
                      double sweep, double tolerance, std::vector<Point2>& out);

}  // namespace tarvo::emf
