/*
 * Makes the built-in control, menu and dialog window classes available by calling each module's
 * registrar once, in a fixed sequence.
 */
#include "platform/win32/window/SystemClasses.h"

#include "platform/win32/controls/Button.h"
#include "platform/win32/controls/ComboBox.h"
#include "platform/win32/controls/DateEntry.h"
#include "platform/win32/controls/Edit.h"
#include "platform/win32/controls/ListBox.h"
#include "platform/win32/controls/ListView.h"
#include "platform/win32/controls/PositionEntry.h"
#include "platform/win32/controls/RichEdit.h"
#include "platform/win32/controls/ScrollBar.h"
#include "platform/win32/controls/Static.h"
#include "platform/win32/controls/Trackbar.h"
#include "platform/win32/controls/TreeView.h"
#include "platform/win32/controls/UpDown.h"
#include "platform/win32/dialogs/Dialog.h"
#include "platform/win32/menus/PopupWindow.h"

// Run this before creating any window of these classes, since CreateWindowEx fails for an unknown
// class name. Being global, the classes are found from any module instance, so TWindow::Register
// accepts them as existing. No result is reported to the caller.
void RegisterSystemClasses() {
    // One registrar per control module, each registering its classes with CS_GLOBALCLASS.
    RegisterButtonClass();
    RegisterComboBoxClass();
    RegisterDateEntryClass();
    RegisterEditClass();
    RegisterListBoxClass();
    RegisterListViewClass();
    RegisterMenuClass();
    RegisterPositionEntryClass();
    RegisterRichEditClass();
    RegisterScrollBarClass();
    RegisterStaticClass();
    RegisterTrackbarClass();
    RegisterTreeViewClass();
    RegisterUpDownClass();
    RegisterDialogClass();
}
