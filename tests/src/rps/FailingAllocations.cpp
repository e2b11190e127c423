#include "tests/src/rps/FailingAllocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> s_countdown{0};
std::atomic<bool> s_failed{false};
} // namespace

void FailingAllocations::FailAfter(std::size_t n) {
    s_failed = false;
    s_countdown = n;
}

bool FailingAllocations::Failed() {
    return s_failed;
}

void* operator new(std::size_t size) {
    std::size_t left = s_countdown.load();
    while (left > 0 && !s_countdown.compare_exchange_weak(left, left - 1)) {
    }
    if (left == 1) {
        s_failed = true;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

// The non-throwing forms (the standard library's temporary buffers) come from the same heap, so
// that the replaced deletes above may free them.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return std::malloc(size ? size : 1);
}

void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
