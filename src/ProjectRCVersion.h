// The version block of a module's file: product name and version, copyright and the special
// build note, read from its string table in the language and code page of the block's first
// translation entry.
#pragma once

#include <cstdint>
#include <memory>

class TModule;

class ProjectRCVersion {
public:
    explicit ProjectRCVersion(TModule* module);
    virtual ~ProjectRCVersion();
    ProjectRCVersion(const ProjectRCVersion&) = delete;
    ProjectRCVersion& operator=(const ProjectRCVersion&) = delete;

    // Each gives the address of the value inside the block (valid while this object lives);
    // false when the value is missing or the module has no block or no translation.
    bool GetProductName(const char** value) const;
    bool GetProductVersion(const char** value) const;
    bool GetLegalCopyright(const char** value) const;
    bool GetSpecialBuild(const char** value) const;

    // The string table's key, language in the high half ("%08lx" gives "040904e4"); 0 without
    // a translation.
    std::uint32_t TranslationKey() const;

private:
    bool Query(const char* name, const char** value) const;

    std::unique_ptr<std::uint8_t[]> m_block; // null: no block, or no translation in it
    std::uint32_t* m_translation = nullptr;  // inside m_block, halves exchanged
};
