#pragma once
// Counts heap allocations in the process (tests and benchmarks link this to check that a
// warm frame allocates nothing).
#include <cstdint>

namespace Engine::Testing {

class AllocCounter {
public:
    static uint64_t Count();  // allocations since process start
};

// Allocations made while it lives.
class AllocScope {
public:
    AllocScope() : start(AllocCounter::Count()) {}
    uint64_t Allocations() const { return AllocCounter::Count() - start; }

private:
    uint64_t start;
};

}  // namespace Engine::Testing
