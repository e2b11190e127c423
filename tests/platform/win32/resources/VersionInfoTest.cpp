/*
 * The tests install a version resource for the process and read it back through the version calls:
 * ask for the size, copy the block into a buffer of that size, then query paths inside it. Results
 * of a query point into the caller's block, so the buffer must outlive them. They cover the
 * translation pair, the string table, the fixed information and a program with no version.
 */
#include "platform/win32/windows.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The four numbers form version 2.5.0.17. The root query later returns them packed in pairs, while
// the strings are separate data and carry their own "2.5".
VersionSpec Sample() {
    VersionSpec version;
    version.fileVersion[0] = 2;
    version.fileVersion[1] = 5;
    version.fileVersion[2] = 0;
    version.fileVersion[3] = 17;
    version.strings = {{"ProductName", "ZEV"}, {"ProductVersion", "2.5"}, {"LegalCopyright", "(c) ZEV"}};
    return version;
}

TEST(VersionInfo, TranslationGivesTheStringTableKey) {
    InstallResources(nullptr, std::move(ResourceTable().Version(Sample())));
    // It starts nonzero so that the check below proves the call wrote the zero.
    DWORD handle = 1;
    DWORD size = GetFileVersionInfoSize("/opt/zev/zev", &handle);
    ASSERT_GT(size, 0u);
    EXPECT_EQ(handle, 0u);
    std::vector<std::uint8_t> block(size);
    ASSERT_TRUE(GetFileVersionInfo("/opt/zev/zev", 0, size, block.data()));

    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValue(block.data(), "\\VarFileInfo\\Translation", &value, &length));
    // The length is in bytes: one pair of two-byte words.
    ASSERT_EQ(length, 4u);
    auto* pair = static_cast<WORD*>(value);
    EXPECT_EQ(pair[0], 0x0409); // language first
    EXPECT_EQ(pair[1], 0x04e4);
    // The halves exchanged and printed as one number give the key of the strings.
    DWORD translation = (static_cast<DWORD>(pair[0]) << 16) | pair[1];
    char key[64];
    // %08lx keeps the leading zero: 0x0409 shifted up by 16 and joined with 0x04e4 prints as
    // 040904e4.
    std::snprintf(key, sizeof key, "\\StringFileInfo\\%08lx\\%s", static_cast<unsigned long>(translation), "ProductName");
    EXPECT_STREQ(key, "\\StringFileInfo\\040904e4\\ProductName");

    struct Case {
        const char* name;
        const char* text;
    } cases[] = {{"ProductName", "ZEV"}, {"ProductVersion", "2.5"}, {"LegalCopyright", "(c) ZEV"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::snprintf(key, sizeof key, "\\StringFileInfo\\040904e4\\%s", c.name);
        ASSERT_TRUE(VerQueryValue(block.data(), key, &value, &length));
        EXPECT_STREQ(static_cast<const char*>(value), c.text);
        // For strings the length counts the closing null, so "ZEV" gives 4.
        EXPECT_EQ(length, std::strlen(c.text) + 1);
    }
    // Each query's text stays valid while the others are asked.
    void* name = nullptr;
    // Upper-case hex digits and a lower-case name must find the same entry, as the lookup ignores
    // case.
    ASSERT_TRUE(VerQueryValue(block.data(), "\\StringFileInfo\\040904E4\\productname", &name, &length));
    ASSERT_TRUE(VerQueryValue(block.data(), "\\StringFileInfo\\040904e4\\LegalCopyright", &value, &length));
    EXPECT_STREQ(static_cast<const char*>(name), "ZEV");
    // A missing string and a missing language both fail, even though the other half of the path
    // exists.
    EXPECT_FALSE(VerQueryValue(block.data(), "\\StringFileInfo\\040904e4\\SpecialBuild", &value, &length));
    EXPECT_FALSE(VerQueryValue(block.data(), "\\StringFileInfo\\041904e4\\ProductName", &value, &length));
}

TEST(VersionInfo, RootGivesTheFixedInformation) {
    InstallResources(nullptr, std::move(ResourceTable().Version(Sample())));
    DWORD size = GetFileVersionInfoSize(nullptr, nullptr);
    std::vector<std::uint8_t> block(size);
    ASSERT_TRUE(GetFileVersionInfo(nullptr, 0, size, block.data()));
    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValue(block.data(), "\\", &value, &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    auto* fixed = static_cast<VS_FIXEDFILEINFO*>(value);
    EXPECT_EQ(fixed->dwSignature, VS_FFI_SIGNATURE);
    // Two numbers share one DWORD, the first in the high half: 2 and 5 give 0x00020005, 0 and 17
    // give plain 17.
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00020005u);
    EXPECT_EQ(fixed->dwFileVersionLS, 17u);
    // A buffer of 8 bytes is too small for the block, and the call reports failure.
    EXPECT_FALSE(GetFileVersionInfo(nullptr, 0, 8, block.data()));
}

TEST(VersionInfo, AProgramWithoutVersionHasNone) {
    InstallResources(nullptr, ResourceTable());
    EXPECT_EQ(GetFileVersionInfoSize(nullptr, nullptr), 0u);
}

} // namespace
