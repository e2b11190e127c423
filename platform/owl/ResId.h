// A resource named either by an integer id (MAKEINTRESOURCE) or by a string. The string form is
// copied, so a TResId may outlive the text it was made from.
#pragma once

#include "platform/win32/WinTypes.h"

#include <cstdint>
#include <string>

class TResId {
public:
    TResId() = default;
    TResId(int id) : m_id(static_cast<WORD>(id)) {}
    // A pointer whose value fits a WORD is an integer id, as the window system encodes them.
    TResId(LPCSTR name) {
        if (name == nullptr)
            return;
        if (reinterpret_cast<std::uintptr_t>(name) <= 0xFFFF)
            m_id = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name));
        else
            m_name = name;
    }
    TResId(const std::string& name) : m_name(name) {}

    bool IsString() const { return !m_name.empty(); }
    bool IsNull() const { return !IsString() && m_id == 0; }
    WORD Id() const { return m_id; }
    const std::string& Name() const { return m_name; }
    // The form the window system's resource functions take; valid while this TResId lives.
    LPCSTR Resource() const {
        return IsString() ? m_name.c_str() : reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(m_id));
    }
    operator LPCSTR() const { return Resource(); }
    friend bool operator==(const TResId& a, const TResId& b) { return a.m_id == b.m_id && a.m_name == b.m_name; }

private:
    WORD m_id = 0;
    std::string m_name;
};
