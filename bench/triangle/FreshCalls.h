#pragma once
// One triangulation in a process of its own, so that every size is measured
// on memory in the same state, whatever ran before it. By default glibc
// keeps freed blocks of up to 32 MB for the next call, so repeated calls at
// 100,000 vertices find their pages already mapped, while every large block
// at 1,000,000 is mapped anew and each of its pages faults on first touch;
// the in-process runs keep every freed block for that reason.
//
// A cold call is the first one of a fresh process, on fresh memory: the
// memory that making the polygon freed goes back to the system first (at
// 1e5 the heap would otherwise hand it out again, at 1e6 those blocks were
// unmapped already), so every page the call touches faults at both sizes.
// A warm call is the second one of a fresh process whose heap keeps every
// freed block (no mapping of its own per block, no trimming), so both
// sizes reuse the pages of the call before.
#include <string>
#include <vector>

namespace tarvo::bench {

struct FreshCall {
  double ms = -1;     // wall time of the measured call; -1: did not run
  long faults = 0;    // page faults during it
  std::string label;  // empty, or what went wrong
};

/// Runs `program args... cold|warm` and reads back the figures that the
/// child printed with PrintFreshCall as its last line of standard output.
FreshCall RunFreshCall(const std::string& program, const std::vector<std::string>& args, bool warm);

/// Before the calls (a warm child's, the in-process runs): every freed block
/// stays in the heap for the next call.
void KeepFreedBlocks();

/// Before a call on fresh memory (a cold child's, the first of an in-process
/// run): the heap's free memory goes back to the system.
void ReturnFreedMemory();

/// Page faults of this process so far.
long PageFaults();

/// The figures of the measured call, as RunFreshCall reads them.
void PrintFreshCall(const FreshCall& call);

}  // namespace tarvo::bench
