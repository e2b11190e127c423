// newPath: a directory text in the one form file names are appended to.
#pragma once

#include <cstddef>

// Writes source into target (they may be the same buffer of targetSize bytes) with every '\'
// turned into '/', runs of separators folded into one, and exactly one '/' at the end; an empty
// source becomes "./". Returns target, or null (target unchanged) when the result and its
// terminating zero do not fit targetSize.
char* newPath(char* target, const char* source, std::size_t targetSize);
