/*
 * Both set-up calls just see that the system classes are registered. InitCommonControlsEx checks
 * dwSize first and never reads dwICC.
 */
#include "platform/win32/controls/CommonControls.h"

#include "platform/win32/kernel/LastError.h"
#include "platform/win32/window/SystemClasses.h"

void InitCommonControls() {
    EnsureSystemClasses();
}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
    if (!init || init->dwSize != sizeof(INITCOMMONCONTROLSEX)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    EnsureSystemClasses();
    return TRUE;
}
