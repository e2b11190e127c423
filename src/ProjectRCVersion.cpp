/*
 * Loads a module's version resource once, in the constructor, and answers the later string queries
 * from that one block. The constructor exchanges the halves of the translation entry in place;
 * TranslationKey reads the result back, and Query formats it into the path of the string table. A
 * null block is the one sign of failure, so m_translation may be read only after m_block has been
 * tested.
 */
#include "src/ProjectRCVersion.h"

#include "platform/owl/Module.h"
#include "platform/win32/kernel/Locale.h"
#include "platform/win32/resources/VersionInfo.h"

#include <cstdio>
#include <cstring>

ProjectRCVersion::ProjectRCVersion(TModule* module) {
    char fileName[256] = "";
    if (module)
        module->GetModuleFileName(fileName, sizeof fileName);
    else
        GetModuleFileName(nullptr, fileName, sizeof fileName);
    OemToChar(fileName, fileName);
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSize(fileName, &handle);
    if (size == 0)
        return;
    m_block = std::make_unique<std::uint8_t[]>(size);
    void* translation = nullptr;
    UINT length = 0;
    if (!GetFileVersionInfo(fileName, handle, size, m_block.get()) ||
        !VerQueryValue(m_block.get(), "\\VarFileInfo\\Translation", &translation, &length) ||
        length < sizeof(std::uint32_t)) {
        // Dropping the block makes later queries stop at their first test, so m_translation, still
        // null here, is not read.
        m_block.reset();
        return;
    }
    // The entry holds the language in its low half and the code page in its high half; the
    // string table's key has them the other way round.
    m_translation = static_cast<std::uint32_t*>(translation);
    std::uint32_t value;
    std::memcpy(&value, m_translation, sizeof value);
    // For example 0x04e40409 becomes 0x040904e4, which Query prints as 040904e4.
    value = (value << 16) | (value >> 16);
    std::memcpy(m_translation, &value, sizeof value);
}

ProjectRCVersion::~ProjectRCVersion() = default;

std::uint32_t ProjectRCVersion::TranslationKey() const {
    if (!m_block)
        return 0;
    std::uint32_t value;
    std::memcpy(&value, m_translation, sizeof value);
    return value;
}

bool ProjectRCVersion::Query(const char* name, const char** value) const {
    if (!m_block || !value)
        return false;
    // The fixed part takes 16 + 8 + 1 = 25 characters and the longest name asked for 14, so 40
    // bytes with the terminator are enough.
    char subBlock[64];
    std::snprintf(subBlock, sizeof subBlock, "\\StringFileInfo\\%08lx\\%s",
                  static_cast<unsigned long>(TranslationKey()), name);
    void* text = nullptr;
    UINT length = 0;
    if (!VerQueryValue(m_block.get(), subBlock, &text, &length) || !text)
        return false;
    *value = static_cast<const char*>(text);
    return true;
}

bool ProjectRCVersion::GetProductName(const char** value) const { return Query("ProductName", value); }
bool ProjectRCVersion::GetProductVersion(const char** value) const { return Query("ProductVersion", value); }
bool ProjectRCVersion::GetLegalCopyright(const char** value) const { return Query("LegalCopyright", value); }
bool ProjectRCVersion::GetSpecialBuild(const char** value) const { return Query("SpecialBuild", value); }
