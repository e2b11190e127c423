// A module: the program or a library whose resources windows and dialogs load. The program's
// own module has the null instance handle, which the window system takes for "this program".
#pragma once

#include "platform/win32/WinTypes.h"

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

private:
    std::string m_name;
    HINSTANCE m_instance;
};
