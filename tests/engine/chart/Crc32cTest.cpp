#include "engine/chart/Crc32c.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Check values of CRC-32C as published with the polynomial (RFC 3720, appendix B.4, and the
// usual "123456789" check), whichever way this processor computes it.
TEST(Crc32c, GivesThePublishedCheckValues) {
    struct Case {
        std::string Bytes;
        uint32_t Crc;
    };
    const Case cases[] = {
        {"", 0x00000000u},
        {"123456789", 0xE3069283u},
        {std::string(32, '\0'), 0x8A9136AAu},
        {std::string(32, '\xFF'), 0x62A8AB43u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Crc32c(c.Bytes.data(), c.Bytes.size()), c.Crc) << c.Bytes.size() << " bytes";
    std::string ascending(32, '\0');
    for (int i = 0; i < 32; ++i)
        ascending[i] = static_cast<char>(i);
    EXPECT_EQ(Crc32c(ascending.data(), ascending.size()), 0x46DD794Eu);
}

// A checksum carried across pieces equals that of the whole, at every split and start
// alignment: the eight-byte steps and the byte tail agree with each other.
TEST(Crc32c, ChainsOverEverySplitAndAlignment) {
    std::string bytes(77, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 37 + 11);
    for (size_t start = 0; start < 8; ++start) {
        const char* data = bytes.data() + start;
        const size_t size = bytes.size() - start;
        const uint32_t whole = Crc32c(data, size);
        for (size_t split = 0; split <= size; ++split)
            ASSERT_EQ(Crc32c(data + split, size - split, Crc32c(data, split)), whole) << start << " " << split;
    }
}

}  // namespace
