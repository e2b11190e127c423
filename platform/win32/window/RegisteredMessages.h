// Registered window messages and the atom table behind them and behind class names: one
// process-wide table of names, compared without regard to case, numbered from 0xC000 up.
#pragma once

#include "platform/win32/WinTypes.h"

#include <string>
#include <string_view>

// The id of a name, the same for every caller; 0 for a null or empty name, or when the
// table is full (ERROR_NOT_ENOUGH_MEMORY).
UINT RegisterWindowMessageA(LPCSTR name);
#define RegisterWindowMessage RegisterWindowMessageA

// The atom of a name, added when new (0 when the name is empty or the table is full).
ATOM AddAtomName(std::string_view name);
// The atom of a name already added, or 0.
ATOM FindAtomName(std::string_view name);
// The name of an atom, or empty for one never handed out.
std::string AtomNameOf(ATOM atom);
