#pragma once
// Counts heap allocations made through operator new in the whole process, so frame statistics
// (and tests and benchmarks) can tell how many a frame made. Referencing HeapAllocationCount links
// in the counting operator new; a relaxed atomic add per allocation is all it costs.
#include <cstdint>

namespace Engine {

uint64_t HeapAllocationCount();
// While on, every counted allocation writes its call stack to stderr as one "heap-trace:" line of
// module+offset pairs (scripts/heap-trace.sh names them). A diagnostic: glibc only, slow.
void TraceHeapAllocations(bool on);

}  // namespace Engine
