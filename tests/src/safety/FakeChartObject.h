// A chart object made in a test: a class, a printed name and attributes of every value type with
// their value texts, as the chart database hands them to the danger and caution messages.
#pragma once

#include "engine/gdb/GdbAttribute.h"
#include "engine/gdb/GdbObject.h"

#include <cstring>
#include <string>
#include <vector>

// One type serves codes, lists and texts: codes and lists keep their bytes in stored, while a text
// attribute keeps its value in text and leaves stored empty.
struct FakeChartAttribute final : TGdbAttribute {
    std::uint32_t code;
    EGdbValueType type;
    std::vector<unsigned char> stored; // a code: one byte; a list: the count, then the codes
    std::string text;                  // the value text (a list: one line per element)

    FakeChartAttribute(std::uint32_t code, EGdbValueType type, std::vector<unsigned char> stored, std::string text)
        : code(code), type(type), stored(std::move(stored)), text(std::move(text)) {}

    std::uint32_t GetCode() const override { return code; }
    // Raw mode hands out a pointer to the value; any other mode copies a single byte. Both return
    // the stored type on success, and 0 means that out was left alone.
    int GetValue(void* out, int size, int mode) const override {
        if (out == nullptr)
            return 0;
        if (mode == kGdbValueRaw) {
            const void* raw = type == EGdbValueType::Text ? static_cast<const void*>(text.c_str()) : stored.data();
            // Copies the pointer itself and not the bytes behind it, so out needs room for a
            // pointer whatever size says. The pointer holds only while this attribute lives
            // unchanged.
            std::memcpy(out, &raw, sizeof raw);
            return static_cast<int>(type);
        }
        // A text cannot be read as a byte. For a list the byte is its first code, at index 1
        // behind the count, so this read needs a list with at least one element.
        if (type == EGdbValueType::Text || size != 1 || stored.empty())
            return 0;
        *static_cast<unsigned char*>(out) = type == EGdbValueType::List ? stored.at(1) : stored[0];
        return static_cast<int>(type);
    }
    int GetLabel(char*, int, int) const override { return 0; }
    // For a list this gives the lines of all its elements, although a one-byte GetValue gives only
    // the first code.
    int GetValueText(char* buffer, int size) const override {
        return CopyGdbText(text.c_str(), static_cast<int>(text.size()), buffer, size);
    }
};

inline FakeChartAttribute CodeAttribute(std::uint32_t code, unsigned char value, std::string text) {
    return {code, EGdbValueType::Code, {value}, std::move(text)};
}
// Values {3, 5} with texts {"a", "b"} are stored as the bytes 2, 3, 5 and the text "a", a line
// break, "b". The two vectors should be of equal length and in the same order, since nothing here
// compares them.
inline FakeChartAttribute ListAttribute(std::uint32_t code, std::vector<unsigned char> values,
                                        std::vector<std::string> texts) {
    std::string text;
    for (const std::string& line : texts)
        text += (text.empty() ? "" : "\n") + line;
    // The count is taken before the insertion, so it does not include itself. It has to fit into
    // one byte, which limits a list to 255 codes.
    values.insert(values.begin(), static_cast<unsigned char>(values.size()));
    return {code, EGdbValueType::List, std::move(values), std::move(text)};
}
// With stored left empty, the value can be had through raw mode or GetValueText.
inline FakeChartAttribute TextAttribute(std::uint32_t code, std::string text) {
    return {code, EGdbValueType::Text, {}, std::move(text)};
}

// The attributes may be left out where a test needs only a class and a name, as the course message
// test does.
struct FakeChartObject final : TGdbObject {
    FakeChartObject(std::int32_t classCode, std::string name, std::vector<FakeChartAttribute> attributes = {})
        : TGdbObject(nullptr), m_class(classCode), m_name(std::move(name)), m_attributes(std::move(attributes)) {}
    TGdbObject* clone() const override { return new FakeChartObject(*this); }
    // The third argument is ignored, so the name comes out the same for any print mode. An empty
    // name gives an empty text, which lets a test make an unnamed object.
    int PrintName(char* buffer, int size, int) const override {
        return CopyGdbText(m_name.c_str(), static_cast<int>(m_name.size()), buffer, size);
    }
    std::int32_t GetLabel() const override { return m_class; }
    // Returns the first attribute with the code, or null. The pointer leads into this object's own
    // vector, so a clone has to be asked for its own.
    const TGdbAttribute* GetAttr(std::uint32_t code) const override {
        for (const FakeChartAttribute& a : m_attributes)
            if (a.code == code)
                return &a;
        return nullptr;
    }
    // Gives no map object, so this fake suits code that reads names and attributes but not code
    // that needs a shape.
    Geo::MapObject* newMapObject(Geo::TMap*, const GeoRect&, Geo::MapObject*) const override { return nullptr; }

    std::int32_t m_class;
    std::string m_name;
    std::vector<FakeChartAttribute> m_attributes;
};
