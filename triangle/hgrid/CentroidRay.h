// The ray rule of outer-triangle flagging, shared by its two forms.
#pragma once

#include "triangle/Vect2D.h"

namespace tarvo::triangle {

// Where the segment p-q meets the height of c; only for a segment whose ends
// lie on the two sides of that height. The operations in this order are the
// rule's: both forms must round alike.
inline double CrossingAbscissa(const Vect2D& p, const Vect2D& q, const Vect2D& c) {
  return (q.x - p.x) * (c.y - p.y) / (q.y - p.y) + p.x;
}

// True when the segment p-q has one end above the height of c and the other
// not: an end exactly at that height counts as below it.
inline bool StraddlesHeight(const Vect2D& p, const Vect2D& q, const Vect2D& c) {
  return (p.y > c.y) != (q.y > c.y);
}

// A ray from c towards +x meets the segment p-q; a crossing exactly at c.x
// does not count.
inline bool RayCrosses(const Vect2D& p, const Vect2D& q, const Vect2D& c) {
  return StraddlesHeight(p, q, c) && CrossingAbscissa(p, q, c) > c.x;
}

}  // namespace tarvo::triangle
