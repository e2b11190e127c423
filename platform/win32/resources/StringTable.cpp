/*
 * Converts between 8-bit strings and the counted 16-bit entries of a string block.
 * BuildStringBlock writes one block, numbered from zero; LoadString finds the block through the
 * resource functions and steps over its entries to reach one id, since a block holds no index.
 */
#include "platform/win32/resources/StringTable.h"

#include "platform/win32/kernel/LastError.h"
#include "platform/win32/resources/ResourceBytes.h"
#include "platform/win32/resources/ResourceTable.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace {
constexpr UINT kStringsPerBlock = 16;
}

std::vector<std::uint8_t> BuildStringBlock(const std::vector<std::pair<UINT, std::string>>& strings, UINT block) {
    std::string texts[kStringsPerBlock];
    // A later pair with the same id replaces an earlier one. Ids without a text still get a zero
    // length, so the entries after them keep their places.
    for (auto& [id, text] : strings)
        if (id / kStringsPerBlock == block)
            texts[id % kStringsPerBlock] = text;
    ResourceWriter out;
    for (const std::string& text : texts) {
        out.Word(static_cast<WORD>(text.size()));
        // Going through an unsigned byte keeps 0xE9 as 0x00E9 instead of sign-extending it.
        for (char c : text)
            out.Word(static_cast<std::uint8_t>(c));
    }
    return out.Release();
}

int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size) {
    if (!buffer || size <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    buffer[0] = '\0';
    // Id 35 is in block 35 / 16 + 1 = 3, behind 35 % 16 = 3 other entries.
    HRSRC resource = FindResource(instance, MAKEINTRESOURCE(id / kStringsPerBlock + 1), RT_STRING);
    if (!resource)
        return 0;
    auto* data = static_cast<const std::uint8_t*>(LockResource(LoadResource(instance, resource)));
    ResourceReader in(std::span(data, SizeofResource(instance, resource)));
    WORD length = 0;
    for (UINT i = 0; i < id % kStringsPerBlock; ++i)
        if (!in.Word(length) || !in.Skip(length * 2u))
            return 0;
    if (!in.Word(length) || length == 0) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    int copied = std::min<int>(length, size - 1);
    for (int i = 0; i < copied; ++i) {
        WORD c = 0;
        if (!in.Word(c))
            return 0;
        buffer[i] = c < 256 ? static_cast<char>(c) : '?';
    }
    buffer[copied] = '\0';
    return copied;
}
