/*
 * Keeps the process-wide table of window classes and serves registration, lookup, class
 * information and the class longs. Both registration calls end in Register, which validates,
 * rejects duplicates and stores a copy; lookups turn a name or atom into an atom and search by
 * that. Classes are shared objects, so a window or a caller holding one keeps it alive after it
 * leaves the table. The table and the class fields are used under WindowLock, and system classes
 * are registered before the first search made through FindWindowClass.
 */
#include "platform/win32/window/WindowClass.h"

#include "platform/win32/kernel/LastError.h"
#include "platform/win32/window/DefWindowProc.h"
#include "platform/win32/window/RegisteredMessages.h"
#include "platform/win32/window/SystemClasses.h"
#include "platform/win32/window/UserConstants.h"
#include "platform/win32/window/Window.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

// Register's limit for class bytes and window bytes separately: 40000 is accepted, 40001 refused.
constexpr int kMaxExtraBytes = 40000;

std::vector<std::shared_ptr<WindowClass>>& Classes() {
    // Allocated once and not freed, so the table remains usable while other statics are being
    // destroyed at exit.
    static auto* classes = new std::vector<std::shared_ptr<WindowClass>>;
    return *classes;
}

ATOM AtomOf(LPCSTR nameOrAtom) {
    if (!nameOrAtom)
        return 0;
    // An integer resource is a small number stored in the pointer, so it must be recognised before
    // anything reads it as a string.
    if (IS_INTRESOURCE(nameOrAtom))
        return static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(nameOrAtom));
    return FindAtomName(nameOrAtom);
}

// WindowLock held.
std::vector<std::shared_ptr<WindowClass>>::iterator FindLocked(LPCSTR nameOrAtom) {
    ATOM atom = AtomOf(nameOrAtom);
    auto& classes = Classes();
    // Atom 0 stands for no name, and the test against it makes a null name give end() instead of
    // matching a class whose atom was left at 0.
    return std::find_if(classes.begin(), classes.end(),
                        [atom](const auto& c) { return atom != 0 && c->atom == atom; });
}

ATOM Register(const WNDCLASSEXA& wc) {
    // The test order matters: the first character is read only once the pointer is known to be
    // neither null nor an integer atom. Registration needs a real string, although lookups accept
    // atoms.
    if (!wc.lpszClassName || (!IS_INTRESOURCE(wc.lpszClassName) && !*wc.lpszClassName) ||
        IS_INTRESOURCE(wc.lpszClassName) || wc.cbClsExtra < 0 || wc.cbWndExtra < 0 ||
        wc.cbClsExtra > kMaxExtraBytes || wc.cbWndExtra > kMaxExtraBytes) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Held from the duplicate check to the push_back, so two threads cannot both register the same
    // name.
    WindowGuard guard(WindowLock());
    if (FindLocked(wc.lpszClassName) != Classes().end()) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    // Added after the duplicate check, so a refused duplicate does not add the atom a second time.
    ATOM atom = AddAtomName(wc.lpszClassName);
    if (!atom) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    auto c = std::make_shared<WindowClass>();
    c->name = wc.lpszClassName;
    c->atom = atom;
    c->style = wc.style;
    c->proc = wc.lpfnWndProc;
    c->windowExtraBytes = wc.cbWndExtra;
    c->instance = wc.hInstance;
    c->icon = wc.hIcon;
    c->smallIcon = wc.hIconSm;
    c->cursor = wc.hCursor;
    c->background = wc.hbrBackground;
    // A string menu name is copied so that the caller's buffer may go away; an integer resource is
    // kept as the pointer value it is. Fill later reports whichever of the two is set.
    if (wc.lpszMenuName && !IS_INTRESOURCE(wc.lpszMenuName)) {
        c->menuName = wc.lpszMenuName;
        c->menuResource = nullptr;
    } else {
        c->menuResource = wc.lpszMenuName;
    }
    c->classExtraBytes.assign(static_cast<std::size_t>(wc.cbClsExtra), 0);
    Classes().push_back(std::move(c));
    return atom;
}

// Leaves cbSize alone. The two string pointers it hands out point into the class object, so they
// last no longer than that object and its strings do.
void Fill(const WindowClass& c, WNDCLASSEXA& wc) {
    wc.style = c.style;
    wc.lpfnWndProc = c.proc;
    wc.cbClsExtra = static_cast<int>(c.classExtraBytes.size());
    wc.cbWndExtra = c.windowExtraBytes;
    wc.hInstance = c.instance;
    wc.hIcon = c.icon;
    wc.hIconSm = c.smallIcon;
    wc.hCursor = c.cursor;
    wc.hbrBackground = c.background;
    wc.lpszMenuName = c.menuName.empty() ? c.menuResource : c.menuName.c_str();
    wc.lpszClassName = c.name.c_str();
}

} // namespace

void EnsureSystemClasses() {
    static std::once_flag once;
    // RegisterSystemClasses must not reach FindWindowClass, because a nested call_once on the same
    // flag would deadlock.
    std::call_once(once, RegisterSystemClasses);
}

std::shared_ptr<WindowClass> FindWindowClass(LPCSTR nameOrAtom) {
    EnsureSystemClasses();
    WindowGuard guard(WindowLock());
    auto it = FindLocked(nameOrAtom);
    // Returns a shared reference, so the class outlives the lock and even a later
    // UnregisterClassA.
    return it == Classes().end() ? nullptr : *it;
}

std::shared_ptr<WindowClass> DesktopWindowClass() {
    // This object is not put in Classes(), so it keeps atom 0 and FindWindowClass does not return
    // it.
    static auto desktop = [] {
        auto c = std::make_shared<WindowClass>();
        c->name = "#32769";
        c->proc = DefWindowProcA;
        return c;
    }();
    return desktop;
}

ATOM RegisterClassA(const WNDCLASSA* wc) {
    if (!wc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The shorter record has no small icon, so that field becomes null; from here both forms pass
    // the same checks.
    WNDCLASSEXA ex{sizeof(WNDCLASSEXA), wc->style, wc->lpfnWndProc, wc->cbClsExtra, wc->cbWndExtra,
                   wc->hInstance,       wc->hIcon, wc->hCursor,     wc->hbrBackground, wc->lpszMenuName,
                   wc->lpszClassName,   nullptr};
    return Register(ex);
}

ATOM RegisterClassExA(const WNDCLASSEXA* wc) {
    if (!wc || wc->cbSize != sizeof(WNDCLASSEXA)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return Register(*wc);
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE) {
    WindowGuard guard(WindowLock());
    auto it = FindLocked(className);
    if (it == Classes().end()) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // A class with windows stays registered; the count is read under the same lock that guards it.
    if ((*it)->windowCount > 0) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    // Drops only the table's reference; other holders of the shared pointer keep the object.
    Classes().erase(it);
    return TRUE;
}

BOOL GetClassInfoExA(HINSTANCE, LPCSTR className, WNDCLASSEXA* wc) {
    if (!wc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto c = FindWindowClass(className);
    if (!c) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    WindowGuard guard(WindowLock());
    Fill(*c, *wc);
    // Success is reported as the class atom, which is nonzero for a registered class, and not as
    // TRUE.
    return c->atom;
}

BOOL GetClassInfoA(HINSTANCE instance, LPCSTR className, WNDCLASSA* wc) {
    if (!wc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    WNDCLASSEXA ex{};
    ex.cbSize = sizeof ex;
    BOOL result = GetClassInfoExA(instance, className, &ex);
    // On failure the caller's record is left as it was.
    if (result)
        *wc = {ex.style,   ex.lpfnWndProc, ex.cbClsExtra,     ex.cbWndExtra,    ex.hInstance,
               ex.hIcon,   ex.hCursor,     ex.hbrBackground, ex.lpszMenuName, ex.lpszClassName};
    return result;
}

int GetClassNameA(HWND hwnd, LPSTR buffer, int bufferSize) {
    auto window = FindWindowObject(hwnd);
    if (!window)
        return 0;
    if (!buffer || bufferSize <= 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    WindowGuard guard(WindowLock());
    const std::string& name = window->windowClass->name;
    // One byte is kept for the terminator: the name "Button" with a buffer of 4 gives "But" and
    // returns 3, while a buffer of 1 gives an empty string and 0.
    std::size_t n = std::min<std::size_t>(name.size(), static_cast<std::size_t>(bufferSize - 1));
    std::memcpy(buffer, name.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

ULONG_PTR GetClassLongPtrA(HWND hwnd, int index) {
    auto window = FindWindowObject(hwnd);
    if (!window)
        return 0;
    WindowGuard guard(WindowLock());
    const WindowClass& c = *window->windowClass;
    switch (index) {
    case GCLP_HBRBACKGROUND: return reinterpret_cast<ULONG_PTR>(c.background);
    case GCLP_HCURSOR: return reinterpret_cast<ULONG_PTR>(c.cursor);
    case GCLP_HICON: return reinterpret_cast<ULONG_PTR>(c.icon);
    case GCLP_HICONSM: return reinterpret_cast<ULONG_PTR>(c.smallIcon);
    case GCLP_HMODULE: return reinterpret_cast<ULONG_PTR>(c.instance);
    case GCLP_WNDPROC: return reinterpret_cast<ULONG_PTR>(c.proc);
    case GCL_STYLE: return c.style;
    case GCL_CBWNDEXTRA: return static_cast<ULONG_PTR>(c.windowExtraBytes);
    case GCL_CBCLSEXTRA: return c.classExtraBytes.size();
    case GCW_ATOM: return c.atom;
    default:
        // The whole LONG_PTR must fit: with 16 class bytes and 8-byte values, index 8 is the last
        // accepted and 9 fails. The copy goes through memcpy because the index need not be
        // aligned.
        if (index >= 0 && static_cast<std::size_t>(index) + sizeof(LONG_PTR) <= c.classExtraBytes.size()) {
            LONG_PTR value;
            std::memcpy(&value, c.classExtraBytes.data() + index, sizeof value);
            return static_cast<ULONG_PTR>(value);
        }
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
}

ULONG_PTR SetClassLongPtrA(HWND hwnd, int index, LONG_PTR value) {
    auto window = FindWindowObject(hwnd);
    if (!window)
        return 0;
    WindowGuard guard(WindowLock());
    WindowClass& c = *window->windowClass;
    ULONG_PTR old = 0;
    // Saves the old value and stores the new one. The C-style casts let one lambda serve handles,
    // procedure pointers and integers alike.
    auto swap = [&](auto& field) {
        old = (ULONG_PTR)(field);
        field = (std::remove_reference_t<decltype(field)>)(value);
    };
    // Each change affects the class shared by its windows, but a new procedure leaves existing
    // windows alone because each has its own proc field. The module, size and atom indexes can be
    // read but not set: they reach the default branch and fail as negative.
    switch (index) {
    case GCLP_HBRBACKGROUND: swap(c.background); break;
    case GCLP_HCURSOR: swap(c.cursor); break;
    case GCLP_HICON: swap(c.icon); break;
    case GCLP_HICONSM: swap(c.smallIcon); break;
    case GCLP_WNDPROC: swap(c.proc); break;
    case GCL_STYLE: swap(c.style); break;
    default:
        if (index >= 0 && static_cast<std::size_t>(index) + sizeof(LONG_PTR) <= c.classExtraBytes.size()) {
            LONG_PTR previous;
            std::memcpy(&previous, c.classExtraBytes.data() + index, sizeof previous);
            std::memcpy(c.classExtraBytes.data() + index, &value, sizeof value);
            return static_cast<ULONG_PTR>(previous);
        }
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    return old;
}

// The result is cut to 32 bits, so on a 64-bit build pointers and handles need the LongPtr form.
DWORD GetClassLongA(HWND hwnd, int index) { return static_cast<DWORD>(GetClassLongPtrA(hwnd, index)); }
DWORD SetClassLongA(HWND hwnd, int index, LONG value) {
    return static_cast<DWORD>(SetClassLongPtrA(hwnd, index, value));
}
