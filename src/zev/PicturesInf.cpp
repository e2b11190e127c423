/*
 * Looks up the picture list through the Windows profile functions and takes its values apart. A
 * caller reads the directory prefixes and a section's keys, fetches a key's value and passes it to
 * SplitPictureEntry. Nothing is kept between calls, so each read asks the profile again.
 */
#include "src/zev/PicturesInf.h"

#include "platform/win32/kernel/Profile.h"

#include <array>

namespace {

constexpr DWORD kDirectoryChars = 260;
constexpr DWORD kValueChars = 520;
constexpr DWORD kKeyListChars = 512;

std::string ReadValue(const char* section, const char* key, DWORD chars, const char* fileName) {
    // The size passed counts the closing null, hence one character more than the limit.
    std::string buffer(chars + 1, '\0');
    const DWORD copied =
        GetPrivateProfileString(section, key, "", buffer.data(), static_cast<DWORD>(buffer.size()), fileName);
    buffer.resize(copied);
    return buffer;
}

std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t";
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

} // namespace

TPictureDirectories ReadPictureDirectories(const char* fileName) {
    return {ReadValue("DIRECTORIES", "PICTDIR", kDirectoryChars, fileName),
            ReadValue("DIRECTORIES", "TEXTDIR", kDirectoryChars, fileName)};
}

std::vector<std::string> ReadPictureKeys(const std::string& section, const char* fileName) {
    std::array<char, kKeyListChars> list{};
    const DWORD copied = GetPrivateProfileString(section.c_str(), nullptr, "", list.data(), kKeyListChars, fileName);
    std::vector<std::string> keys;
    // A null key name makes the call return the names one after another, each ended by a null: A
    // and B1 arrive as "A\0B1\0", so at goes 0, 2, 5.
    for (DWORD at = 0; at < copied && list[at] != '\0';) {
        std::string key(list.data() + at);
        at += static_cast<DWORD>(key.size()) + 1;
        keys.push_back(std::move(key));
    }
    return keys;
}

std::string ReadPictureValue(const std::string& section, const std::string& key, const char* fileName) {
    return ReadValue(section.c_str(), key.c_str(), kValueChars, fileName);
}

TPictureEntry SplitPictureEntry(std::string_view value) {
    const auto comma = value.find(',');
    // Later commas stay in the picture name: "a.txt, b.bmp,c" gives "a.txt" and "b.bmp,c".
    if (comma == std::string_view::npos)
        return {std::string(Trimmed(value)), {}};
    return {std::string(Trimmed(value.substr(0, comma))), std::string(Trimmed(value.substr(comma + 1)))};
}
