// Dialog templates in their binary layouts: DLGTEMPLATE (header at offsets style 0, extended
// style 4, item count 8, x 10, y 12, cx 14, cy 16) and DLGTEMPLATEEX (0x0001 0xFFFF first, the
// same fields 8 bytes later), each followed by menu, class and caption, the font when
// DS_SETFONT is set, and the DWORD-aligned items. Coordinates are dialog units.
#pragma once

#include "platform/base/ErrorOr.h"
#include "platform/win32/WinTypes.h"
#include "platform/win32/resources/ResourceBytes.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

constexpr DWORD DS_ABSALIGN = 0x01;
constexpr DWORD DS_SYSMODAL = 0x02;
constexpr DWORD DS_LOCALEDIT = 0x20;
constexpr DWORD DS_SETFONT = 0x40;
constexpr DWORD DS_MODALFRAME = 0x80;
constexpr DWORD DS_NOIDLEMSG = 0x100;
constexpr DWORD DS_SETFOREGROUND = 0x200;
constexpr DWORD DS_3DLOOK = 0x0004;
constexpr DWORD DS_FIXEDSYS = 0x0008;
constexpr DWORD DS_NOFAILCREATE = 0x0010;
constexpr DWORD DS_CONTROL = 0x0400;
constexpr DWORD DS_CENTER = 0x0800;
constexpr DWORD DS_CENTERMOUSE = 0x1000;
constexpr DWORD DS_CONTEXTHELP = 0x2000;
constexpr DWORD DS_SHELLFONT = DS_SETFONT | DS_FIXEDSYS;

// Class ordinals of the predefined controls in templates.
constexpr WORD kDialogClassButton = 0x0080;
constexpr WORD kDialogClassEdit = 0x0081;
constexpr WORD kDialogClassStatic = 0x0082;
constexpr WORD kDialogClassListBox = 0x0083;
constexpr WORD kDialogClassScrollBar = 0x0084;
constexpr WORD kDialogClassComboBox = 0x0085;

struct DialogItemSpec {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    DWORD id = 0; // 16 bits in a standard template
    ResourceOrdinalOrText windowClass;
    ResourceOrdinalOrText text;
    std::vector<std::uint8_t> creationData;
    DWORD helpId = 0; // extended templates only
};

struct DialogSpec {
    bool extended = false;
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    ResourceOrdinalOrText menu;
    ResourceOrdinalOrText windowClass;
    std::string caption;
    // With DS_SETFONT.
    WORD pointSize = 0;
    WORD weight = 0;     // extended templates only
    BYTE italic = 0;     // extended templates only
    BYTE charSet = 0;    // extended templates only
    std::string faceName;
    DWORD helpId = 0;    // extended templates only
    std::vector<DialogItemSpec> items;
};

// The name of a predefined class ordinal ("BUTTON" ...), or empty.
std::string DialogClassName(WORD ordinal);

std::vector<std::uint8_t> BuildDialogTemplate(const DialogSpec& dialog);
// Reads either layout; fails on a template cut short, naming the byte offset.
ErrorOr<DialogSpec> ParseDialogTemplate(std::span<const std::uint8_t> bytes);
