/*
 * Reads labels and raw values from the engine and turns them into strings and codes. Labels are
 * measured first and then fetched, while raw values are read through a pointer whose meaning
 * depends on the value type returned with it.
 */
#include "src/zev/ObjectInfoChartValues.h"

#include "engine/gdb/GdbAttribute.h"
#include "engine/gdb/GdbObject.h"

// A null buffer of size 0 asks for the length alone.
bool HasPrintedDescription(const TGdbObject& object) { return object.Print(nullptr, 0, PrintForm) > 0; }

std::string LabelText(const TGdbAttribute& attribute) {
    const int length = attribute.GetLabel(nullptr, 0, LabelForm);
    if (length <= 0)
        return {};
    // One more than the length leaves room for the terminating null; a label of 5 gets 6
    // characters and is cut back to 5 below.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    attribute.GetLabel(text.data(), length + 1, LabelForm);
    text.resize(std::char_traits<char>::length(text.c_str()));
    return text;
}

namespace {

const unsigned char* RawValue(const TGdbAttribute& attribute, EGdbValueType& type) {
    // Starts as null so that callers can tell when no value was delivered.
    const void* raw = nullptr;
    type = static_cast<EGdbValueType>(attribute.GetValue(&raw, sizeof raw, kGdbValueRaw));
    return static_cast<const unsigned char*>(raw);
}

}  // namespace

const char* RawText(const TGdbAttribute* attribute) {
    if (!attribute)
        return nullptr;
    EGdbValueType type;
    const unsigned char* raw = RawValue(*attribute, type);
    return type == EGdbValueType::Text ? reinterpret_cast<const char*>(raw) : nullptr;
}

std::optional<unsigned> ColourCode(const TGdbAttribute& attribute) {
    EGdbValueType type;
    const unsigned char* raw = RawValue(attribute, type);
    if (!raw)
        return std::nullopt;
    // A list holds its count in byte 0 and its codes after it: bytes 2, 3, 4 give colour 3, and a
    // count of 0 gives none.
    if (type == EGdbValueType::List)
        return raw[0] >= 1 ? std::optional<unsigned>(raw[1]) : std::nullopt;
    if (type == EGdbValueType::Code)
        return raw[0];
    return std::nullopt;
}

unsigned CodeByte(const TGdbAttribute& attribute) {
    unsigned char code = 0;
    // A missing value yields 0, which callers cannot tell from a stored 0.
    if (attribute.GetValue(&code, 1, kGdbValueCopy) == 0)
        return 0;
    return code;
}
