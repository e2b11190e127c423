// Data files of a route directory that no voyage index names: what a stop between a data file's
// creation and its entry in the index leaves behind (a kill, a power loss). Left alone, such a
// file stays for ever and pushes the next file begun in its minute to another name.
#pragma once

#include <string>
#include <vector>

struct TStrayLogFiles {
    std::vector<std::string> removed; // held no event: no bytes, or (a beginning of) the signature
    std::vector<std::string> kept;    // anything longer, which may hold events: never removed
};

// Looks at every "*.lbk" of directory (ending in a separator) that no "*.mf" there names (by file
// name, so that an archive moved with its indexes keeps its files) and removes those that hold
// no event.
TStrayLogFiles RemoveStrayLogFiles(const std::string& directory);
