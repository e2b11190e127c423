/*
 * Keeps the resources of the program and its libraries in memory and serves them through the Win32
 * resource calls. A ResourceTable gathers entries, and InstallResources moves them into a named
 * module. FindResource then searches that module and yields a handle, from which LoadResource and
 * SizeofResource reach the bytes. Modules, their entries and load counts are shared under one
 * state lock, while reading bitmap files has a lock of its own. The first installation also
 * registers the resolvers that let bitmap, icon and cursor code look in modules.
 */
#include "platform/win32/resources/ResourceTable.h"

#include "platform/win32/gdi/BmpFiles.h"
#include "platform/win32/kernel/HandleTable.h"
#include "platform/win32/kernel/LastError.h"
#include "platform/win32/kernel/PathMap.h"
#include "platform/win32/resources/AcceleratorResource.h"
#include "platform/win32/resources/DialogTemplate.h"
#include "platform/win32/resources/IconResource.h"
#include "platform/win32/resources/MenuTemplate.h"
#include "platform/win32/resources/StringTable.h"
#include "platform/win32/window/SystemClasses.h"
#include "platform/win32/resources/VersionInfo.h"
#include "platform/win32/window/Icons.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>

// Entries are held by shared pointer, from the module and from the object behind each resource
// handle. The file lock guards loading of the bytes, and the state lock guards the handle.
struct ResourceTable::Entry {
    ResourceId type;
    ResourceId name;
    std::vector<std::uint8_t> bytes;
    std::string file;   // a BMP file read on first use
    bool loaded = true; // bytes hold the resource
    HRSRC handle = nullptr; // made on first find, then reused
};

namespace {

std::string Upper(std::string text) {
    // The character is taken as unsigned because toupper is undefined for negative values other
    // than EOF.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

class ModuleObject final : public HandleObject {
public:
    explicit ModuleObject(std::string n) : HandleObject(HandleKind::Module), name(std::move(n)) {}
    const std::string name; // upper case; empty for the program
    // Replaced as a whole by InstallResources, so read it under the state lock.
    std::vector<std::shared_ptr<ResourceTable::Entry>> entries;
    int loadCount = 0; // LoadLibrary calls not yet matched by FreeLibrary; guarded by the state lock
};

class ResourceObject final : public HandleObject {
public:
    explicit ResourceObject(std::shared_ptr<ResourceTable::Entry> e)
        : HandleObject(HandleKind::Resource), entry(std::move(e)) {}
    // Shares ownership, so the entry lasts as long as this object even if its module is given a
    // new table.
    const std::shared_ptr<ResourceTable::Entry> entry;
};

struct ModuleState {
    std::mutex lock;
    std::vector<std::shared_ptr<ModuleObject>> modules;
};

ModuleState& State() {
    // Allocated once and never deleted, so destructors that run at exit can still use it.
    static auto* state = new ModuleState;
    return *state;
}

// Callers hold the state's lock.
std::shared_ptr<ModuleObject> FindModule(ModuleState& state, const std::string& upperName) {
    for (auto& module : state.modules)
        if (module->name == upperName)
            return module;
    return nullptr;
}

// The caller holds the state lock. The program's module is made on first request, so a null module
// name or handle works before any resources are installed.
std::shared_ptr<ModuleObject> ProgramModule(ModuleState& state) {
    if (auto module = FindModule(state, ""))
        return module;
    auto module = std::make_shared<ModuleObject>("");
    HandleTable::Insert(module);
    state.modules.push_back(module);
    return module;
}

// Takes the state lock itself for a null handle. The mutex is not recursive, so callers must not
// hold it already.
std::shared_ptr<ModuleObject> ModuleOf(HMODULE handle) {
    if (!handle) {
        ModuleState& state = State();
        std::lock_guard guard(state.lock);
        return ProgramModule(state);
    }
    return HandleTable::LookupAs<ModuleObject>(handle, HandleKind::Module);
}

// A BMP file's bytes without its 14-byte file header: the packed DIB a module keeps.
bool ReadBitmapFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(HostPath(path), std::ios::binary);
    if (!in)
        return false;
    std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    constexpr std::size_t kFileHeaderBytes = 14;
    // The size test comes first, so the two signature bytes are known to exist when they are read.
    if (file.size() <= kFileHeaderBytes || file[0] != 'B' || file[1] != 'M')
        return false;
    bytes.assign(file.begin() + kFileHeaderBytes, file.end());
    return true;
}

// Separate from the state lock, so a slow file read does not hold up module lookups.
std::mutex s_fileLock;

// Reads a file-backed entry once; false when the file cannot be read.
bool EnsureLoaded(ResourceTable::Entry& entry) {
    std::lock_guard guard(s_fileLock);
    // A second thread waits on the lock and then finds the entry loaded. After a failure the flag
    // stays false, so the next find tries the file again.
    if (!entry.loaded) {
        if (!ReadBitmapFile(entry.file, entry.bytes))
            return false;
        entry.loaded = true;
    }
    return true;
}

// Gives the caller its own copy of the packed DIB. It must run without the state lock, which
// FindResource takes.
bool ResolveBitmap(HINSTANCE instance, LPCSTR name, std::vector<std::uint8_t>& bytes) {
    HRSRC resource = FindResource(instance, name, RT_BITMAP);
    if (!resource)
        return false;
    auto* data = static_cast<const std::uint8_t*>(LockResource(LoadResource(instance, resource)));
    if (!data)
        return false;
    bytes.assign(data, data + SizeofResource(instance, resource));
    return true;
}

// A picture whose colours and mask cover its size, within what icon images hold.
bool IsWholePicture(const IconPicture& picture) {
    // The product is unsigned, so negative sides wrap without undefined behaviour, and the range
    // checks below then reject them. The limit of 256 is the largest side an icon directory's byte
    // can express, as 0.
    auto pixels = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
    return picture.width > 0 && picture.height > 0 && picture.width <= 256 && picture.height <= 256 &&
           picture.colors.size() == pixels && picture.mask.size() == pixels;
}

} // namespace

// A name whose pointer value fits in 16 bits is an ordinal and is never dereferenced, so a null
// pointer becomes ordinal 0.
ResourceId::ResourceId(const char* name) {
    if (IS_INTRESOURCE(name)) {
        m_ordinal = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
        return;
    }
    std::string text = name;
    // "#101" means the same as MAKEINTRESOURCE(101). A lone "#" or "#12a" stays a text name.
    if (text.size() > 1 && text[0] == '#' &&
        std::all_of(text.begin() + 1, text.end(), [](unsigned char c) { return std::isdigit(c); })) {
        m_ordinal = static_cast<WORD>(std::strtoul(text.c_str() + 1, nullptr, 10));
        return;
    }
    m_text = Upper(std::move(text));
}

bool ResourceId::Matches(LPCSTR name) const {
    // Without this test a null name would turn into ordinal 0 and could match an entry with that
    // ordinal.
    if (!name)
        return false;
    // The name goes through the same conversion as the stored one, so letter case is ignored and
    // "#101" finds ordinal 101.
    return ResourceId(name) == *this;
}

// Duplicates are not refused. FindResource stops at the first match, so the entry added earlier
// wins.
ResourceTable& ResourceTable::Add(ResourceId type, ResourceId name, std::vector<std::uint8_t> bytes) {
    auto entry = std::make_shared<Entry>(Entry{std::move(type), std::move(name), std::move(bytes), {}, true, nullptr});
    m_entries.push_back(std::move(entry));
    return *this;
}

// Only the path is kept here; a missing file shows up as a failed FindResource, not when the table
// is declared.
ResourceTable& ResourceTable::BitmapFile(ResourceId name, std::string path) {
    auto entry = std::make_shared<Entry>(Entry{ResourceId(RT_BITMAP), std::move(name), {}, std::move(path), false, nullptr});
    m_entries.push_back(std::move(entry));
    return *this;
}

// Strings wait in their own list, because a string resource is a block of 16 ids and not a single
// text.
ResourceTable& ResourceTable::String(UINT id, std::string text) {
    m_strings.emplace_back(id, std::move(text));
    return *this;
}

ResourceTable& ResourceTable::Dialog(ResourceId name, const DialogSpec& dialog) {
    return Add(RT_DIALOG, std::move(name), BuildDialogTemplate(dialog));
}

ResourceTable& ResourceTable::Menu(ResourceId name, const MenuSpec& menu) {
    return Add(RT_MENU, std::move(name), BuildMenuTemplate(menu));
}

ResourceTable& ResourceTable::Accelerators(ResourceId name, const std::vector<ACCEL>& entries) {
    return Add(RT_ACCELERATOR, std::move(name), BuildAcceleratorTable(entries));
}

ResourceTable& ResourceTable::Icon(ResourceId name, const IconPicture& picture) {
    // Tables are declared in the program's code: a picture that does not cover its size is a
    // fault there, refused in every build rather than read past its end.
    if (!IsWholePicture(picture))
        throw std::invalid_argument("an icon picture must cover its size");
    // Icons and cursors count their images separately, since RT_ICON and RT_CURSOR are separate
    // types and equal ids do not clash.
    auto id = static_cast<WORD>(++m_iconImages);
    // The image is built before the group because the directory records its size.
    std::vector<std::uint8_t> image = BuildIconImage(picture, IconKind::Icon, 0, 0);
    Add(RT_GROUP_ICON, std::move(name), BuildIconGroup(picture, IconKind::Icon, id, image.size()));
    return Add(RT_ICON, id, std::move(image));
}

ResourceTable& ResourceTable::Cursor(ResourceId name, const IconPicture& picture, int hotX, int hotY) {
    // The hot spot is a pixel inside the picture: a width of 32 allows 0 to 31.
    if (!IsWholePicture(picture) || hotX < 0 || hotY < 0 || hotX >= picture.width || hotY >= picture.height)
        throw std::invalid_argument("a cursor picture must cover its size and hold its hot spot");
    auto id = static_cast<WORD>(++m_cursorImages);
    std::vector<std::uint8_t> image = BuildIconImage(picture, IconKind::Cursor, hotX, hotY);
    Add(RT_GROUP_CURSOR, std::move(name), BuildIconGroup(picture, IconKind::Cursor, id, image.size()));
    return Add(RT_CURSOR, id, std::move(image));
}

ResourceTable& ResourceTable::Version(const VersionSpec& version) {
    // Ordinal 1 is the value of VS_VERSION_INFO, the name version resources go by.
    return Add(RT_VERSION, 1, BuildVersionResource(version));
}

// A null name means the program's own module. Installing under a name already present replaces
// that module's entries but keeps its handle.
HINSTANCE InstallResources(const char* moduleName, ResourceTable table) {
    // String blocks are made at installation, when every string of a block is known.
    std::vector<UINT> blocks;
    for (auto& [id, text] : table.m_strings)
        if (std::find(blocks.begin(), blocks.end(), id / 16) == blocks.end())
            blocks.push_back(id / 16);
    // Block names start at 1: string id 100 lies in block 100 / 16 = 6, stored under the name 7.
    for (UINT block : blocks)
        table.Add(RT_STRING, static_cast<int>(block + 1), BuildStringBlock(table.m_strings, block));

    ModuleState& state = State();
    std::lock_guard guard(state.lock);
    // Guarded by the state lock taken above, so the resolvers are registered once even when
    // threads install together.
    static bool s_resolverSet = false;
    if (!s_resolverSet) {
        SetBitmapResourceResolver(ResolveBitmap);
        InstallIconResourceResolver();
        s_resolverSet = true;
    }
    std::shared_ptr<ModuleObject> module;
    if (!moduleName) {
        module = ProgramModule(state);
    } else {
        module = FindModule(state, Upper(moduleName));
        if (!module) {
            module = std::make_shared<ModuleObject>(Upper(moduleName));
            HandleTable::Insert(module);
            state.modules.push_back(module);
        }
    }
    module->entries = std::move(table.m_entries);
    return static_cast<HINSTANCE>(module->Handle());
}

// Matches the name as given, without removing a path, and leaves the load count alone.
HMODULE GetModuleHandle(LPCSTR moduleName) {
    ModuleState& state = State();
    std::lock_guard guard(state.lock);
    if (!moduleName)
        return static_cast<HMODULE>(ProgramModule(state)->Handle());
    if (auto module = FindModule(state, Upper(moduleName)))
        return static_cast<HMODULE>(module->Handle());
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

HMODULE LoadLibraryA(LPCSTR fileName) {
    if (!fileName || !*fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The libraries the platform supplies install themselves with its window classes.
    EnsureSystemClasses();
    std::string name = fileName;
    // Modules are known by bare file name, so everything up to the last slash of either kind goes:
    // "C:\app\RES.DLL" looks for "RES.DLL".
    if (auto slash = name.find_last_of("\\/"); slash != std::string::npos)
        name.erase(0, slash + 1);
    ModuleState& state = State();
    std::lock_guard guard(state.lock);
    auto module = FindModule(state, Upper(name));
    // A path that ends in a slash leaves an empty name, which is the program's own; that cannot be
    // loaded as a library.
    if (!module || module->name.empty()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    ++module->loadCount;
    return static_cast<HMODULE>(module->Handle());
}

BOOL FreeLibrary(HMODULE handle) {
    // Null is turned away here instead of going through ModuleOf, where it would mean the program.
    auto module = handle ? HandleTable::LookupAs<ModuleObject>(handle, HandleKind::Module) : nullptr;
    ModuleState& state = State();
    std::lock_guard guard(state.lock);
    // Each call must pair with an earlier LoadLibraryA. The program's module fails this test, as
    // its count never rises.
    if (!module || module->loadCount <= 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Only the count changes. The module stays in the list, so its handle and resources remain
    // usable at zero.
    --module->loadCount;
    return TRUE;
}

BOOL EnumResourceNamesA(HMODULE handle, LPCSTR type, ENUMRESNAMEPROCA callback, LONG_PTR param) {
    auto module = ModuleOf(handle);
    if (!module || !type || !callback) {
        SetLastError(module ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The names are copied out first: the callback may find, load or install resources.
    std::vector<ResourceId> names;
    {
        std::lock_guard guard(State().lock);
        for (const auto& entry : module->entries)
            if (entry->type.Matches(type))
                names.push_back(entry->name);
    }
    if (names.empty()) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return FALSE;
    }
    for (const ResourceId& name : names) {
        // The callback gets a pointer into this local copy, valid only during the call; changing
        // the text does not touch the table.
        std::string text = name.Text();
        LPSTR id = name.Ordinal() ? reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(*name.Ordinal())) : text.data();
        // A zero result ends the listing early, which still counts as success.
        if (!callback(handle, type, id, param))
            break;
    }
    return TRUE;
}

// Works in three steps: search under the state lock, load the file without it, then take it again
// to make the handle. Repeated finds of one entry return the same handle.
HRSRC FindResource(HMODULE handle, LPCSTR name, LPCSTR type) {
    auto module = ModuleOf(handle);
    if (!module || !name || !type) {
        SetLastError(module ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Holding the entry here keeps it alive between the two locked steps, even if InstallResources
    // replaces the module's table meanwhile.
    std::shared_ptr<ResourceTable::Entry> found;
    // Tells a missing name from a missing type, which have different error codes.
    bool typeSeen = false;
    {
        std::lock_guard guard(State().lock);
        for (auto& entry : module->entries) {
            if (!entry->type.Matches(type))
                continue;
            typeSeen = true;
            if (entry->name.Matches(name)) {
                found = entry;
                break;
            }
        }
    }
    if (!found) {
        SetLastError(typeSeen ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
        return nullptr;
    }
    if (!EnsureLoaded(*found)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    std::lock_guard guard(State().lock);
    // Tested under the lock because two threads may have found the same entry; the first makes the
    // handle and the other reuses it.
    if (!found->handle)
        found->handle = static_cast<HRSRC>(HandleTable::Insert(std::make_shared<ResourceObject>(found)));
    return found->handle;
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) {
    auto object = HandleTable::LookupAs<ResourceObject>(resource, HandleKind::Resource);
    if (!object) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    // The bytes live as long as the module's table: installed tables are never freed while
    // the program runs, as a module's image stays mapped.
    return object->entry->bytes.data();
}

// LoadResource already returns the address of the bytes, so locking has nothing to convert, and a
// null passes straight through.
void* LockResource(HGLOBAL data) { return data; }

DWORD SizeofResource(HMODULE, HRSRC resource) {
    auto object = HandleTable::LookupAs<ResourceObject>(resource, HandleKind::Resource);
    if (!object) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return 0;
    }
    // A bitmap file's size is known by now, since FindResource gives out a handle only after the
    // file has been read.
    return static_cast<DWORD>(object->entry->bytes.size());
}

// Nothing is released, as the bytes belong to the entry. FALSE is this call's value for success.
BOOL FreeResource(HGLOBAL) { return FALSE; }
