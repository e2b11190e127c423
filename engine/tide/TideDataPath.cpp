#include "engine/tide/TideDataPath.h"

#include <fstream>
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

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

ErrorOr<std::string> readTideDataPath(const std::string& dictionaryFile) {
    std::ifstream file(dictionaryFile);
    if (!file)
        return Error("dictionary file " + dictionaryFile + ": cannot be opened");
    std::string line;
    for (int lineNumber = 1; std::getline(file, line); ++lineNumber) {
        const std::string_view text(line);
        if (!text.starts_with(kKeyword))
            continue;
        const std::string_view rest = text.substr(kKeyword.size());
        if (!rest.empty() && rest.front() != ' ' && rest.front() != '\t')
            continue; // another keyword that merely starts with ours
        const std::string_view path = trimmed(rest);
        if (path.empty())
            return Error("dictionary file " + dictionaryFile + ", line " + std::to_string(lineNumber) +
                         ": TIDEDATA names no file");
        if (path.front() == '/')
            return std::string(path);
        return folderOf(dictionaryFile) + std::string(path);
    }
    if (file.bad())
        return Error("dictionary file " + dictionaryFile + ": read error");
    return Error("dictionary file " + dictionaryFile + ": no TIDEDATA line names the tide data");
}

} // namespace tide
