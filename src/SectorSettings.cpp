/*
 * Holds the process's one settings object, built on the first call.
 */
#include "src/SectorSettings.h"

TSectorSettings& SectorSettings() {
    static TSectorSettings settings;
    return settings;
}
