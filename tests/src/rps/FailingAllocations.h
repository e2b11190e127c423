// Fails the Nth allocation of the test program from now on (operator new throws bad_alloc), so
// that a test can run an operation with every allocation failing in turn.
#pragma once

#include <cstddef>

namespace FailingAllocations {
// 0 turns failing off; n fails the nth allocation after the call.
void FailAfter(std::size_t n);
bool Failed();
} // namespace FailingAllocations
