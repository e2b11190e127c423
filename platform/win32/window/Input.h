// Mouse and keyboard input: the devices' events enter through the Queue* functions (from the
// presenter or a test, any thread), go to the window under the cursor, the capture window or
// the focus window, and become messages in that window's thread when it retrieves them: a
// WM_NCHITTEST decides client or non-client messages, WM_SETCURSOR sets the cursor, a button
// press activates the top-level window (WM_MOUSEACTIVATE), a second press within the
// double-click time and distance gives a double click for CS_DBLCLKS classes. Keys carry the
// classic key data: repeat count (bits 0-15), scan code (16-23), extended (24), Alt held (29),
// previous state (30) and transition (31, set for key up).
#pragma once

#include "platform/win32/WinTypes.h"

struct MSG;
class ThreadQueue;
struct RawInput;

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

void QueueMouseMove(POINT screenPt);
void QueueMouseButton(MouseButton button, bool down);
void QueueMouseWheel(int delta); // multiples of WHEEL_DELTA
void QueueKey(int virtualKey, bool down, UINT scanCode = 0, bool extended = false);
void QueueChar(unsigned char character);

BOOL GetCursorPos(LPPOINT point);
BOOL SetCursorPos(int x, int y);
SHORT GetKeyState(int virtualKey);      // as of the last message this thread retrieved
SHORT GetAsyncKeyState(int virtualKey); // as the devices are now
BOOL GetKeyboardState(BYTE* state);
BOOL SetKeyboardState(const BYTE* state);
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture(); // the capture window when it belongs to the calling thread

// Internal to the message loop.
POINT CursorPosition();
bool ConvertInput(const RawInput& raw, MSG& out);
void UpdateKeyState(ThreadQueue& queue, const MSG& msg);
void ForgetCapture(HWND hwnd); // DestroyWindow
