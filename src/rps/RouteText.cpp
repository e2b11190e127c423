/*
 * Fills the first "%s" with the name, if there is one, and throws.
 */
#include "src/rps/RouteText.h"

void ThrowRouteText(const char* format, const std::string& name) {
    std::string text(format);
    const std::size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, name);
    throw TRouteFailure(text);
}
