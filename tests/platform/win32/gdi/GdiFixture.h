// A tiny 8-bit memory DC to draw on in tests, with pixel access and an ASCII picture of it.
#pragma once

#include "platform/win32/gdi/SymbolFont.h"
#include "platform/win32/windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class MemorySurface {
public:
    MemorySurface(int width, int height, int bitsPerPixel = 8) : m_width(width), m_height(height) {
        m_dc = CreateCompatibleDC(nullptr);
        m_bitmap = CreateBitmap(width, height, 1, static_cast<UINT>(bitsPerPixel), nullptr);
        m_old = SelectObject(m_dc, m_bitmap);
    }
    ~MemorySurface() {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    MemorySurface(const MemorySurface&) = delete;
    MemorySurface& operator=(const MemorySurface&) = delete;

    HDC dc() const { return m_dc; }
    HBITMAP bitmap() const { return m_bitmap; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // The raw pixel values (indices, or 0/1), row by row.
    std::vector<std::uint8_t> Pixels() const {
        auto object = HandleTable::LookupAs<BitmapObject>(m_bitmap, HandleKind::Bitmap);
        Surface s = object->GetSurface();
        std::vector<std::uint8_t> out;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                out.push_back(ReadPixel(s, x, y));
        return out;
    }
    std::uint8_t At(int x, int y) const { return Pixels()[static_cast<std::size_t>(y) * m_width + x]; }
    void Fill(std::uint8_t value) const {
        auto object = HandleTable::LookupAs<BitmapObject>(m_bitmap, HandleKind::Bitmap);
        Surface s = object->GetSurface();
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                WritePixel(s, x, y, value);
    }
    // '.' for pixels equal to `background`, '#' for all others, one line per row.
    std::string Picture(std::uint8_t background = 255) const {
        std::string out;
        auto p = Pixels();
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x)
                out += p[static_cast<std::size_t>(y) * m_width + x] == background ? '.' : '#';
            out += '\n';
        }
        return out;
    }

private:
    int m_width;
    int m_height;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
};

// Joins picture rows written one per string.
inline std::string Rows(std::initializer_list<const char*> rows) {
    std::string out;
    for (const char* r : rows) {
        out += r;
        out += '\n';
    }
    return out;
}
