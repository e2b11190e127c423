// TPVString: one text in an intrusive list; TPVString::TList keeps texts without duplicates
// (compared exactly, case included), in the order they were added: the names of data sets.
#pragma once

#include "engine/core/DList.h"

#include <cstdint>
#include <string>
#include <string_view>

class TPVString : public TGDLink<TPVString> {
public:
    explicit TPVString(std::string_view text) : m_text(text) {}
    const std::string& Text() const { return m_text; }

    class TList : public TGSDList<TPVString> {
    public:
        TList() = default;
        ~TList() { Clear(); }
        TList(const TList&) = delete;
        TList& operator=(const TList&) = delete;

        // False when the text is present; else appended at the tail.
        bool Add(std::string_view text);
        bool Remove(std::string_view text);
        bool Contains(std::string_view text) const;
        // Clears, then adds each text of the other list in order.
        void Assign(const TList& other);
        void Clear();

    private:
        TPVString* Find(std::string_view text) const;
    };

private:
    std::string m_text;
};
