/*
 * Fills dialog templates built in code: TemplateDialog gives the frame and its font, TemplateItem
 * one control to put in it.
 */
#include "src/framework/DialogTemplateItem.h"

#include "platform/win32/windows.h"

DialogItemSpec TemplateItem(const char* windowClass, const char* text, int id, DWORD style, short x, short y,
                            short cx, short cy) {
    DialogItemSpec item;
    item.style = WS_CHILD | WS_VISIBLE | style;
    item.x = x;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    item.id = static_cast<DWORD>(id);
    item.windowClass.text = windowClass;
    item.text.text = text;
    return item;
}

DialogSpec TemplateDialog(DWORD style, short cx, short cy) {
    DialogSpec dialog;
    // Without this flag a template carries no font, and the size and face below would go unused.
    dialog.style = style | DS_SETFONT;
    dialog.cx = cx;
    dialog.cy = cy;
    dialog.pointSize = 8;
    dialog.faceName = "MS Sans Serif";
    return dialog;
}
