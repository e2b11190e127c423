// The real NMEA logs of the shared data folder, for the tests of the NMEA input.
#pragma once

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace nmea_logs {

inline std::string DataPath(const std::string& relative) {
    return std::string(ZEV_SOURCE_DIR "/../shared/data/nmea/") + relative;
}

inline std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Lines without their CR LF.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The number after "key": in a line of JSON, if any.
inline std::optional<double> JsonNumber(const std::string& line, const std::string& key) {
    std::string quoted = "\"" + key + "\":";
    std::size_t at = line.find(quoted);
    if (at == std::string::npos)
        return std::nullopt;
    return std::strtod(line.c_str() + at + quoted.size(), nullptr);
}

// True when the sentence has "*hh" matching the XOR of the characters between "$" and "*".
inline bool ChecksumOk(const std::string& sentence) {
    std::size_t star = sentence.rfind('*');
    if (sentence.empty() || sentence[0] != '$' || star == std::string::npos || star + 3 != sentence.size())
        return false;
    unsigned sum = 0;
    for (std::size_t i = 1; i < star; ++i)
        sum ^= static_cast<unsigned char>(sentence[i]);
    return std::strtoul(sentence.substr(star + 1).c_str(), nullptr, 16) == sum;
}

inline std::string WithoutChecksum(const std::string& sentence) {
    return sentence.substr(0, sentence.rfind('*'));
}

} // namespace nmea_logs
