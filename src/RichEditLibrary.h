// The rich edit control's library "RICHED32.DLL", loaded with the other static set-up of the
// program (priority 32) and freed at exit when it was loaded; the object information window
// needs it.
#pragma once

#include "platform/win32/WinTypes.h"

class StartupTable;

class TRichEditLibrary {
public:
    TRichEditLibrary() = default;
    ~TRichEditLibrary() { Free(); }
    TRichEditLibrary(const TRichEditLibrary&) = delete;
    TRichEditLibrary& operator=(const TRichEditLibrary&) = delete;

    void Load();
    void Free();
    HMODULE Handle() const { return m_module; }

private:
    HMODULE m_module = nullptr;
};

// Adds the library's load and free to the program's tables.
void RegisterRichEditLibrary(StartupTable& table);
