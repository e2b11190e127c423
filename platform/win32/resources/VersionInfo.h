// Version resources in the VS_VERSIONINFO layout: nested blocks of (length, value length, type,
// 16-bit key, DWORD padding, value, padding, children) holding VS_FIXEDFILEINFO, a
// StringFileInfo with one string table keyed by language and code page ("040904e4"), and a
// VarFileInfo with the Translation pairs (language first, then code page).
//
// GetFileVersionInfoSize gives twice the resource's size: VerQueryValue answers string values
// as 8-bit texts written into the second half, as the 8-bit interface of the original does.
#pragma once

#include "platform/win32/WinTypes.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct VS_FIXEDFILEINFO {
    DWORD dwSignature;
    DWORD dwStrucVersion;
    DWORD dwFileVersionMS;
    DWORD dwFileVersionLS;
    DWORD dwProductVersionMS;
    DWORD dwProductVersionLS;
    DWORD dwFileFlagsMask;
    DWORD dwFileFlags;
    DWORD dwFileOS;
    DWORD dwFileType;
    DWORD dwFileSubtype;
    DWORD dwFileDateMS;
    DWORD dwFileDateLS;
};

constexpr DWORD VS_FFI_SIGNATURE = 0xFEEF04BD;
constexpr DWORD VS_FFI_STRUCVERSION = 0x00010000;
constexpr DWORD VOS__WINDOWS32 = 0x00000004;
constexpr DWORD VFT_APP = 0x00000001;
constexpr DWORD VFT_DLL = 0x00000002;

struct VersionSpec {
    WORD fileVersion[4] = {1, 0, 0, 0};
    WORD productVersion[4] = {1, 0, 0, 0};
    DWORD fileFlags = 0;
    DWORD fileType = VFT_APP;
    WORD language = 0x0409;
    WORD codePage = 1252;
    std::vector<std::pair<std::string, std::string>> strings; // "ProductName", "ProductVersion"...
};

std::vector<std::uint8_t> BuildVersionResource(const VersionSpec& version);

// The file name picks an installed module by its name (without folders), else the program.
DWORD GetFileVersionInfoSize(LPCSTR fileName, DWORD* handle);
BOOL GetFileVersionInfo(LPCSTR fileName, DWORD handle, DWORD size, void* data);
// "\" gives the VS_FIXEDFILEINFO, "\VarFileInfo\Translation" the pairs, and
// "\StringFileInfo\<key>\<name>" a text (length in characters, terminator included).
BOOL VerQueryValue(const void* block, LPCSTR subBlock, void** value, UINT* length);

#define GetFileVersionInfoSizeA GetFileVersionInfoSize
#define GetFileVersionInfoA GetFileVersionInfo
#define VerQueryValueA VerQueryValue
