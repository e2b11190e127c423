// TPv50Dictionary: the chart dictionary read from its text file (data/PV50ATTR.DIC, whose
// header documents the format). Classes and attributes are looked up by our numeric codes in
// constant time; the chart import also finds the class an S-57 object goes to.
#pragma once

#include "engine/gdb/GdbDictionary.h"
#include "engine/gdb/GdbValueType.h"
#include "platform/base/ErrorOr.h"

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Bits of a class's search flags (word 2 of a query formula is matched against them).
enum : uint32_t {
    kClassPickable = 0x01,
    kClassDanger = 0x08,
    kClassCaution = 0x10,
};

// Bits of a class's geometry mask.
enum : uint8_t {
    kGeometryPoint = 1,
    kGeometryLine = 2,
    kGeometryArea = 4,
};

struct TPv50ClassInfo {
    uint16_t Code = 0;
    std::string Source;          // S-57 acronym, empty for classes of our own
    std::string ConditionAttr;   // S-57 attribute of the split condition, or empty
    int ConditionValue = 0;
    uint8_t Geometry = 0;        // kGeometry* bits; 0 when the shape lies in the parts
    uint32_t Category = 0;       // display category bit (1 base, 2 standard, 4 other)
    uint32_t Priority = 0;       // drawing priority, ascending = drawn later
    uint32_t Flags = 0;          // kClass* bits
    std::string Name;
};

struct TPv50AttrInfo {
    uint16_t Code = 0;
    std::string Source;          // S-57 acronym, empty for attributes of our own
    EGdbValueType Type = EGdbValueType::None;
    std::string Label;
    std::map<int, std::string> Values;
};

struct TPv50Default {
    uint16_t ClassCode = 0;
    uint16_t AttrCode = 0;
    std::string Value;
};

class TPv50Dictionary : public TGdbDictionary {
public:
    // Reads the dictionary file; the directory of the file becomes the dictionary's directory.
    static ErrorOr<std::unique_ptr<TPv50Dictionary>> Create(std::string_view name, const std::string& path);
    // The same from the file's text, for tests and for the fuzz entry point; origin names it.
    static ErrorOr<std::unique_ptr<TPv50Dictionary>> Parse(std::string_view name, std::string_view text,
                                                           std::string_view origin);

    const TPv50ClassInfo* FindClass(uint32_t code) const;
    const TPv50AttrInfo* FindAttr(uint32_t code) const;
    const TPv50AttrInfo* FindAttrBySource(std::string_view acronym) const;
    // The classes an S-57 class is imported into, conditioned ones first.
    std::span<const TPv50ClassInfo* const> ClassesForSource(std::string_view acronym) const;
    // The text of a code of a C or L attribute; empty when the dictionary has none.
    std::string_view ValueText(uint32_t attrCode, int value) const;
    // Display priority of a class; 0 for an unknown class.
    uint32_t GetPriority(uint32_t classCode) const;

    const std::vector<TPv50ClassInfo>& Classes() const { return m_classes; }
    const std::vector<TPv50AttrInfo>& Attributes() const { return m_attrs; }
    const std::vector<TPv50Default>& Defaults() const { return m_defaults; }

private:
    TPv50Dictionary(std::string_view name, std::string_view directory) : TGdbDictionary(name, directory) {}
    void BuildIndexes();

    std::vector<TPv50ClassInfo> m_classes;
    std::vector<TPv50AttrInfo> m_attrs;
    std::vector<TPv50Default> m_defaults;
    std::vector<int32_t> m_classByCode;   // code -> index into m_classes, -1 when absent
    std::vector<int32_t> m_attrByCode;
    std::map<std::string, std::vector<const TPv50ClassInfo*>, std::less<>> m_classesBySource;
    std::map<std::string, const TPv50AttrInfo*, std::less<>> m_attrBySource;
};
