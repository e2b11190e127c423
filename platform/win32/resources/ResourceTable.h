// Modules and their resource tables. A module's resources are declared in C++ (a
// ResourceTable filled with templates, tables and file names) and installed under a module
// handle; FindResource, LoadResource, LockResource and SizeofResource then serve their bytes
// in the standard binary layouts, so code that reads a template reads real bytes.
//
// The program itself is the module GetModuleHandle(nullptr) returns; a null module handle
// means the program everywhere here. Other modules (libraries the program loads by name) are
// installed under their file name and found again by GetModuleHandle and LoadLibrary.
//
// Names are ordinals (MAKEINTRESOURCE) or texts, matched without case; "#123" is ordinal 123.
// Bitmaps may name a BMP file (read when first found, kept as a packed DIB as in a module).
// Icons and cursors are given as pixels and kept in the group and image layouts.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/win32/window/UserTypes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_ACCELERATOR MAKEINTRESOURCE(9)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)
#define RT_VERSION MAKEINTRESOURCE(16)

// A resource name or type kept by value: an ordinal or an upper-cased text.
class ResourceId {
public:
    ResourceId(int ordinal) : m_ordinal(static_cast<WORD>(ordinal)) {}
    ResourceId(const char* name); // MAKEINTRESOURCE values, "#123" or a text
    ResourceId(const std::string& name) : ResourceId(name.c_str()) {}
    bool Matches(LPCSTR name) const;
    bool operator==(const ResourceId&) const = default;
    std::optional<WORD> Ordinal() const { return m_ordinal; }
    const std::string& Text() const { return m_text; }

private:
    std::optional<WORD> m_ordinal;
    std::string m_text;
};

struct DialogSpec;
struct IconPicture;
struct MenuSpec;
struct VersionSpec;

class ResourceTable {
public:
    ResourceTable& Add(ResourceId type, ResourceId name, std::vector<std::uint8_t> bytes);
    ResourceTable& Dialog(ResourceId name, const DialogSpec& dialog);
    ResourceTable& Menu(ResourceId name, const MenuSpec& menu);
    ResourceTable& Accelerators(ResourceId name, const std::vector<ACCEL>& entries);
    // Strings by id; they are packed into blocks of sixteen as modules keep them.
    ResourceTable& String(UINT id, std::string text);
    ResourceTable& BitmapFile(ResourceId name, std::string path);
    // An icon or a cursor from its pixels, kept as a group and one image (LoadIcon, LoadCursor).
    ResourceTable& Icon(ResourceId name, const IconPicture& picture);
    ResourceTable& Cursor(ResourceId name, const IconPicture& picture, int hotX, int hotY);
    ResourceTable& Version(const VersionSpec& version);

    struct Entry; // one resource, defined where the table is served

private:
    friend HINSTANCE InstallResources(const char* moduleName, ResourceTable table);
    std::vector<std::shared_ptr<Entry>> m_entries;
    std::vector<std::pair<UINT, std::string>> m_strings;
    int m_iconImages = 0;   // RT_ICON ids given so far
    int m_cursorImages = 0; // RT_CURSOR ids given so far
};

// Installs the table as the resources of the named module (null: the program), replacing
// what that module had; returns the module handle.
HINSTANCE InstallResources(const char* moduleName, ResourceTable table);

HMODULE GetModuleHandle(LPCSTR moduleName);
// Finds an installed library by its file name (a directory part is ignored) and counts the
// load; FreeLibrary undoes one load. The program itself is not a library.
HMODULE LoadLibraryA(LPCSTR fileName);
BOOL FreeLibrary(HMODULE module);
HRSRC FindResource(HMODULE module, LPCSTR name, LPCSTR type);
// Calls the callback with each name of a type in the module, in the order they were declared,
// until it returns FALSE; FALSE when the module has none of the type.
using ENUMRESNAMEPROCA = BOOL (*)(HMODULE module, LPCSTR type, LPSTR name, LONG_PTR param);
BOOL EnumResourceNamesA(HMODULE module, LPCSTR type, ENUMRESNAMEPROCA callback, LONG_PTR param);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
void* LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC resource);
BOOL FreeResource(HGLOBAL data);

#define GetModuleHandleA GetModuleHandle
#define LoadLibrary LoadLibraryA
#define EnumResourceNames EnumResourceNamesA
#define FindResourceA FindResource
