// TranslateMessage: key presses that make characters post WM_CHAR (WM_SYSCHAR with Alt), by
// the keyboard layout of a US keyboard, with Shift, Caps Lock and Ctrl.
#include "platform/win32/window/Input.h"
#include "platform/win32/window/Messages.h"
#include "platform/win32/window/UserConstants.h"

namespace {

// The character of a key, or 0 for keys that make none.
int CharacterOf(int vk, bool shift, bool caps, bool control) {
    // Virtual key codes of letters equal the uppercase ASCII codes. Ctrl wins over Shift and Caps
    // Lock and gives control codes 1 to 26: Ctrl+C is 67 - 65 + 1 = 3.
    if (vk >= 'A' && vk <= 'Z') {
        if (control)
            return vk - 'A' + 1;
        // Shift and Caps Lock cancel each other, so both together give a lowercase letter.
        bool upper = shift != caps;
        return upper ? vk : vk - 'A' + 'a';
    }
    // Ctrl with a key other than a letter makes no character, not even for Enter or Space.
    if (control)
        return 0;
    // The string is indexed by digit: Shift+2 picks '@' and Shift+0 picks ')'.
    if (vk >= '0' && vk <= '9')
        return shift ? ")!@#$%^&*("[vk - '0'] : vk;
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
        return '0' + (vk - VK_NUMPAD0);
    switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_BACK: return '\b';
    case VK_TAB: return '\t';
    case VK_ESCAPE: return 0x1B;
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DECIMAL: return '.';
    case VK_DIVIDE: return '/';
    case VK_OEM_1: return shift ? ':' : ';';
    case VK_OEM_PLUS: return shift ? '+' : '=';
    case VK_OEM_COMMA: return shift ? '<' : ',';
    case VK_OEM_MINUS: return shift ? '_' : '-';
    case VK_OEM_PERIOD: return shift ? '>' : '.';
    case VK_OEM_2: return shift ? '?' : '/';
    case VK_OEM_3: return shift ? '~' : '`';
    case VK_OEM_4: return shift ? '{' : '[';
    case VK_OEM_5: return shift ? '|' : '\\';
    case VK_OEM_6: return shift ? '}' : ']';
    case VK_OEM_7: return shift ? '"' : '\'';
    default: return 0;
    }
}

} // namespace

// Returns TRUE for each of the four key messages, whether or not a character was posted.
BOOL TranslateMessage(const MSG* msg) {
    if (!msg)
        return FALSE;
    bool system = msg->message == WM_SYSKEYDOWN;
    if (msg->message != WM_KEYDOWN && !system)
        return msg->message == WM_KEYUP || msg->message == WM_SYSKEYUP;
    int vk = static_cast<int>(msg->wParam & 0xFF);
    // GetKeyState reflects the last retrieved input, so the modifiers are those in force at this
    // key press.
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool caps = (GetKeyState(VK_CAPITAL) & 1) != 0;
    bool control = GetKeyState(VK_CONTROL) < 0;
    // With Alt in play Ctrl is ignored, so a system key yields its plain character.
    int character = CharacterOf(vk, shift, caps, control && !system);
    // Posted messages are searched before input, so the character is retrieved ahead of the next
    // queued key. It keeps the key data of its key press.
    if (character)
        PostMessageA(msg->hwnd, system ? WM_SYSCHAR : WM_CHAR, static_cast<WPARAM>(character), msg->lParam);
    return TRUE;
}
