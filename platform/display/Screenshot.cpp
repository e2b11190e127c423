/*
 * Writes RGB pixels as a PNG in two stages: EncodeTo drives libpng on an open file, and WritePng
 * wraps it with the size check, the temporary file and the rename. WriteScreenshot feeds it the
 * current screen. A failure at any stage before the rename removes the temporary file and leaves
 * an existing picture untouched.
 */
#include "platform/display/Screenshot.h"

#include "platform/win32/gdi/Screen.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

Error Failure(const std::string& path, const std::string& what) {
    return Error("screenshot " + path + ": " + what);
}

// Frees the libpng structures on every return from EncodeTo, including those where one of them is
// still null.
struct PngWriter {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngWriter() { png_destroy_write_struct(&png, &info); }
};

// libpng reports errors through longjmp; this keeps every C++ object out of its way.
bool EncodeTo(FILE* file, int width, int height, const std::uint8_t* rgb) {
    PngWriter writer;
    writer.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!writer.png)
        return false;
    writer.info = png_create_info_struct(writer.png);
    if (!writer.info)
        return false;
    // Returns 0 when first reached; an error in a later libpng call jumps back here with another
    // value. Both pointers in writer were set before this and do not change afterwards, so the
    // destructor can still use them.
    if (setjmp(png_jmpbuf(writer.png)))
        return false;
    png_init_io(writer.png, file);
    png_set_IHDR(writer.png, writer.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(writer.png, writer.info);
    for (int y = 0; y < height; ++y)
        png_write_row(writer.png, rgb + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3);
    png_write_end(writer.png, nullptr);
    return true;
}

} // namespace

ErrorOr<void> WritePng(const std::string& path, int width, int height, std::span<const std::uint8_t> rgb) {
    // EncodeTo reads rows without bounds checks, so the count has to match exactly: 2 by 2 pixels
    // need 12 bytes.
    if (width <= 0 || height <= 0 ||
        rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3)
        return Failure(path, "image size and pixel count disagree");
    std::string temporary = path + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file)
        return Failure(path, std::string("cannot create ") + temporary + ": " + std::strerror(errno));
    bool encoded = EncodeTo(file, width, height, rgb.data());
    // The data reaches the disk before the rename gives it the final name.
    bool flushed = std::fflush(file) == 0 && fsync(fileno(file)) == 0;
    bool closed = std::fclose(file) == 0;
    if (!encoded || !flushed || !closed) {
        std::remove(temporary.c_str());
        return Failure(path, encoded ? "cannot write the file" : "PNG encoding failed");
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        // Taken before remove, which may change errno.
        std::string reason = std::strerror(errno);
        std::remove(temporary.c_str());
        return Failure(path, "cannot rename the temporary file: " + reason);
    }
    return Ok{};
}

ErrorOr<void> WriteScreenshot(const std::string& path) {
    Screen& screen = Screen::Instance();
    std::vector<std::uint8_t> rgb = screen.ToRgb();
    return WritePng(path, screen.Width(), screen.Height(), rgb);
}
