/*
 * Forwards the heap allocation count that AllocScope samples and subtracts.
 */
#include "engine/testing/alloc_counter.h"

#include "engine/core/heap_counter.h"

namespace Engine::Testing {
uint64_t AllocCounter::Count() {
    return HeapAllocationCount();
}
}  // namespace Engine::Testing
