#include "platform/win32/window/SystemClasses.h"

void RegisterSystemClasses() {
    // One registrar per control module, each registering its classes with CS_GLOBALCLASS.
}
