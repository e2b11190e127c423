/*
 * Converts between ACCEL entries and the bytes of an accelerator resource. Both directions treat
 * the 0x80 flag as a mark of the stored form only: building sets it on the last entry, loading
 * strips it before the entries reach CreateAcceleratorTableA.
 */
#include "platform/win32/resources/AcceleratorResource.h"

#include "platform/win32/kernel/LastError.h"
#include "platform/win32/resources/ResourceBytes.h"
#include "platform/win32/resources/ResourceTable.h"
#include "platform/win32/window/Accelerators.h"

#include <span>

namespace {
constexpr WORD kLastEntry = 0x80;
}

std::vector<std::uint8_t> BuildAcceleratorTable(const std::vector<ACCEL>& entries) {
    ResourceWriter out;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // A mark carried in by the caller is cleared, since one in mid-table would end loading
        // early. Flags 0x09 and 0x11 are stored as 0x09 and 0x91.
        WORD flags = static_cast<WORD>(entries[i].fVirt & ~kLastEntry);
        if (i + 1 == entries.size())
            flags |= kLastEntry;
        out.Word(flags);
        out.Word(entries[i].key);
        out.Word(entries[i].cmd);
        out.Word(0);
    }
    return out.Release();
}

HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name) {
    HRSRC resource = FindResource(instance, name, RT_ACCELERATOR);
    if (!resource)
        return nullptr;
    auto* data = static_cast<const std::uint8_t*>(LockResource(LoadResource(instance, resource)));
    ResourceReader in(std::span(data, SizeofResource(instance, resource)));
    std::vector<ACCEL> entries;
    for (;;) {
        WORD flags = 0, key = 0, cmd = 0, padding = 0;
        // An entry counts only if all four words are present: 20 unmarked bytes give two entries,
        // and the last 4 are dropped.
        if (!in.Word(flags) || !in.Word(key) || !in.Word(cmd) || !in.Word(padding))
            break; // a table without its last-entry mark ends with its bytes
        entries.push_back(ACCEL{static_cast<BYTE>(flags & ~kLastEntry), key, cmd});
        if (flags & kLastEntry)
            break;
    }
    // Reached when not even one whole entry could be read.
    if (entries.empty()) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    return CreateAcceleratorTableA(entries.data(), static_cast<int>(entries.size()));
}
