/*
 * Manages the storage of an event and its text. Objects come from the shared pool, while the text
 * pointer leads to the inline buffer, to a heap copy or nowhere. Construction and assignment
 * therefore go through SetText, and release through FreeText, so that a copy never points into
 * another event's buffer.
 */
#include "src/events/ECSEvent.h"

#include "platform/classlib/TTime.h"

#include <cstring>
#include <new>

TNamedTinyAllocator TECSEvent::TOAllocator(sizeof(TECSEvent), 31);

TECSEvent::TECSEvent(std::int32_t type, const char* text, std::uint32_t flags, std::uint32_t levelWord,
                     const GeoPoint* position, std::uint32_t lifetimeS, const void* owner, std::uint32_t time)
    : type(type), flags(flags), levelWord(levelWord),
      position(position != nullptr ? *position : GeoPoint{0, kNoPositionLat}), lifetimeS(lifetimeS),
      time(time != 0 ? time : TTime().Seconds()), owner(owner) {
    SetText(text);
}

TECSEvent::TECSEvent(const TECSEvent& other)
    : type(other.type), flags(other.flags), levelWord(other.levelWord), position(other.position),
      lifetimeS(other.lifetimeS), time(other.time), owner(other.owner) {
    SetText(other.m_text);
}

TECSEvent& TECSEvent::operator=(const TECSEvent& other) {
    // Without this test FreeText would release the very text that is to be copied.
    if (this == &other)
        return *this;
    type = other.type;
    flags = other.flags;
    levelWord = other.levelWord;
    position = other.position;
    lifetimeS = other.lifetimeS;
    time = other.time;
    owner = other.owner;
    FreeText();
    SetText(other.m_text);
    return *this;
}

TECSEvent::~TECSEvent() {
    FreeText();
}

void* TECSEvent::operator new(std::size_t size) {
    // The pool's objects have one size, so a request of another size, as from a larger derived
    // class, fails with bad_alloc.
    void* memory = size == sizeof(TECSEvent) ? newTinyObject(TOAllocator) : nullptr;
    if (memory == nullptr)
        throw std::bad_alloc();
    return memory;
}

void TECSEvent::operator delete(void* event) {
    delTinyObject(TOAllocator, event);
}

// Does not release an earlier text: call FreeText first on an event that may have one.
void TECSEvent::SetText(const char* text) {
    const std::size_t length = text != nullptr ? std::strlen(text) : 0;
    if (length == 0) {
        m_text = nullptr;
        return;
    }
    // A text of 91 characters fills the 92 inline bytes with its terminator; one of 92 goes to the
    // heap.
    m_text = length < kInlineTextSize ? m_inline : new char[length + 1];
    std::memcpy(m_text, text, length + 1);
}

void TECSEvent::FreeText() {
    if (m_text != m_inline)
        delete[] m_text;
    m_text = nullptr;
}
