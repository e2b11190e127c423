// The picture of the object's additional information: a BMP file's bytes with their checked
// layout, drawn into a bitmap in the nearest colours of a palette that is left as it is. The
// application palette holds the chart's colours; a picture never changes them.
#pragma once

#include "platform/base/ErrorOr.h"
#include "platform/win32/WinTypes.h"
#include "platform/win32/gdi/DibConversion.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TPicDib {
public:
    // Reads a BMP file (a path of the system); the error names the file and what is wrong.
    static ErrorOr<std::unique_ptr<TPicDib>> Read(const std::string& path);

    // The entries of the picture's colour table (0 for a picture of 24 or 32 bits per pixel).
    std::size_t ColourCount() const { return m_layout.colorCount; }
    int Width() const { return m_layout.width; }
    int Height() const { return m_layout.height; }

    // A new bitmap of the picture, each colour drawn with the nearest entry of `palette` (null:
    // the default palette).
    ErrorOr<HBITMAP> MakeBitmap(HPALETTE palette) const;

private:
    TPicDib(std::string name, std::vector<std::uint8_t> bytes, DibLayout layout)
        : m_name(std::move(name)), m_bytes(std::move(bytes)), m_layout(layout) {}

    std::string m_name;
    std::vector<std::uint8_t> m_bytes;
    DibLayout m_layout;
};
