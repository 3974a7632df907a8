// Handles of the mesh: positions in HGrid's node and triangle stores. They
// stay valid while other elements come and go; kNullHandle means none.
#pragma once

#include <cstdint>

namespace tarvo::triangle {

using NodeHandle = int32_t;
using CellHandle = int32_t;
inline constexpr int32_t kNullHandle = -1;

}  // namespace tarvo::triangle
