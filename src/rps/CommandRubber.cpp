/*
 * Puts a command's rubber object on a map window or takes it off, and switches the cursor to
 * match.
 */
#include "src/rps/CommandRubber.h"

#include "platform/win32/windows.h"
#include "src/rps/RouteEditDrawing.h"
#include "src/rps/RubberObjects.h"
#include "src/zev/MapCursors.h"
#include "src/zev/MapWindow.h"

GeoPoint CommandRubberStart(TMapWindow& window) {
    GeoPoint cursor;
    if (!CursorPosition(window, cursor))
        cursor = window.Centre;
    return cursor;
}

bool AddCommandRubber(TMapWindow& window, TRouteRubberObject* rubber) {
    // Any result but 0 is a refusal: the cursor stays as it was, and TCommandRubber drops the
    // object.
    if (window.AddRubberObject(rubber) != 0)
        return false;
    window.SetCursor(nullptr, IDC_ARROW);
    return true;
}

void RemoveCommandRubber(TMapWindow& window, TRouteRubberObject* rubber) {
    window.RemoveRubberObject(rubber);
    window.SetCursor(window.GetModule(), kMapMoveCursor);
}
