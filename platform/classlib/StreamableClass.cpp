/*
 * Keeps one process-wide map from class name to build function and version, with every access
 * under its mutex. A TStreamableClass object adds its name on construction and takes it out on
 * destruction, while the static functions reach the same map directly.
 */
#include "platform/classlib/StreamableClass.h"

#include <map>
#include <mutex>

namespace {

struct Registry {
    std::mutex lock;
    std::map<std::string, TStreamableClass::Entry> classes;
};

Registry& TheRegistry() {
    static Registry* registry = new Registry; // never destroyed: registrations end during exit
    return *registry;
}

} // namespace

TStreamableClass::TStreamableClass(const char* name, BuildFunction build, std::uint32_t version)
    : m_name(name), m_registered(Register(name, build, version)) {}

TStreamableClass::~TStreamableClass() {
    // An object whose name was already taken must not erase the entry of the first registration.
    if (m_registered)
        Unregister(m_name);
}

bool TStreamableClass::Register(const std::string& name, BuildFunction build, std::uint32_t version) {
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    // emplace leaves an existing entry untouched and reports false in `second`.
    return registry.classes.emplace(name, Entry{build, version}).second;
}

void TStreamableClass::Unregister(const std::string& name) {
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    registry.classes.erase(name);
}

std::optional<TStreamableClass::Entry> TStreamableClass::Find(const std::string& name) {
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    auto it = registry.classes.find(name);
    if (it == registry.classes.end())
        return std::nullopt;
    // Returned as a copy, so the caller can use it after the lock is released, even if the name is
    // then unregistered.
    return it->second;
}
