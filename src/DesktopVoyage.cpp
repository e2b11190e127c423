// The desktop's voyage actions: the voyage commands following the fix, starting a voyage through
// the start voyage dialog, ending, suspending and restoring it with its route monitoring window,
// the autopilot's voyage flag and the logbook kept for it.
#include "src/ECSDesktop.h"

void TECSDesktop::EnableVoyage(bool) {}

void TECSDesktop::StartVoyage(TVoyagePlan*) {}

void TECSDesktop::EndVoyage() {}

bool TECSDesktop::SuspendVoyage() {
    return false;
}

bool TECSDesktop::RestoreVoyage() {
    return false;
}

void TECSDesktop::ToggleAutoPilotDialog() {}

void TECSDesktop::CloseAutoPilotDialog() {}
