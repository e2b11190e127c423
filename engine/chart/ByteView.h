// A bounds-checked view of bytes (a mapped file): every read names its offset and length and
// is checked against the view. Checked reads answer false; Read asserts, for offsets that
// were checked when the file was opened.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

class TByteView {
public:
    TByteView() = default;
    TByteView(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    size_t Size() const { return m_size; }
    const uint8_t* Data() const { return m_data; }

    bool Has(uint64_t offset, uint64_t length) const { return offset <= m_size && length <= m_size - offset; }

    template <typename T> bool TryRead(uint64_t offset, T& value) const {
        if (!Has(offset, sizeof(T)))
            return false;
        std::memcpy(&value, m_data + offset, sizeof(T));
        return true;
    }
    template <typename T> T Read(uint64_t offset) const {
        assert(Has(offset, sizeof(T)));
        T value;
        std::memcpy(&value, m_data + offset, sizeof(T));
        return value;
    }
    TByteView Sub(uint64_t offset, uint64_t length) const {
        assert(Has(offset, length));
        return TByteView(m_data + offset, length);
    }

private:
    const uint8_t* m_data = nullptr;
    size_t m_size = 0;
};
