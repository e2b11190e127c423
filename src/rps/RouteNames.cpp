/*
 * Refuses a route name at the first of three tests that fails: the general file name check with
 * its length limit, the reserved name of the voyage file, then the data set ending. The last two
 * ignore case, so "voyage" and "Plan.GDS" are refused too.
 */
#include "src/rps/RouteNames.h"

#include "src/framework/SafeFileName.h"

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

// The length test must come first: for a text shorter than the ending the unsigned subtraction
// would wrap.
bool EndsWithNoCase(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && EqualsNoCase(text.substr(text.size() - end.size()), end);
}

} // namespace

ErrorOr<void> Check(std::string_view name) {
    if (auto checked = SafeFileName::Check(name, "route", MaxLength); checked.IsError())
        return checked;
    if (EqualsNoCase(name, "VOYAGE"))
        return Error("\"VOYAGE\" is the name of the voyage file and cannot name a route");
    if (EndsWithNoCase(name, ".gds"))
        return Error("Names ending \".gds\" belong to mariner data sets and cannot name a route");
    return Ok{};
}

} // namespace RouteNames
