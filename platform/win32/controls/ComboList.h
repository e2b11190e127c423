// What the list box of a combo box tells the combo box beyond the list box notifications.
// A list box with LBS_COMBOBOX sends its notifications (always, LBS_NOTIFY or not) to the
// window given as the creation parameter, not to its parent or owner, and sends these codes
// in WM_COMMAND as well:
#pragma once

#include "platform/win32/WinTypes.h"

// The button went up over an item of a dropped list: that item is chosen.
constexpr WORD kComboListPicked = 0x7F01;
// The button went down outside a dropped list: it closes without a choice.
constexpr WORD kComboListDismissed = 0x7F02;

// The class of the drop-down list (the list box's procedure, as a topmost popup).
constexpr const char* kComboListClass = "ComboLBox";
