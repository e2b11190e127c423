#include "src/rps/RouteNames.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace RouteNames {

namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool EndsWithNoCase(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && EqualsNoCase(text.substr(text.size() - end.size()), end);
}

} // namespace

ErrorOr<void> Check(std::string_view name) {
    if (name.empty())
        return Error("The route name is empty");
    if (name.size() > MaxLength)
        return Error("The route name is too long (at most " + std::to_string(MaxLength) + " characters)");
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F)
            return Error("The route name may not contain control characters");
        if (c == '/' || c == '\\' || c == ':')
            return Error("The route name may not contain \"/\", \"\\\" or \":\"");
    }
    if (name.find("..") != std::string_view::npos)
        return Error("The route name may not contain \"..\"");
    // Saves in progress are written beside the file as "<name>.~<process>-<number>".
    if (name.find(".~") != std::string_view::npos)
        return Error("The route name may not contain \".~\"");
    if (name.front() == ' ' || name.back() == ' ' || name.back() == '.')
        return Error("The route name may not begin or end with a blank or end with \".\"");
    if (EqualsNoCase(name, "VOYAGE"))
        return Error("\"VOYAGE\" is the name of the voyage file and cannot name a route");
    if (EndsWithNoCase(name, ".gds"))
        return Error("Names ending \".gds\" belong to mariner data sets and cannot name a route");
    return Ok{};
}

} // namespace RouteNames
