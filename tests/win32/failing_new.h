// Every allocation of the Win32 tests goes through a replaced operator new,
// so a test can make one of them fail as it would when memory runs out in
// the middle of a step, and count those a step makes.
#pragma once

// The allocation `count` allocations from now fails with std::bad_alloc,
// once; those after it succeed again. A negative count fails none.
void FailAllocationAfter(long count);

// Allocations since the counter was last set to zero.
long AllocationCount();
void ResetAllocationCount();
