// The autopilot's side of a pseudo-terminal: everything written to it so far, cut into sentences
// by the navigation's own NMEA input, which checks each checksum.
#pragma once

#include "src/navigation/NmeaAssembler.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

inline std::vector<std::string> ReadSentences(int master) {
    std::vector<std::string> sentences;
    NVS::TNmeaAssembler assembler;
    char buffer[4096];
    pollfd fd{master, POLLIN, 0};
    while (poll(&fd, 1, 50) > 0) {
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0)
            break;
        for (ssize_t i = 0; i < n; ++i) {
            NVS::TNmeaSentence sentence;
            const auto result = assembler.PutChar(BYTE(buffer[i]), sentence);
            EXPECT_NE(result, NVS::TNmeaAssembler::CHECKSUM) << sentence.Text();
            EXPECT_NE(result, NVS::TNmeaAssembler::OVERFLOW);
            if (result == NVS::TNmeaAssembler::COMPLETE)
                sentences.emplace_back(sentence.Text());
        }
    }
    return sentences;
}
