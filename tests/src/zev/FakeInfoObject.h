// Small fake chart objects for the description tests: attributes with a label, a value text
// and a raw value, parts, and printed texts, each given only when a case needs it.
#pragma once

#include "engine/gdb/GdbAttribute.h"
#include "engine/gdb/GdbObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Gives description code chart objects built in memory, with no database needed. A test makes an
// object, adds attributes and parts to it, and sets each attribute's value through the reference
// it gets back; the code under test then reads them through the base class interface. Attributes
// and parts are held by shared pointers, so those references stay good as more are added, and a
// clone shares them with its source.
class FakeInfoAttribute : public TGdbAttribute {
public:
    // Until one of the setters below is called the value has type None and its raw pointer is
    // null.
    FakeInfoAttribute(uint32_t code, std::string label, std::string valueText)
        : m_code(code), m_label(std::move(label)), m_valueText(std::move(valueText)) {}

    // A text value: the raw value is its characters.
    FakeInfoAttribute& Text(std::string text) {
        m_raw.assign(text.begin(), text.end());
        m_raw.push_back('\0');
        m_type = EGdbValueType::Text;
        return *this;
    }
    // A list value: the count byte and the codes.
    FakeInfoAttribute& List(std::vector<unsigned char> codes) {
        // List({3, 7}) stores the bytes 2, 3, 7 and makes 3 the single-byte value; an empty list
        // stores a lone 0. The count is one byte, so a list can have at most 255 codes.
        m_raw = {static_cast<char>(codes.size())};
        m_raw.insert(m_raw.end(), codes.begin(), codes.end());
        m_type = EGdbValueType::List;
        m_byte = codes.empty() ? 0 : codes.front();
        return *this;
    }
    FakeInfoAttribute& Code(unsigned char code) {
        m_raw = {static_cast<char>(code)};
        m_type = EGdbValueType::Code;
        m_byte = code;
        return *this;
    }
    // A text attribute whose stored value is missing.
    FakeInfoAttribute& NullText() {
        m_type = EGdbValueType::Text;
        m_nullRaw = true;
        return *this;
    }

    uint32_t GetCode() const override { return m_code; }
    // Raw mode writes a pointer into out, not the data, and ignores size; the pointer lasts until
    // a setter changes the value. Otherwise just one-byte reads are answered, and another size
    // returns 0 with out untouched.
    int GetValue(void* out, int size, int mode) const override {
        if (mode == kGdbValueRaw) {
            // Null for a missing text and for an attribute with no value. An empty text is not
            // null, as it still holds its terminator.
            const void* raw = m_nullRaw || m_raw.empty() ? nullptr : m_raw.data();
            *static_cast<const void**>(out) = raw;
            return static_cast<int>(m_type);
        }
        if (size != 1)
            return 0;
        *static_cast<unsigned char*>(out) = m_byte;
        return static_cast<int>(m_type);
    }
    int GetLabel(char* buffer, int size, int) const override {
        return CopyGdbText(m_label.data(), static_cast<int>(m_label.size()), buffer, size);
    }
    int GetValueText(char* buffer, int size) const override {
        return CopyGdbText(m_valueText.data(), static_cast<int>(m_valueText.size()), buffer, size);
    }

private:
    uint32_t m_code;
    std::string m_label;
    std::string m_valueText;
    std::vector<char> m_raw;
    EGdbValueType m_type = EGdbValueType::None;
    unsigned char m_byte = 0;
    // Overrides m_raw in raw reads; no setter clears it again.
    bool m_nullRaw = false;
};

class FakeInfoObject : public TGdbObject {
public:
    explicit FakeInfoObject(int32_t classCode, std::string name = "Object", std::string description = "described",
                            TGeoDb* database = nullptr)
        : TGdbObject(database), m_class(classCode), m_name(std::move(name)), m_description(std::move(description)) {}

    // Returns the new attribute so its value can be chained on, as in Attr(code, label,
    // text).Code(4). Codes are not checked for duplicates.
    FakeInfoAttribute& Attr(uint32_t code, std::string label, std::string valueText) {
        m_attributes.push_back(std::make_shared<FakeInfoAttribute>(code, std::move(label), std::move(valueText)));
        return *m_attributes.back();
    }
    // Returns the part, not this object, so attributes and further parts can be added to it.
    FakeInfoObject& Part(int32_t classCode, std::string name = "Part") {
        m_parts.push_back(std::make_shared<FakeInfoObject>(classCode, std::move(name)));
        return *m_parts.back();
    }

    // The copy has its own lists and walk positions but shares the attributes and parts: adding to
    // one object leaves the other alone, changing a shared attribute shows in both.
    TGdbObject* clone() const override { return new FakeInfoObject(*this); }
    int Print(char* buffer, int size, int) const override {
        return CopyGdbText(m_description.data(), static_cast<int>(m_description.size()), buffer, size);
    }
    int PrintName(char* buffer, int size, int) const override {
        return CopyGdbText(m_name.data(), static_cast<int>(m_name.size()), buffer, size);
    }
    int32_t GetLabel() const override { return m_class; }
    // The first match wins when a code was added twice. The attribute walk is not disturbed.
    const TGdbAttribute* GetAttr(uint32_t code) const override {
        for (const auto& attribute : m_attributes)
            if (attribute->GetCode() == code)
                return attribute.get();
        return nullptr;
    }
    const TGdbAttribute* FirstAttr() const override {
        m_nextAttr = 0;
        return NextAttr();
    }
    // Stays at null once the end is reached, until FirstAttr starts again. An object has one
    // position, so two walks over its attributes cannot be nested.
    const TGdbAttribute* NextAttr() const override {
        return m_nextAttr < m_attributes.size() ? m_attributes[m_nextAttr++].get() : nullptr;
    }
    const TGdbObject* FirstChild() const override {
        m_nextPart = 0;
        return NextChild();
    }
    // Has a position of its own, so parts can be walked during a walk over the attributes.
    const TGdbObject* NextChild() const override {
        return m_nextPart < m_parts.size() ? m_parts[m_nextPart++].get() : nullptr;
    }
    Geo::MapObject* newMapObject(Geo::TMap*, const GeoRect&, Geo::MapObject*) const override { return nullptr; }

private:
    int32_t m_class;
    std::string m_name;
    std::string m_description;
    std::vector<std::shared_ptr<FakeInfoAttribute>> m_attributes;
    std::vector<std::shared_ptr<FakeInfoObject>> m_parts;
    // Mutable because the walks are const in the base class.
    mutable size_t m_nextAttr = 0;
    mutable size_t m_nextPart = 0;
};
