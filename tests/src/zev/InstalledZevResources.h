// Map windows make their caption from the program's resources: a fixture member placed before
// its map windows installs them.
#pragma once

#include "src/ZevResources.h"

struct TInstalledZevResources {
    TInstalledZevResources() { InstallZevResources(); }
};
