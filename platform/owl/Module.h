// A module: the program or a library whose resources windows and dialogs load. The program's
// own module has the null instance handle, which the window system takes for "this program".
//
// The resource members load from this module's resource table; what they give out (bitmaps,
// accelerator tables) belongs to the caller as with the window system's own functions, except
// cursors and icons, which stay the module's. The window system's A/W name macros are in force
// here (LoadCursor, LoadIcon), so these members take the same names wherever the framework is used.
#pragma once

#include "platform/owl/ResId.h"
#include "platform/win32/WinTypes.h"
#include "platform/win32/kernel/FilePaths.h"
#include "platform/win32/resources/AcceleratorResource.h"
#include "platform/win32/resources/ResourceTable.h"
#include "platform/win32/resources/StringTable.h"
#include "platform/win32/window/Cursors.h"
#include "platform/win32/window/Icons.h"

#include <string>

class TModule {
public:
    explicit TModule(std::string name, HINSTANCE instance = nullptr) : m_name(std::move(name)), m_instance(instance) {}
    virtual ~TModule() = default;
    TModule(const TModule&) = delete;
    TModule& operator=(const TModule&) = delete;

    const std::string& GetName() const { return m_name; }
    HINSTANCE GetInstance() const { return m_instance; }
    operator HINSTANCE() const { return m_instance; }

    // Copies at most size - 1 characters and a terminator; 0 when the string does not exist.
    int LoadString(UINT id, char* buffer, int size) const;
    // The whole string, empty when it does not exist.
    std::string LoadString(UINT id) const;
    HBITMAP LoadBitmap(TResId id) const;
    HCURSOR LoadCursor(TResId id) const;
    HICON LoadIcon(TResId id) const;
    HACCEL LoadAccelerators(TResId id) const;
    // A new menu from the module's menu resource, the caller's to destroy; null when none.
    HMENU LoadMenu(TResId id) const;
    // The template bytes of a resource: FindResource, then LoadResource and LockResource (null
    // at the first step that fails), and SizeofResource for their count.
    HRSRC FindResource(TResId id, LPCSTR type) const;
    HGLOBAL LoadResource(HRSRC resource) const;
    static const void* LockResource(HGLOBAL data);
    DWORD SizeofResource(HRSRC resource) const;
    // The module's file path, cut to size - 1 characters; the length copied.
    int GetModuleFileName(char* buffer, int size) const;

private:
    std::string m_name;
    HINSTANCE m_instance;
};
