// A chart cell damaged after it was written: one bit of the byte in the middle of its file
// changed. The middle of a cell lies in its payload, which its directory does not cover, so the
// cell opens and is refused where its payload is first checked (drawn or searched).
#pragma once

#include <filesystem>
#include <fstream>

inline void DamageCellPayload(const std::filesystem::path& cell, char bit) {
    std::fstream file(cell, std::ios::in | std::ios::out | std::ios::binary);
    const auto at = static_cast<std::streamoff>(std::filesystem::file_size(cell) / 2);
    file.seekg(at);
    const char byte = static_cast<char>(file.get() ^ bit);
    file.seekp(at);
    file.put(byte);
}

// Every file of a chart root copied into another folder, and there the named cell damaged.
inline void CopyRootWithADamagedCell(const std::filesystem::path& from, const std::filesystem::path& to,
                                     const std::string& cell) {
    for (const auto& entry : std::filesystem::directory_iterator(from))
        std::filesystem::copy_file(entry.path(), to / entry.path().filename());
    DamageCellPayload(to / (cell + ".cell"), 0x01);
}
