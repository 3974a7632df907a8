// The generator: owns the nodes, triangles and boundary loops of one
// triangulation and runs its phases.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "triangle/RingCrossing.h"
#include "triangle/Triangulate.h"
#include "triangle/Vect2D.h"
#include "triangle/hgrid/HFroSeg.h"
#include "triangle/hgrid/HGrdPnt.h"
#include "triangle/hgrid/HGrdTri.h"
#include "triangle/hgrid/Handles.h"
#include "triangle/hgrid/NodeBuckets.h"

namespace tarvo::triangle {

// Thrown (by value, outside the Except family) when the hgrid route's
// work passes its budget; the route choice catches it.
struct WorkBudgetExceeded {};

class BallIndex;

class HGrid {
 public:
  // The form of the phases (Triangulate.h) is chosen here, once.
  explicit HGrid(Strategy strategy = Strategy::kFast);

  // --- nodes: appended at the back; handles are positions.
  std::vector<HGrdPnt> nodes;
  const Vect2D& Position(NodeHandle n) const { return nodes[n].position; }

  // --- triangles: a list in creation order over a store with a free list.
  // A new triangle is not in the list until Append; Erase takes it out and
  // frees its slot.
  CellHandle NewTriangle();
  void Append(CellHandle t);
  void Erase(CellHandle t);
  void Discard(CellHandle t);  // a new triangle that never joined the list
  HGrdTri& Tri(CellHandle t) { return store_[t]; }
  const HGrdTri& Tri(CellHandle t) const { return store_[t]; }
  CellHandle First() const { return head_; }
  CellHandle Last() const { return tail_; }
  CellHandle Next(CellHandle t) const { return links_[t].next; }
  bool InList(CellHandle t) const { return links_[t].inList; }
  int64_t TriangleCount() const { return count_; }
  // Slots ever used; handles are below this.
  int32_t StoreSize() const { return static_cast<int32_t>(store_.size()); }

  // --- boundary loops, one per used input ring.
  std::vector<CollFSeg> loops;

  NodeHandle corner[4] = {kNullHandle, kNullHandle, kNullHandle, kNullHandle};
  Vect2D vmin;
  Vect2D vmax;

  // Phases, in the order Generate runs them, each in the form chosen by the
  // constructor.
  void ReadRings(const std::vector<Vect2D>& points, const std::vector<int32_t>& ringSizes) {
    (this->*form_->readRings)(points, ringSizes);
  }
  // The nodes' positions and the loops' segments as node pairs.
  void Outline(std::vector<Vect2D>& positions, std::vector<IndexedEdge>& segments) const;
  // A budget of work units (walk steps, cavity triangles, recovery steps);
  // passing it throws WorkBudgetExceeded. Negative: none.
  void SetWorkBudget(int64_t units) { workBudget_ = units; }
  int64_t WorkDone() const { return work_; }
  // Runs the four phases with progress lines; a triangulator failure is
  // reported on standard error and makes the result false.
  bool Generate();
  void InitTriangles() { (this->*form_->initTriangles)(); }
  void InsertNode(NodeHandle n) { (this->*form_->insertNode)(n); }
  // Removes t and every triangle joined to it whose circumcircle holds p;
  // true when t was removed. Iterative, visiting in depth-first order.
  bool Cavity(CellHandle t, CollFSeg& front, const Vect2D& p, CellHandle from);
  void CheckBoundIntegr() { (this->*form_->checkBoundIntegr)(); }
  void FlagOuterTris() { (this->*form_->flagOuterTris)(); }
  void RemoveOuterTris();

  // The mesh's triangles as index triples of the input points.
  void AppendTriangles(PolygonRings& rings) const;

  // Whole mesh as one Tecplot zone.
  void WriteMesh(std::FILE* stream) const;

 private:
  struct Link {
    CellHandle prev = kNullHandle;
    CellHandle next = kNullHandle;
    bool inList = false;
  };

  // One function per phase and form. The literal form follows the specified
  // algorithm step by step; the fast form reaches the same mesh by other
  // means, falling back on the literal step where it cannot be sure of that.
  struct Form {
    void (HGrid::*readRings)(const std::vector<Vect2D>&, const std::vector<int32_t>&);
    void (HGrid::*initTriangles)();
    void (HGrid::*insertNode)(NodeHandle);
    void (HGrid::*checkBoundIntegr)();
    void (HGrid::*flagOuterTris)();
  };
  static const Form kLiteralForm;
  static const Form kFastForm;

  // Reading the rings (ReadRings.cpp, whose ring walk ReadOutline.h shares):
  // the literal form merges through the ordered map, the fast one by a sort
  // where that is exact.
  void ReadRingsLiteral(const std::vector<Vect2D>& points, const std::vector<int32_t>& ringSizes);
  void ReadRingsFast(const std::vector<Vect2D>& points, const std::vector<int32_t>& ringSizes);

  // Insertion (Insertion.cpp): the box, then every boundary node by the
  // form's insertion; the fast form keeps an index of the inserted nodes
  // for its point location (NodeLocation.cpp).
  void InitTrianglesLiteral();
  void InitTrianglesFast();
  void EncloseInBox();
  void InsertBoundaryNodes(void (HGrid::*insert)(NodeHandle));
  void InsertNodeLiteral(NodeHandle n);
  void InsertNodeFast(NodeHandle n);
  // The fan of new triangles from the chained front to n; its first and last.
  struct Fan {
    CellHandle first;
    CellHandle last;
  };
  Fan MakeFan(NodeHandle n, const CollFSeg& front);
  CellHandle LocateFromFirst(const Vect2D& p) const;
  CellHandle LocateFast(const Vect2D& p) const;
  void ChainFrontLiteral(CollFSeg& front);
  void ChainFrontFast(CollFSeg& front);
  bool ChainFrontByEnds(CollFSeg& front);
  void StartLocationIndex();
  void NoteFan(NodeHandle n, const Fan& fan);
  CellHandle LocateNear(const Vect2D& p) const;
  bool WalkTowards(CellHandle& t, const Vect2D& p, int64_t limit) const;

  // Recovery (Recovery.cpp): one walk with swaps, and the presence test of
  // a segment in two forms.
  void CheckBoundIntegrLiteral();
  void CheckBoundIntegrFast();
  template <typename HasCorner>
  void RecoverBoundary(HasCorner&& hasCorner);
  void SwapAlong(const HFroSeg& s, BallIndex& ball, std::vector<CellHandle>& stack, CellHandle prev,
                 CellHandle cur);

  // Outer flagging (OuterRemoval.cpp, OuterFlagByMesh.cpp).
  void FlagOuterTrisLiteral();
  void FlagOuterTrisFast();
  bool FlagOuterTrisByMesh();

  // Counts work against the budget.
  void Spend(int64_t units) const {
    work_ += units;
    if (workBudget_ >= 0 && work_ > workBudget_) throw WorkBudgetExceeded{};
  }

  const Form* form_;
  int64_t workBudget_ = -1;
  mutable int64_t work_ = 0;
  std::vector<HGrdTri> store_;
  std::vector<Link> links_;
  std::vector<CellHandle> free_;
  CellHandle head_ = kNullHandle;
  CellHandle tail_ = kNullHandle;
  int64_t count_ = 0;
  // Cavity bookkeeping: the insertion in which a triangle was last entered.
  std::vector<uint32_t> visit_;
  uint32_t visitStamp_ = 0;
  // Front chaining: segment of the front ending at a node, -1 for none.
  std::vector<int32_t> endingAt_;
  // Point location: inserted nodes by place, and a triangle at each node.
  NodeBuckets buckets_;
  std::vector<CellHandle> nodeCell_;
};

// The one-line reason for refusing rings: a segment and the segment it
// meets, or the vertex inside it (both other ends equal).
void ReportMeeting(std::FILE* stream, const Vect2D segment[2], const Vect2D other[2]);
// True when the segments cross, overlap or touch inside a segment; then one
// line naming two such segments goes to stream.
bool ReportCrossing(const std::vector<Vect2D>& positions, const std::vector<IndexedEdge>& segments,
                    std::FILE* stream);

// Diagnostic files are written only when the user names a folder for them
// in this environment variable; never into the current folder, which inside
// a host is wherever the host stands.
inline constexpr const char* kDiagnosticsVariable = "TARVO_TRIANGLE_DIAGNOSTICS";

// The path of a diagnostic file in that folder; empty when none is named.
std::string DiagnosticPath(const char* name);

// A diagnostic file; skipped when no folder is named or the file cannot be
// made.
template <typename Writer>
void WriteDiagnosticFile(const char* name, Writer&& write) {
  const std::string path = DiagnosticPath(name);
  if (path.empty()) return;
  if (std::FILE* f = std::fopen(path.c_str(), "w")) {
    write(f);
    std::fclose(f);
  }
}

}  // namespace tarvo::triangle
