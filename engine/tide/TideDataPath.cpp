/*
 * Finds the tide data path by reading the whole dictionary file into memory and scanning it line
 * by line for the keyword. The first line that carries it decides the result, a path or an error,
 * and later ones are not reached.
 */
#include "engine/tide/TideDataPath.h"

#include <fstream>
#include <iterator>
#include <string_view>

namespace tide {

namespace {

constexpr std::string_view kKeyword = "TIDEDATA";

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Keeps the trailing slash so a file name can be appended directly. A path without a slash gives
// an empty folder, which leaves the result relative to the working directory.
std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

ErrorOr<std::string> readTideDataPath(const std::string& dictionaryFile) {
    std::ifstream file(dictionaryFile, std::ios::binary);
    if (!file)
        return Error("dictionary file " + dictionaryFile + ": cannot be opened");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        return Error("dictionary file " + dictionaryFile + ": read error");
    return findTideDataPath(text, dictionaryFile);
}

ErrorOr<std::string> findTideDataPath(std::string_view dictionaryText, const std::string& dictionaryFile) {
    int lineNumber = 0;
    while (!dictionaryText.empty()) {
        ++lineNumber;
        const size_t end = dictionaryText.find('\n');
        const std::string_view text = dictionaryText.substr(0, end);
        // Without a final newline end is npos, and end + 1 would wrap to 0: nothing would be
        // removed and the loop would not end.
        dictionaryText.remove_prefix(end == std::string_view::npos ? dictionaryText.size() : end + 1);
        if (!text.starts_with(kKeyword))
            continue;
        const std::string_view rest = text.substr(kKeyword.size());
        if (!rest.empty() && rest.front() != ' ' && rest.front() != '\t')
            continue; // another keyword that merely starts with ours
        const std::string_view path = trimmed(rest);
        if (path.empty())
            return Error("dictionary file " + dictionaryFile + ", line " + std::to_string(lineNumber) +
                         ": TIDEDATA names no file");
        // As a C string the path would stop at the NUL and name a different, shorter file.
        if (path.find('\0') != std::string_view::npos)
            return Error("dictionary file " + dictionaryFile + ", line " + std::to_string(lineNumber) +
                         ": the TIDEDATA path holds a NUL byte");
        if (path.front() == '/')
            return std::string(path);
        // For dictionary "/charts/dict.txt" and path "tides.tcd" this gives "/charts/tides.tcd".
        return folderOf(dictionaryFile) + std::string(path);
    }
    return Error("dictionary file " + dictionaryFile + ": no TIDEDATA line names the tide data");
}

} // namespace tide
