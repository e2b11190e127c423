// Classes whose objects go into object streams, and the registry that builds them back by
// class name.
//
// A streamable class derives (virtually, where it sits in a diamond) from TStreamableBase,
// names itself, writes its fields and reads them back given the version that wrote them; it
// registers its name with a build function that makes an empty object and its current version:
//
//     static TStreamableClass s_registration("TWayPoint", [] () -> TStreamableBase* { return new TWayPoint; }, 1);
//
// or explicitly from a start-up routine with TStreamableClass::Register. The registry is
// thread-safe and may be used during static initialisation.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class ipstream;
class opstream;

class TStreamableBase {
public:
    virtual ~TStreamableBase() = default;
    // The registered class name.
    virtual const char* streamableName() const = 0;
    virtual void Write(opstream& out) const = 0;
    // `version` is the class version the record was written with.
    virtual void Read(ipstream& in, std::uint32_t version) = 0;
};

class TStreamableClass {
public:
    using BuildFunction = TStreamableBase* (*)();
    struct Entry {
        BuildFunction build;
        std::uint32_t version;
    };

    // Registers for the lifetime of the object.
    TStreamableClass(const char* name, BuildFunction build, std::uint32_t version = 1);
    ~TStreamableClass();
    TStreamableClass(const TStreamableClass&) = delete;
    TStreamableClass& operator=(const TStreamableClass&) = delete;

    // False when the name is registered already (the first registration stays).
    static bool Register(const std::string& name, BuildFunction build, std::uint32_t version = 1);
    static void Unregister(const std::string& name);
    static std::optional<Entry> Find(const std::string& name);

private:
    std::string m_name;
    bool m_registered;
};
