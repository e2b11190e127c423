// Input injection for tests and tools: the mouse and keyboard as a user would work them,
// through the same entry the presenter feeds. Coordinates are screen pixels.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/win32/window/Input.h"

#include <string_view>

namespace Inject {

void MouseMove(int x, int y);
void MouseDown(MouseButton button = MouseButton::Left);
void MouseUp(MouseButton button = MouseButton::Left);
// Move there, press and release.
void Click(int x, int y, MouseButton button = MouseButton::Left);
void Wheel(int delta);
void KeyDown(int virtualKey);
void KeyUp(int virtualKey);
// Down and up, with the modifiers given held around it.
void KeyPress(int virtualKey, bool shift = false, bool control = false, bool alt = false);
// Characters as typed text (WM_CHAR), without key presses.
void Text(std::string_view text);

} // namespace Inject
