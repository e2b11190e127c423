// Failures of the route model are thrown as their message texts; the operation that started
// them catches and shows them.
#pragma once

#include <stdexcept>
#include <string>

class TRouteFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws the text with "%s" replaced by the name.
[[noreturn]] void ThrowRouteText(const char* format, const std::string& name);
[[noreturn]] inline void ThrowRouteText(const char* text) {
    throw TRouteFailure(text);
}
