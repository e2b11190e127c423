/*
 * Keeps a list of owned strings in which each text occurs once; lookups walk it from the head and
 * compare exactly.
 */
#include "src/mob/PVString.h"

TPVString* TPVString::TList::Find(std::string_view text) const {
    for (TPVString* item = head(); item; item = next(item))
        if (item->m_text == text)
            return item;
    return nullptr;
}

bool TPVString::TList::Add(std::string_view text) {
    if (Find(text))
        return false;
    addTail(new TPVString(text));
    return true;
}

bool TPVString::TList::Remove(std::string_view text) {
    TPVString* item = Find(text);
    if (!item)
        return false;
    // Unlinked before it is deleted, so the list never points at a freed item.
    remove(item);
    delete item;
    return true;
}

bool TPVString::TList::Contains(std::string_view text) const {
    return Find(text) != nullptr;
}

void TPVString::TList::Assign(const TList& other) {
    // Without this test, Clear would empty the source before it is copied.
    if (&other == this)
        return;
    Clear();
    for (TPVString* item = other.head(); item; item = next(item))
        Add(item->m_text);
}

void TPVString::TList::Clear() {
    while (TPVString* item = delHead())
        delete item;
}
