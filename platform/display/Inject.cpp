/*
 * Turns scripted mouse and keyboard actions into calls of the input queue functions, in the order
 * a real device would cause them.
 */
#include "platform/display/Inject.h"

#include "platform/win32/window/UserConstants.h"

namespace Inject {

void MouseMove(int x, int y) { QueueMouseMove({x, y}); }
void MouseDown(MouseButton button) { QueueMouseButton(button, true); }
void MouseUp(MouseButton button) { QueueMouseButton(button, false); }

void Click(int x, int y, MouseButton button) {
    MouseMove(x, y);
    MouseDown(button);
    MouseUp(button);
}

void Wheel(int delta) { QueueMouseWheel(delta); }
void KeyDown(int virtualKey) { QueueKey(virtualKey, true); }
void KeyUp(int virtualKey) { QueueKey(virtualKey, false); }

void KeyPress(int virtualKey, bool shift, bool control, bool alt) {
    if (shift)
        KeyDown(VK_SHIFT);
    if (control)
        KeyDown(VK_CONTROL);
    if (alt)
        KeyDown(VK_MENU);
    // Modifiers go down before the key and come up after it in reverse order, so the key is seen
    // with all of them held.
    KeyDown(virtualKey);
    KeyUp(virtualKey);
    if (alt)
        KeyUp(VK_MENU);
    if (control)
        KeyUp(VK_CONTROL);
    if (shift)
        KeyUp(VK_SHIFT);
}

void Text(std::string_view text) {
    // Without the cast, byte 0xE9 would become -23 instead of 233 where char is signed.
    for (char c : text)
        QueueChar(static_cast<unsigned char>(c));
}

} // namespace Inject
