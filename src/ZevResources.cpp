/*
 * Builds the program's icon, cursors, bitmaps, menus, dialog templates, accelerators and version
 * block in code and hands them to the platform layer as one table. The local helpers compute the
 * pictures pixel by pixel and the About box item by item; ZevResourceTable joins them with the
 * templates and menus that the dialog and window classes supply. InstallZevResources then
 * registers the result, which has to happen before a window or dialog looks one of these resources
 * up. ModuleInstance stands apart from the table and only turns a module pointer into an instance
 * handle.
 */
#include "src/ZevResources.h"

#include "platform/owl/Module.h"
#include "platform/win32/resources/DialogTemplate.h"
#include "platform/win32/resources/MenuTemplate.h"
#include "platform/win32/resources/ResourceTable.h"
#include "platform/win32/resources/VersionInfo.h"
#include "platform/win32/windows.h"
#include "src/AboutDialog.h"
#include "src/DesktopCaption.h"
#include "src/DesktopPropertiesDlg.h"
#include "src/VirtKeyboard.h"
#include "src/apilot/AutoPilotDlg.h"
#include "src/framework/DialogTemplateItem.h"
#include "src/framework/MessageServerPropDlg.h"
#include "src/framework/MessageServerView.h"
#include "src/framework/PvUIObj.h"
#include "src/rps/RouteUIMenus.h"
#include "src/log/LogEventDlg.h"
#include "src/log/LogbookDlg.h"
#include "src/log/SelectLogBookDlg.h"
#include "src/log/ViewOldBookDlg.h"
#include "src/navigation/DRKPropertiesDlg.h"
#include "src/navigation/NaviAidsProperties.h"
#include "src/navigation/NavSensorsWin.h"
#include "src/navigation/VesselPropertiesDlg.h"
#include "src/mob/GeoObjDlg.h"
#include "src/mob/MarinerEditMenus.h"
#include "src/rps/RouteDialogTemplates.h"
#include "src/rps/RouteUI.h"
#include "src/rps/StartVoyageDlg.h"
#include "src/rps/VoyagePlanUI.h"
#include "src/tides/TideInfoDlg.h"
#include "src/zev/ChartLegendDlg.h"
#include "src/zev/ObjectInfoDialog.h"
#include "src/zev/ObjectPictDialog.h"
#include "src/zev/CursorIndicators.h"
#include "src/zev/MapCaption.h"
#include "src/zev/MapCompass.h"
#include "src/zev/MapCursors.h"
#include "src/zev/MapProperties.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#ifndef ZEV_VERSION_MAJOR
// Only ZEV_VERSION_MAJOR is tested, so a build that defines it must define MINOR and PATCH as
// well, or VersionText and ZevVersion do not compile.
#define ZEV_VERSION_MAJOR 0
#define ZEV_VERSION_MINOR 0
#define ZEV_VERSION_PATCH 0
#endif
#ifndef ZEV_BUILD_TYPE
#define ZEV_BUILD_TYPE ""
#endif

namespace {

// Shared by the About box's caption and the version block's ProductName, so both change together.
constexpr const char* kProductName = "Pelvant ZEV";

// Gives "0.0.0" when the build passes no numbers. ZevVersion uses it for both ProductVersion and
// SpecialBuild, which keeps the two texts in step.
std::string VersionText() {
    return std::to_string(ZEV_VERSION_MAJOR) + "." + std::to_string(ZEV_VERSION_MINOR) + "." +
           std::to_string(ZEV_VERSION_PATCH);
}

// 32 x 32: a white compass needle pointing north on a navy disc, transparent outside it.
IconPicture ZevIcon() {
    constexpr int kSide = 32;
    IconPicture picture;
    picture.width = picture.height = kSide;
    picture.colors.assign(kSide * kSide, 0);
    // Mask 1 is transparent and 0 opaque. Every pixel starts transparent, so the loop only has to
    // touch those inside the disc.
    picture.mask.assign(kSide * kSide, 1);
    // 15.5 lies between pixels 15 and 16, so dy is never 0 and the needle splits evenly into a
    // white and a red half.
    const double centre = (kSide - 1) / 2.0;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const double dx = x - centre, dy = y - centre;
            // Pixel (0, 15) is about 15.51 from the centre and stays transparent, so the disc
            // covers columns 1 to 30, not the full 32.
            if (std::hypot(dx, dy) > centre)
                continue;
            const std::size_t i = static_cast<std::size_t>(y * kSide + x);
            picture.mask[i] = 0;
            // The needle: a diamond 4 wide, white to the north, red to the south.
            const bool needle = std::fabs(dx) * 6.0 + std::fabs(dy) <= 13.0;
            // By the needle test, dx of 0.5 uses up 3 of the 13 and leaves dy up to 9.5, so the
            // two middle columns are 20 rows high; dx of 1.5 leaves dy up to 3.5, 8 rows; dx of
            // 2.5 already gives 15 and falls outside.
            picture.colors[i] = !needle ? RGB(0, 0, 128) : (dy < 0 ? RGB(255, 255, 255) : RGB(255, 0, 0));
        }
    }
    return picture;
}

// 15 x 15: a thin cross for reading values off graphs, white with a black edge.
IconPicture CrossCursor() {
    constexpr int kSide = 15, kMid = 7;
    IconPicture picture;
    picture.width = picture.height = kSide;
    picture.colors.assign(kSide * kSide, 0);
    picture.mask.assign(kSide * kSide, 1);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // Distance to the nearer arm: 0 is on an arm, 1 is its edge. In column 0, row 7 is
            // white, rows 6 and 8 are black and row 5 is transparent.
            const int across = std::min(std::abs(x - kMid), std::abs(y - kMid));
            if (across > 1)
                continue;
            const std::size_t i = static_cast<std::size_t>(y * kSide + x);
            picture.mask[i] = 0;
            picture.colors[i] = across == 0 ? RGB(255, 255, 255) : RGB(0, 0, 0);
        }
    }
    return picture;
}

DialogSpec AboutDialogTemplate() {
    DialogSpec dialog;
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
    dialog.cx = 210;
    dialog.cy = 84;
    dialog.caption = std::string("About ") + kProductName;
    dialog.pointSize = 8;
    dialog.faceName = "MS Sans Serif";
    // Positions are in dialog units. OK starts at 80 and is 50 wide, leaving 80 on its right in
    // the width of 210. The SS_ICON item's text is the name of the icon to show, so it must match
    // the name ZevResourceTable registers.
    dialog.items = {
        TemplateItem("STATIC", kZevIconName, kAboutIconId, SS_ICON, 10, 12, 21, 20),
        TemplateItem("STATIC", "", -1, SS_ETCHEDFRAME, 40, 6, 162, 48),
        TemplateItem("STATIC", "Version", kAboutVersionId, SS_LEFT, 46, 12, 150, 10),
        TemplateItem("STATIC", "", kAboutCopyrightId, SS_LEFT, 46, 26, 150, 10),
        TemplateItem("STATIC", "", kAboutSpecialBuildId, SS_LEFT, 46, 40, 150, 10),
        TemplateItem("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 80, 62, 50, 14),
    };
    return dialog;
}

// A 13 x 13 state lamp: a ball of the colour, lit at its upper left, on the button face, as a
// packed 24-bit DIB.
std::vector<std::uint8_t> LampBitmap(COLORREF colour) {
    constexpr int kSide = 13;
    // DIB rows are padded to a multiple of four bytes: 13 pixels take 39 bytes, rounded up to 40.
    // The whole bitmap is then 40 + 40 * 13 = 560 bytes.
    constexpr int kRowBytes = (kSide * 3 + 3) / 4 * 4;
    std::vector<std::uint8_t> dib(40 + kRowBytes * kSide, 0);
    // Writes low byte first, as the DIB header requires, whatever the byte order of the host.
    auto put32 = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            dib[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    // The first 40 bytes are a BITMAPINFOHEADER that starts with its own size. Fields not set here
    // stay 0, which for the compression field means plain RGB.
    put32(0, 40);
    put32(4, kSide);
    put32(8, kSide); // bottom-up
    dib[12] = 1;     // planes
    dib[14] = 24;    // bits per pixel
    const double centre = (kSide - 1) / 2.0;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const double dx = x - centre, dy = y - centre;
            // Distance from the centre picks the pixel: up to 5.7 the ball, with a white spot
            // around (3.5, 3.5); up to 6.5 a black rim; beyond that the grey set here. Pixel (0,
            // 6) is 6 away and so is rim.
            COLORREF pixel = RGB(192, 192, 192);
            if (std::hypot(dx, dy) <= centre - 0.3)
                pixel = std::hypot(dx + 2.5, dy + 2.5) < 2.0 ? RGB(255, 255, 255) : colour;
            else if (std::hypot(dx, dy) <= centre + 0.5)
                pixel = RGB(0, 0, 0);
            // Rows are stored bottom-up, so y = 0 goes to the last row, at byte 520, and y = 12 to
            // byte 40. Each pixel is stored blue, green, red.
            std::uint8_t* at = &dib[40 + (kSide - 1 - y) * kRowBytes + x * 3];
            at[0] = GetBValue(pixel);
            at[1] = GetGValue(pixel);
            at[2] = GetRValue(pixel);
        }
    }
    return dib;
}

} // namespace

VersionSpec ZevVersion() {
    VersionSpec version;
    // Each number must fit in 16 bits; a larger constant is a narrowing error in this list. The
    // fourth part is always 0.
    const WORD numbers[4] = {ZEV_VERSION_MAJOR, ZEV_VERSION_MINOR, ZEV_VERSION_PATCH, 0};
    for (int i = 0; i < 4; ++i)
        version.fileVersion[i] = version.productVersion[i] = numbers[i];
    version.language = 0x0409; // US English
    version.codePage = 1252;
    // An empty type gives "Build 0.0.0" as SpecialBuild; a type of "Debug" would give "Debug build
    // 0.0.0".
    const std::string buildType = ZEV_BUILD_TYPE;
    version.strings = {
        {"ProductName", kProductName},
        {"ProductVersion", VersionText()},
        {"LegalCopyright", "Copyright (C) 2026 the ZEV developers"},
        {"SpecialBuild",
         (buildType.empty() ? std::string("Build") : buildType + " build") + " " + VersionText()},
    };
    return version;
}

ResourceTable ZevResourceTable() {
    ResourceTable table;
    table.Icon(kZevIconName, ZevIcon());
    // With FVIRTKEY the 'A' is a key code, not a character, so Alt+A works with Caps Lock on or
    // off. TZevApplication::InitMainWindow loads this table by the same name.
    table.Accelerators(kZevAccelerators, {
                                             {FVIRTKEY, VK_F4, 291},
                                             {FVIRTKEY, VK_F5, 292},
                                             {FVIRTKEY | FALT, 'A', 999},
                                         });
    table.Dialog(kAboutDialogId, AboutDialogTemplate());
    table.Version(ZevVersion());
    table.Dialog(TAutoPilotDlg::kTemplateId, TAutoPilotDlg::Template());
    table.Dialog(TTideInfoDlg::kResourceId, TTideInfoDlg::Template());
    // The hot spot (7, 7) is the crossing of the arms, kMid in CrossCursor; resizing the cross
    // means changing both.
    table.Cursor(kZevCrossCursorId, CrossCursor(), 7, 7);
    AddRouteDialogTemplates(table);
    RouteUIMenus::Add(table);
    table.Dialog(TGeoObjDlg::kTemplateId, TGeoObjDlg::Template());
    table.Add(RT_BITMAP, kCompassMaskName, CompassMaskBits());
    table.Add(RT_BITMAP, kCompassPictureName, CompassPictureBits());
    table.Cursor(kMapMoveCursor, MapMoveCursorPicture(), kMapCursorHotSpot, kMapCursorHotSpot);
    table.Cursor(kMapRingCursor, MapRingCursorPicture(), kMapCursorHotSpot, kMapCursorHotSpot);
    // The desktop's state lamps 1000 to 1004: grey, green, red, yellow, cyan.
    const COLORREF lamps[] = {RGB(128, 128, 128), RGB(0, 255, 0), RGB(255, 0, 0), RGB(255, 255, 0),
                              RGB(0, 255, 255)};
    // The bound 5 is the length of lamps, and a colour's position sets its bitmap id, so
    // reordering the colours changes which lamp an id shows.
    for (int i = 0; i < 5; ++i)
        table.Add(RT_BITMAP, kFirstLampBitmap + i, LampBitmap(lamps[i]));
    table.Dialog(TMessageServer::TView::kTemplateName, TMessageServer::TView::Template());
    table.Dialog(TMessageServerPropDlg::kTemplateName, TMessageServerPropDlg::Template());
    table.Dialog(TVessel::TPropertiesDlg::kTemplateName, TVessel::TPropertiesDlg::Template());
    table.Dialog(TNaviAidsProperties::kTemplateName, TNaviAidsProperties::Template());
    table.Dialog(NVS::TDRKPropertiesDlg::kTemplateId, NVS::TDRKPropertiesDlg::Template());
    MenuSpec sensorsMenu;
    sensorsMenu.items = {{"Properties", kPropertiesCommand, 0, {}}};
    table.Menu(TNavSensorsWin::kMenuId, sensorsMenu);
    table.Dialog(TLogEventDlg::kResourceId, TLogEventDlg::Template());
    TMapCaption::AddResources(table);
    table.Menu(TRouteUI::kMenuId, TRouteUI::MenuTemplate());
    table.Menu(TMapWindow::TCursorIndicators::kMenuName, TMapWindow::TCursorIndicators::MenuTemplate());
    table.Menu(TVoyagePlanUI::kMenuId, TVoyagePlanUI::MenuTemplate());
    MenuSpec captionMenu;
    // "Palette" has command 0 because a popup opens its submenu instead of sending a command; its
    // four entries send 1041 to 1044.
    captionMenu.items = {{"Palette",
                          0,
                          MF_POPUP,
                          {{"Day", 1041, 0, {}}, {"Twilight", 1042, 0, {}}, {"Dusk", 1043, 0, {}}, {"Night", 1044, 0, {}}}},
                         {"Configuration", TECSDesktop::TCaption::kConfigurationCommand, 0, {}},
                         MenuItemSpec::Separator(),
                         {"Exit", TECSDesktop::TCaption::kExitCommand, 0, {}}};
    table.Menu(TECSDesktop::TCaption::kMenuId, captionMenu);
    table.Dialog(TECSDesktop::TPropertiesDlg::TZoneDlg::kResourceId, TECSDesktop::TPropertiesDlg::TZoneDlg::Template());
    table.Dialog(TECSDesktop::TVirtKeyboard::kResourceId, TECSDesktop::TVirtKeyboard::Template());
    table.Dialog(TStartVoyageDlg::kResourceId, TStartVoyageDlg::Template());
    table.Dialog(TMapCaption::TPropertiesDlg::kTemplateId, TMapCaption::TPropertiesDlg::Template());
    table.Dialog(PVChartLegendDlg::kResourceId, PVChartLegendDlg::Template());
    MarinerEditMenus::Add(table);
    TLogbookDlg::AddResources(table);
    table.Dialog(TSelectLogBookDlg::kResourceId, TSelectLogBookDlg::Template());
    table.Dialog(TViewOldBookDlg::kResourceId, TViewOldBookDlg::Template());
    table.Dialog(TObjectInfoDialog::kResourceId, TObjectInfoDialog::Template());
    table.Dialog(TObjectPictDialog::kResourceId, TObjectPictDialog::Template());
    return table;
}

// Registers the table under a null module handle. Call it before the main window is made, since
// InitMainWindow already loads the accelerators.
void InstallZevResources() {
    InstallResources(nullptr, ZevResourceTable());
}

// Falls back to the handle of the running executable both for a null module and for a module that
// has no instance.
HINSTANCE ModuleInstance(const TModule* module) {
    HINSTANCE instance = module ? module->GetInstance() : nullptr;
    return instance ? instance : GetModuleHandle(nullptr);
}
