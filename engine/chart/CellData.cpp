/*
 * Builds attribute values in the byte layouts that ValidAttribute in CellFile.cpp accepts, and
 * finds or replaces them on an object by code with a linear scan.
 */
#include "engine/chart/CellData.h"

#include <algorithm>
#include <cstring>

TCellAttr TCellAttr::Number(uint16_t code, float value) {
    std::string bytes(4, '\0');
    std::memcpy(bytes.data(), &value, 4);
    return {code, EGdbValueType::Number, bytes};
}

TCellAttr TCellAttr::Code8(uint16_t code, uint8_t value) {
    return {code, EGdbValueType::Code, std::string(1, static_cast<char>(value))};
}

TCellAttr TCellAttr::List(uint16_t code, const std::vector<uint8_t>& values) {
    // The count must fit one byte, so 300 values are stored as the count 255 followed by the first
    // 255.
    std::string bytes(1, static_cast<char>(std::min<size_t>(values.size(), 255)));
    for (size_t i = 0; i < values.size() && i < 255; ++i)
        bytes.push_back(static_cast<char>(values[i]));
    return {code, EGdbValueType::List, bytes};
}

TCellAttr TCellAttr::Text(uint16_t code, std::string_view text) {
    // Cuts at the first zero byte, since a stored text may hold no zero but its terminator;
    // without one, find gives npos and min takes the whole length.
    std::string bytes(text.substr(0, std::min(text.find('\0'), text.size())));
    bytes.push_back('\0');
    return {code, EGdbValueType::Text, bytes};
}

const TCellAttr* TCellObject::FindAttr(uint16_t code) const {
    for (const auto& a : Attrs)
        if (a.Code == code)
            return &a;
    return nullptr;
}

void TCellObject::SetAttr(TCellAttr attr) {
    for (auto& a : Attrs)
        if (a.Code == attr.Code) {
            a = std::move(attr);
            return;
        }
    Attrs.push_back(std::move(attr));
}
