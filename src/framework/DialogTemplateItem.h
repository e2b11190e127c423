// One item of a dialog template built in code: a visible child (WS_CHILD | WS_VISIBLE are added
// to `style`) of the class named, in dialog units.
#pragma once

#include "platform/win32/resources/DialogTemplate.h"

DialogItemSpec TemplateItem(const char* windowClass, const char* text, int id, DWORD style, short x, short y,
                            short cx, short cy);

// A dialog template built in code, in the dialogs' font (MS Sans Serif, 8 points): DS_SETFONT is
// added to `style`; the size is in dialog units. The caller adds the caption and the items.
DialogSpec TemplateDialog(DWORD style, short cx, short cy);
