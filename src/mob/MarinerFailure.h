// Failures of the mariner objects are thrown as their message texts; the editing objects and
// the dialog that started the operation catch and show them.
#pragma once

#include <stdexcept>

class TMarinerFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] inline void ThrowMarinerText(const char* text) {
    throw TMarinerFailure(text);
}

// The wait of every mariner lock, in milliseconds.
constexpr unsigned long kMarinerLockWaitMs = 10000;
