// One change of a mariner data set as the user makes it: inside the set's editing bracket, so
// that an exception still ends the edit and frees its locks, and saved with the bracket's end.
// A bracket that does not get its lock, a change that throws or a save that fails is shown in a
// message box naming the set; the set and its file stay as they were.
#pragma once

#include "platform/win32/WinTypes.h"

#include <functional>

class TGeoDataSet;

// True when the change was made and saved.
bool EditMarinerSet(TGeoDataSet& dataSet, const std::function<void()>& change, HWND owner = nullptr);
