// The caption's resources: dialog #2500, popup menu #2000 and the 19 x 19 pictures of its four
// buttons (291 zoom in, 292 zoom out, 294 home, 295 maximize, 296 restore).
#include "platform/win32/controls/Button.h"
#include "platform/win32/controls/Static.h"
#include "platform/win32/resources/DialogTemplate.h"
#include "platform/win32/resources/MenuTemplate.h"
#include "platform/win32/resources/ResourceTable.h"
#include "platform/win32/windows.h"
#include "src/framework/ButtonPicture.h"
#include "src/framework/DialogTemplateItem.h"
#include "src/zev/MapCaption.h"

#include <cstdlib>
#include <functional>

namespace {

constexpr int kSide = 19;
// 19 / 2 gives 9. The odd side leaves exactly 9 pixels on each side of the centre, so quarter
// turns map the grid onto itself.
constexpr int kMid = kSide / 2;

std::vector<std::uint8_t> Picture(const std::function<bool(int, int)>& ink) {
    return ButtonPicture(kSide, ink);
}

// True when the test holds for the point in any of the four quarter turns about the centre.
bool AnyQuarter(int x, int y, const std::function<bool(int, int)>& test) {
    // A picture needs to describe only one of its four arrows. For zoom in, pixel (9, 0) has dx 0
    // and dy -9; its second test is at (0, 9), the start of the left arrow's shaft, so the top
    // arrow gets ink there.
    const int dx = x - kMid, dy = y - kMid;
    return test(x, y) || test(kMid + dy, kMid - dx) || test(kMid - dx, kMid - dy) || test(kMid - dy, kMid + dx);
}

// Zoom in: four arrows from the sides pointing at the centre.
bool ZoomInInk(int x, int y) {
    return AnyQuarter(x, y, [](int px, int py) {
        const int across = std::abs(py - kMid);
        const bool shaft = px <= 5 && across == 0;
        // The head narrows towards the centre: 3 pixels to either side of the shaft at column 4,
        // none at column 7. The tip thus stops two pixels short of the centre.
        const bool head = px >= 4 && px <= 7 && across <= 7 - px;
        return shaft || head;
    });
}

// Zoom out: four arrows from the centre pointing into the corners.
bool ZoomOutInk(int x, int y) {
    return AnyQuarter(x, y, [](int px, int py) {
        // The shaft runs along the diagonal from (1, 1) to (7, 7). The head is two arms of 5
        // pixels that meet in the corner pixel (1, 1).
        const bool shaft = px == py && px >= 1 && px <= 7;
        const bool head = (py == 1 && px >= 1 && px <= 5) || (px == 1 && py >= 1 && py <= 5);
        return shaft || head;
    });
}

// Home: a crosshair in a circle.
bool HomeInk(int x, int y) {
    const int dx = x - kMid, dy = y - kMid;
    const int r2 = dx * dx + dy * dy;
    // Squared distances avoid a root. The band is a ring about one pixel wide near radius 6: (6,
    // 0) gives 36 and (4, 4) gives 32, both inked, while (5, 2) gives 29 and stays blank.
    const bool circle = r2 >= 30 && r2 <= 42;
    // One offset is 0 on an arm, so the sum is the distance from the centre. Starting at 2 leaves
    // the centre and its four neighbours blank.
    const bool cross = (dx == 0 || dy == 0) && std::abs(dx) + std::abs(dy) <= 8 && std::abs(dx) + std::abs(dy) >= 2;
    return circle || cross;
}

// Maximize: a window frame with a thick top.
bool MaximizeInk(int x, int y) {
    const bool inside = x >= 2 && x <= 16 && y >= 2 && y <= 16;
    // The top edge takes rows 2 and 3, the other edges one pixel each.
    return inside && (x == 2 || x == 16 || y <= 3 || y == 16);
}

// Restore: the frame with a side panel and a bottom panel, as the layout shows the map.
bool RestoreInk(int x, int y) {
    const bool inside = x >= 2 && x <= 16 && y >= 2 && y <= 16;
    // The line at column 12 runs the full height, the one at row 12 stops there. That leaves a map
    // area of 9 x 9 pixels, a side panel on the right and a bottom panel below the map only.
    return inside && (x == 2 || x == 16 || y == 2 || y == 16 || (x == 12) || (y == 12 && x <= 12));
}

DialogSpec CaptionTemplate() {
    // Sizes are in dialog units. The scale text takes rows 0 to 10 and the buttons 12 to 24, so a
    // height that ends between them hides the whole button row.
    DialogSpec dialog = TemplateDialog(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | DS_3DLOOK, 60, 26);
    dialog.extended = true;
    dialog.exStyle = WS_EX_STATICEDGE;
    DialogItemSpec scale = TemplateItem("STATIC", "1 : 44 444 444", TMapCaption::kScaleTextId, SS_CENTER, 1, 0, 58, 10);
    scale.exStyle = WS_EX_CLIENTEDGE;
    const DWORD lamp = SS_BITMAP | SS_CENTERIMAGE;
    const DWORD button = BS_PUSHBUTTON | BS_BITMAP | BS_CENTER | BS_VCENTER;
    DialogItemSpec begin = TemplateItem("STATIC", "BUTTONS_BEG", 290, SS_BLACKFRAME, 0, 11, 1, 14);
    DialogItemSpec end = TemplateItem("STATIC", "BUTTONS_END", 297, SS_BLACKFRAME, 59, 11, 1, 14);
    // The two markers bracket the button row at its left and right ends. Without the visible style
    // they are not drawn but remain child windows that can be found by ids 290 and 297.
    begin.style &= ~static_cast<DWORD>(WS_VISIBLE);
    end.style &= ~static_cast<DWORD>(WS_VISIBLE);
    // The order of the items is also the order of the child windows, with the buttons between the
    // two markers.
    dialog.items = {
        scale,
        TemplateItem("STATIC", "Scale state", TMapCaption::kScaleLampId, lamp, -30, 0, 10, 10),
        TemplateItem("STATIC", "Mode", TMapCaption::kModeLampId, lamp, 86, 0, 10, 10),
        begin,
        TemplateItem("BUTTON", "ZoomIn", TMapCaption::kZoomInId, button, 1, 12, 12, 12),
        TemplateItem("BUTTON", "Home", TMapCaption::kHomeId, button, 16, 12, 12, 12),
        TemplateItem("BUTTON", "ZoomOut", TMapCaption::kZoomOutId, button, 31, 12, 12, 12),
        TemplateItem("BUTTON", "Maximize", TMapCaption::kMaximizeId, button, 47, 12, 12, 12),
        end,
    };
    return dialog;
}

// GetPopupMenu finds items by command id, not by position, so entries can be reordered here. The
// ids it marks or deletes must stay.
MenuSpec CaptionMenu() {
    MenuSpec menu;
    menu.items = {
        {"Centre on", TMapCaption::CmCentreOn, 0, {}},
        {"Best scale", TMapCaption::CmBestScale, 0, {}},
        MenuItemSpec::Separator(),
        {"Base display", TMapCaption::CmBaseDisplay, 0, {}},
        {"Standard display", TMapCaption::CmStandardDisplay, 0, {}},
        {"Full display", TMapCaption::CmFullDisplay, 0, {}},
        MenuItemSpec::Separator(),
        {"New Mariner object...", TMapCaption::CmNewMarinerObject, 0, {}},
        {"Legend", TMapCaption::CmLegend, 0, {}},
        {"Nav. line", TMapCaption::CmNavLine, 0, {}},
        {"ARPA look", TMapCaption::CmArpaLook, 0, {}},
        MenuItemSpec::Separator(),
        {"Vessel...", TMapCaption::CmVessel, 0, {}},
        {"Map...", TMapCaption::CmMapProperties, 0, {}},
    };
    return menu;
}

} // namespace

// Must have run before a caption is constructed, since the constructor throws without the menu.
// The pictures carry the ids of their buttons, except the restore picture: no control has its id,
// and CmMaximize puts it on the Maximize button.
void TMapCaption::AddResources(ResourceTable& table) {
    table.Dialog(kTemplateId, CaptionTemplate());
    table.Menu(kMenuId, CaptionMenu());
    table.Add(RT_BITMAP, kZoomInId, Picture(ZoomInInk));
    table.Add(RT_BITMAP, kZoomOutId, Picture(ZoomOutInk));
    table.Add(RT_BITMAP, kHomeId, Picture(HomeInk));
    table.Add(RT_BITMAP, kMaximizeId, Picture(MaximizeInk));
    table.Add(RT_BITMAP, kRestoreBitmapId, Picture(RestoreInk));
}
