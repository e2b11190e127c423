// TECSEvent: one event of the events window: a type, a text, flags, a level word, an optional
// position, a lifetime and the time it happened, and the owner that may remove it. Events come
// from a pool of fixed-size objects (31 to a block); a text shorter than the inline buffer lives
// in the event itself.
//
// The level word orders events: bits 31-30 are the level (0 alarm, 1 warning, 2 normal; 3 counts
// as 2), the lower bits order events within a level.
#pragma once

#include "engine/core/TinyObjectAllocator.h"
#include "engine/geo/GeoPoint.h"

#include <cstddef>
#include <cstdint>

class TECSEvent {
public:
    static constexpr std::size_t kInlineTextSize = 92;
    static constexpr std::uint32_t kShowable = 0x4;         // may be shown in the message line
    static constexpr std::uint32_t kOwnerRemovable = 0x20;  // may be removed by its owner
    static constexpr std::int32_t kNoPositionLat = INT32_MIN;
    static constexpr int kAlarm = 0;
    static constexpr int kWarning = 1;
    static constexpr int kNormal = 2;
    static constexpr int kLevelCount = 3;

    // time 0: now. position null: none (longitude 0, latitude kNoPositionLat).
    TECSEvent(std::int32_t type, const char* text, std::uint32_t flags, std::uint32_t levelWord,
              const GeoPoint* position, std::uint32_t lifetimeS, const void* owner, std::uint32_t time = 0);
    TECSEvent(const TECSEvent& other);
    TECSEvent& operator=(const TECSEvent& other);
    ~TECSEvent();

    static void* operator new(std::size_t size);
    static void operator delete(void* event);

    // 0 to 2.
    int Level() const { return LevelOf(levelWord); }
    static int LevelOf(std::uint32_t levelWord) {
        const int level = static_cast<int>(levelWord >> 30);
        return level > kNormal ? kNormal : level;
    }
    // Null for an empty text.
    const char* Text() const { return m_text; }
    bool HasPosition() const { return position.lat != kNoPositionLat; }

    std::int32_t type;
    std::uint32_t flags;
    std::uint32_t levelWord;
    GeoPoint position;
    std::uint32_t lifetimeS;
    std::uint32_t time; // seconds since 1970
    const void* owner;   // compared only

    static TNamedTinyAllocator TOAllocator;

private:
    void SetText(const char* text);
    void FreeText();

    char* m_text = nullptr; // m_inline, a heap copy, or null
    char m_inline[kInlineTextSize];
};
