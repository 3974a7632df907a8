/*
 * Defines the process's two fault seams, constant-initialized so that other static initializers
 * can already use them, and hands out references.
 */
#include "hostlib/FaultSeams.h"

namespace tarvo::hostlib {
namespace {

constinit FaultSeam<size_t> heapFaults{"host heap allocation"};
constinit FaultSeam<PaperWriteStage, const char*> paperWriteFaults{"paper file write"};

}  // namespace

FaultSeam<size_t>& HeapFaults() { return heapFaults; }

FaultSeam<PaperWriteStage, const char*>& PaperWriteFaults() { return paperWriteFaults; }

}  // namespace tarvo::hostlib
