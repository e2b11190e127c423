// The one path every dialog is built by (CreateDialog* and DialogBox*).
#pragma once

#include "platform/win32/dialogs/Dialog.h"

#include <cstdint>
#include <span>

enum class DialogMode { Modeless, Modal };

// Builds the dialog of a template's bytes; null (and the last error) when the template is
// malformed, its class or a needed item cannot be made, or WM_INITDIALOG destroyed it.
// A modal dialog is left hidden for its loop to show.
HWND CreateDialogFromBytes(HINSTANCE instance, std::span<const std::uint8_t> bytes, HWND parent, DLGPROC proc,
                           LPARAM initParam, DialogMode mode);

// The bytes of a dialog resource of a module, or an empty span (and the last error).
std::span<const std::uint8_t> DialogResourceBytes(HINSTANCE instance, LPCSTR templateName);
// The bytes of a template in memory. Its length is not known to the caller, so the span
// reaches as far as the largest template could; parsing reads only what the template holds.
std::span<const std::uint8_t> DialogMemoryBytes(LPCDLGTEMPLATEA dialogTemplate);
