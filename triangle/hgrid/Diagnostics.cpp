// Tecplot text dumps of the mesh, written before an internal error.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "triangle/hgrid/HGrid.h"

namespace tarvo::triangle {

std::string DiagnosticPath(const char* name) {
  const char* folder = std::getenv(kDiagnosticsVariable);
  if (folder == nullptr || *folder == '\0') return {};
  std::string path = folder;
  // The empty check above is what lets back() be called here. Either separator counts, so a folder
  // "out" gives "out/cavity.plt" and "out/" gets no second slash.
  const char last = path.back();
  if (last != '/' && last != '\\') path += '/';
  return path + name;
}

// The header counts must match the rows that follow: one per node, unused ones included, then one
// per triangle in the list. MakeFan calls this with the cavity already dug and its flat triangle
// discarded, so that dump shows the hole.
void HGrid::WriteMesh(std::FILE* stream) const {
  std::fprintf(stream, "TITLE = \"surface\"\n");
  std::fprintf(stream, "VARIABLES = \"X\", \"Y\"\n");
  std::fprintf(stream, "ZONE T=\"TRIANGLES\", ");
  std::fprintf(stream, "N=%2ld, ", static_cast<long>(nodes.size()));
  std::fprintf(stream, "E=%2ld, F=FEPOINT, ET=QUADRILATERAL C=BLACK\n ",
               static_cast<long>(TriangleCount()));
  for (const HGrdPnt& n : nodes) {
    std::fprintf(stream, "%20.10lg %20.10lg\n", n.position.x, n.position.y);
  }
  // Nodes are numbered from 1 in list order, which is their handle order.
  for (CellHandle t = First(); t != kNullHandle; t = Next(t)) {
    const HGrdTri& tri = Tri(t);
    // The zone's cells are quadrilaterals, so the third corner is written twice: nodes 0, 4 and 7
    // come out as 1 5 8 8.
    std::fprintf(stream, "%9ld %9ld %9ld %9ld\n", static_cast<long>(tri.node[0]) + 1,
                 static_cast<long>(tri.node[1]) + 1, static_cast<long>(tri.node[2]) + 1,
                 static_cast<long>(tri.node[2]) + 1);
  }
}

// Carries its own three points, so the cell row is 1 2 3 3 whatever the node handles are.
void HGrdTri::WriteCell(const HGrid& grid, std::FILE* stream) const {
  std::fprintf(stream, "VARIABLES = \"X\", \"Y\"\n");
  std::fprintf(stream, "ZONE T=\"TRIANGLES\", ");
  std::fprintf(stream, "N=%2ld, ", 3L);
  std::fprintf(stream, "E=%2ld, F=FEPOINT, ET=QUADRILATERAL C=BLACK\n ", 1L);
  const Vect2D& p0 = grid.Position(node[0]);
  const Vect2D& p1 = grid.Position(node[1]);
  const Vect2D& p2 = grid.Position(node[2]);
  std::fprintf(stream, "%lg %lg\n%lg %lg\n%lg %lg\n", p0.x, p0.y, p1.x, p1.y, p2.x, p2.y);
  std::fprintf(stream, "1 2 3 3\n");
}

}  // namespace tarvo::triangle
