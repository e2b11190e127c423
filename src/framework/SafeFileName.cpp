/*
 * Tests a name against one rule after another and returns the text of the first one broken, or Ok
 * when it passes them all.
 */
#include "src/framework/SafeFileName.h"

#include <string>

namespace SafeFileName {

ErrorOr<void> Check(std::string_view name, std::string_view what, std::size_t maxLength) {
    const std::string subject = "The " + std::string(what) + " name";
    if (name.empty())
        return Error(subject + " is empty");
    if (name.size() > maxLength)
        return Error(subject + " is too long (at most " + std::to_string(maxLength) + " characters)");
    // As unsigned char, bytes from 0x80 up stay positive and are not mistaken for control
    // characters below 0x20.
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F)
            return Error(subject + " may not contain control characters");
        if (c == '/' || c == '\\' || c == ':')
            return Error(subject + " may not contain \"/\", \"\\\" or \":\"");
    }
    if (name.find("..") != std::string_view::npos)
        return Error(subject + " may not contain \"..\"");
    // Saves in progress are written beside the file as "<name>.~<process>-<number>".
    if (name.find(".~") != std::string_view::npos)
        return Error(subject + " may not contain \".~\"");
    // front and back need a non-empty name, which the first test has ensured.
    if (name.front() == ' ' || name.back() == ' ' || name.back() == '.')
        return Error(subject + " may not begin or end with a blank or end with \".\"");
    return Ok{};
}

} // namespace SafeFileName
