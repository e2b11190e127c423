// The text of a failure thrown as a message: a C string (a null one reads as empty), a
// std::string, or an exception of kind `Failure` (std::exception unless the caller narrows it).
// False for anything else, which the caller handles as it sees fit.
#pragma once

#include <exception>
#include <string>

template <class Failure = std::exception>
bool ThrownText(const std::exception_ptr& failure, std::string& text) {
    try {
        std::rethrow_exception(failure);
    } catch (const char* thrown) {
        text = thrown ? thrown : "";
    } catch (const std::string& thrown) {
        text = thrown;
    } catch (const Failure& thrown) {
        text = thrown.what();
    } catch (...) {
        return false;
    }
    return true;
}
