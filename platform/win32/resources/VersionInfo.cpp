/*
 * Writes a version resource as a tree of nested nodes and looks values up in it by path.
 * BuildVersionResource produces the bytes, GetFileVersionInfo copies an installed resource into
 * the caller's block, and VerQueryValue walks that block from its root node, one path part at a
 * time. Text answers are written into the same block behind the resource, so it must be writable
 * and have the size GetFileVersionInfoSize reports. Pointers handed out point into the block and
 * last only as long as it does.
 */
#include "platform/win32/resources/VersionInfo.h"

#include "platform/win32/kernel/LastError.h"
#include "platform/win32/resources/ResourceBytes.h"
#include "platform/win32/resources/ResourceTable.h"

#include <cstdio>
#include <cstring>
#include <span>
#include <strings.h>

namespace {

constexpr WORD kBinary = 0;
constexpr WORD kText = 1;
constexpr std::size_t kNodeHeaderBytes = 6;

// Writes one node; `children` writes the child nodes. Patches the node's length afterwards.
template <typename Children>
void WriteNode(ResourceWriter& out, std::string_view key, WORD type, std::span<const std::uint8_t> value,
               WORD valueLength, Children children) {
    // The padding comes before the start is taken, so it counts in the parent's length but not in
    // this node's. FindChild has to round up between siblings for the same reason.
    out.AlignTo(4);
    std::size_t start = out.Size();
    out.Word(0);
    // Text nodes count 16-bit characters here and binary nodes count bytes, which is why the
    // caller passes the count apart from the value.
    out.Word(valueLength);
    out.Word(type);
    out.WideText(key);
    out.AlignTo(4);
    for (std::uint8_t b : value)
        out.Byte(b);
    // The children must be written before the patch below, because a node's length covers
    // everything nested in it.
    children();
    out.PatchWord(start, static_cast<WORD>(out.Size() - start));
}

void WriteNode(ResourceWriter& out, std::string_view key, WORD type, std::span<const std::uint8_t> value,
               WORD valueLength) {
    WriteNode(out, key, type, value, valueLength, [] {});
}

std::vector<std::uint8_t> Bytes(std::initializer_list<DWORD> dwords) {
    ResourceWriter w;
    for (DWORD d : dwords)
        w.Dword(d);
    return w.Release();
}

// Version {1, 2, 3, 4} becomes 0x00010002 here and 0x00030004 in Low.
DWORD High(const WORD v[4]) { return (static_cast<DWORD>(v[0]) << 16) | v[1]; }
DWORD Low(const WORD v[4]) { return (static_cast<DWORD>(v[2]) << 16) | v[3]; }

// A parsed node header. All offsets count from the start of the block, not of the node.
struct Node {
    std::size_t offset = 0; // of the node in the block
    WORD length = 0, valueLength = 0, type = 0;
    std::string key;
    std::size_t valueOffset = 0, childrenOffset = 0;
};

// Reads the node at `offset` of a block of `size` bytes.
bool ReadNode(const std::uint8_t* block, std::size_t size, std::size_t offset, Node& node) {
    if (offset + kNodeHeaderBytes > size)
        return false;
    ResourceReader in(std::span(block + offset, size - offset));
    node.offset = offset;
    in.Word(node.length);
    in.Word(node.valueLength);
    in.Word(node.type);
    in.WideText(node.key);
    // The reader starts at the node, so this alignment agrees with the block's only because nodes
    // begin at multiples of four.
    in.AlignTo(4);
    // The reads above go unchecked because this one test covers them. The node must also be long
    // enough for its own header and key, and end inside the block.
    if (in.Failed() || node.length < in.Offset() || offset + node.length > size)
        return false;
    node.valueOffset = offset + in.Offset();
    std::size_t valueBytes = node.type == kText ? node.valueLength * 2u : node.valueLength;
    std::size_t afterValue = node.valueOffset + valueBytes;
    if (afterValue > offset + node.length)
        return false;
    // Children start at the next multiple of four: a value ending at 90 puts them at 92. For a
    // node without children this can lie past its end, and FindChild's loop then does not run.
    node.childrenOffset = (afterValue + 3) & ~std::size_t{3};
    return true;
}

// The child of `parent` whose key matches, compared without case.
bool FindChild(const std::uint8_t* block, std::size_t size, const Node& parent, const std::string& key, Node& found) {
    // VerQueryValue passes the same node as parent and as result, so the parent's fields are read
    // before the search, and the result is written only on a match, just before returning.
    std::size_t end = parent.offset + parent.length;
    for (std::size_t at = parent.childrenOffset; at < end;) {
        Node child;
        if (!ReadNode(block, size, at, child) || child.length == 0)
            return false;
        if (strcasecmp(child.key.c_str(), key.c_str()) == 0) {
            found = child;
            return true;
        }
        at = (at + child.length + 3) & ~std::size_t{3};
    }
    return false;
}

HMODULE ModuleForFile(LPCSTR fileName) {
    if (fileName) {
        const char* base = std::strrchr(fileName, '/');
        const char* back = std::strrchr(fileName, '\\');
        // The later of the two separators wins, so "dir\sub/lib.dll" gives "lib.dll".
        if (back && (!base || back > base))
            base = back;
        base = base ? base + 1 : fileName;
        // A name that matches no module is not an error here, as the program answers instead; the
        // earlier error code is put back.
        DWORD error = GetLastError();
        if (HMODULE module = GetModuleHandle(base))
            return module;
        SetLastError(error);
    }
    return GetModuleHandle(nullptr);
}

} // namespace

std::vector<std::uint8_t> BuildVersionResource(const VersionSpec& version) {
    ResourceWriter out;
    // Thirteen DWORDs, 52 bytes, in the field order of VS_FIXEDFILEINFO.
    std::vector<std::uint8_t> fixed =
        Bytes({VS_FFI_SIGNATURE, VS_FFI_STRUCVERSION, High(version.fileVersion), Low(version.fileVersion),
               High(version.productVersion), Low(version.productVersion), 0x3F, version.fileFlags, VOS__WINDOWS32,
               version.fileType, 0, 0, 0});
    // Eight hex digits and the terminator: language 0x0409 with code page 1252 (0x04e4) gives
    // "040904e4".
    char tableKey[9];
    std::snprintf(tableKey, sizeof tableKey, "%04x%04x", version.language, version.codePage);
    ResourceWriter translation;
    translation.Word(version.language);
    translation.Word(version.codePage);
    std::vector<std::uint8_t> translationBytes = translation.Release();

    WriteNode(out, "VS_VERSION_INFO", kBinary, fixed, static_cast<WORD>(fixed.size()), [&] {
        WriteNode(out, "StringFileInfo", kText, {}, 0, [&] {
            WriteNode(out, tableKey, kText, {}, 0, [&] {
                for (auto& [name, text] : version.strings) {
                    ResourceWriter value;
                    value.WideText(text);
                    std::vector<std::uint8_t> valueBytes = value.Release();
                    // The count includes the terminator, so "1.0" is stored with length 4.
                    WriteNode(out, name, kText, valueBytes, static_cast<WORD>(text.size() + 1));
                }
            });
        });
        WriteNode(out, "VarFileInfo", kText, {}, 0, [&] {
            WriteNode(out, "Translation", kBinary, translationBytes, static_cast<WORD>(translationBytes.size()));
        });
    });
    return out.Release();
}

DWORD GetFileVersionInfoSize(LPCSTR fileName, DWORD* handle) {
    if (handle)
        *handle = 0;
    HMODULE module = ModuleForFile(fileName);
    HRSRC resource = FindResource(module, MAKEINTRESOURCE(1), RT_VERSION);
    if (!resource)
        return 0;
    return SizeofResource(module, resource) * 2;
}

BOOL GetFileVersionInfo(LPCSTR fileName, DWORD, DWORD size, void* data) {
    if (!data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    HMODULE module = ModuleForFile(fileName);
    HRSRC resource = FindResource(module, MAKEINTRESOURCE(1), RT_VERSION);
    if (!resource)
        return FALSE;
    DWORD bytes = SizeofResource(module, resource);
    if (size < bytes) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(data, LockResource(LoadResource(module, resource)), bytes);
    // Clears the space behind the resource, where VerQueryValue puts its 8-bit texts.
    std::memset(static_cast<std::uint8_t*>(data) + bytes, 0, size - bytes);
    return TRUE;
}

BOOL VerQueryValue(const void* blockData, LPCSTR subBlock, void** value, UINT* length) {
    if (!blockData || !subBlock || !value || !length) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto* block = static_cast<const std::uint8_t*>(blockData);
    // The caller gives no size, so the root node's length, the first word of the block, bounds
    // every read that follows.
    std::size_t size = static_cast<std::size_t>(block[0] | (block[1] << 8));
    Node node;
    if (!ReadNode(block, size, 0, node))
        return FALSE;
    std::string path = subBlock;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    std::size_t at = 0;
    while (at < path.size()) {
        // Leading, doubled and trailing separators are skipped, so "\" alone stays at the root and
        // answers with its fixed information.
        if (path[at] == '\\') {
            ++at;
            continue;
        }
        std::size_t end = path.find('\\', at);
        std::string key = path.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (!FindChild(block, size, node, key, node)) {
            SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
            return FALSE;
        }
        at = end == std::string::npos ? path.size() : end;
    }
    auto* writable = const_cast<std::uint8_t*>(block);
    if (node.type == kText && node.valueLength > 0) {
        // The 8-bit copy goes into the second half of the caller's block, at half the offset
        // of the 16-bit text past the block's end, so copies of different values never meet.
        char* narrow = reinterpret_cast<char*>(writable + size + node.valueOffset / 2);
        // In a resource of 600 bytes, a text at offset 200 is copied to 600 + 100 = 700. Each
        // character shrinks from two bytes to one, so the copy ends no later than half the
        // resource's size past its end.
        for (WORD i = 0; i < node.valueLength; ++i) {
            WORD c = static_cast<WORD>(block[node.valueOffset + 2 * i] | (block[node.valueOffset + 2 * i + 1] << 8));
            narrow[i] = c < 256 ? static_cast<char>(c) : '?';
        }
        narrow[node.valueLength - 1] = '\0';
        *value = narrow;
        *length = node.valueLength;
        return TRUE;
    }
    *value = writable + node.valueOffset;
    *length = node.valueLength;
    // A node without a value, such as a string table, sets the pointer and a zero length but
    // returns FALSE.
    return node.valueLength > 0;
}
