#include "failing_new.h"

#include <cstdlib>
#include <new>

namespace {

long allocationsBeforeFailure = -1;
long allocations = 0;

}  // namespace

void FailAllocationAfter(long count) {
    allocationsBeforeFailure = count;
}

long AllocationCount() {
    return allocations;
}

void ResetAllocationCount() {
    allocations = 0;
}

void* operator new(std::size_t size) {
    ++allocations;
    if (allocationsBeforeFailure >= 0 && allocationsBeforeFailure-- == 0) {
        throw std::bad_alloc();
    }
    if (void* block = std::malloc(size ? size : 1)) {
        return block;
    }
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
