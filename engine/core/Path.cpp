/*
 * Builds the normalised directory text in a local string and copies it out only once its full
 * length is known to fit.
 */
#include "engine/core/Path.h"

#include <cstring>
#include <string>

char* newPath(char* target, const char* source, std::size_t targetSize) {
    if (!target || !source)
        return nullptr;
    std::string result;
    result.reserve(std::strlen(source) + 2);
    for (const char* walk = source; *walk; ++walk) {
        char c = *walk == '\\' ? '/' : *walk;
        if (c == '/' && !result.empty() && result.back() == '/')
            continue;
        result.push_back(c);
    }
    if (result.empty())
        result.push_back('.');
    if (result.back() != '/')
        result.push_back('/');
    // The + 1 is the terminating zero: "a\b" becomes "a/b/", four characters, and needs a
    // targetSize of 5.
    if (result.size() + 1 > targetSize)
        return nullptr;
    std::memcpy(target, result.c_str(), result.size() + 1);
    return target;
}
