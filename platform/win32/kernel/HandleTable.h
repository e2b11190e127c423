// The handle table: every handle the window system gives out (windows, DCs, GDI objects,
// menus, kernel objects, files...) names an entry here. A handle is an index and a generation
// packed into a pointer-sized value that is never dereferenced, so a stale or forged handle
// is recognised and refused rather than followed. Values stay below 2^32, like the original's.
//
// Objects are shared: Lookup hands out a strong reference, so an object removed by one thread
// while another is still using it lives until that use ends. All operations are thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

enum class HandleKind : std::uint8_t {
    None,
    Window,
    DC,
    Pen,
    Brush,
    Font,
    Bitmap,
    Palette,
    Region,
    Menu,
    Accelerator,
    Cursor,
    Icon,
    Hook,
    Module,
    Resource,
    Event,
    Mutex,
    Semaphore,
    Thread,
    File,
    FindFile,
    ImageList,
    Other,
};

class HandleObject {
public:
    explicit HandleObject(HandleKind kind) : m_kind(kind) {}
    virtual ~HandleObject() = default;
    HandleObject(const HandleObject&) = delete;
    HandleObject& operator=(const HandleObject&) = delete;

    HandleKind Kind() const { return m_kind; }
    // The handle this object was registered under, or null before Insert / after Remove.
    void* Handle() const { return m_handle; }

private:
    friend class HandleTable;
    HandleKind m_kind;
    void* m_handle = nullptr;
};

class HandleTable {
public:
    // Registers the object and returns its new handle (null when the table is full).
    static void* Insert(std::shared_ptr<HandleObject> object);
    // The object of a live handle, or null for null, stale or unknown handles.
    static std::shared_ptr<HandleObject> Lookup(const void* handle);
    // As Lookup, and null when the object is not of the given kind.
    static std::shared_ptr<HandleObject> Lookup(const void* handle, HandleKind kind);
    template <typename T> static std::shared_ptr<T> LookupAs(const void* handle, HandleKind kind) {
        return std::static_pointer_cast<T>(Lookup(handle, kind));
    }
    // Unregisters the handle and returns its object (null when the handle was not live).
    static std::shared_ptr<HandleObject> Remove(const void* handle);
    // Number of live handles of a kind (HandleKind::None counts all): for leak checks in tests.
    static std::size_t LiveCount(HandleKind kind = HandleKind::None);
};
