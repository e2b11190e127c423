// Chart frames drawn by the map painter's frame drawing without a window, for the rendering
// tests, the artefacts and the benchmarks: an 8-bit bitmap with the painter's centre mapping,
// a view core with its engine map made as the painter makes it, and TMapFrame::Draw.
// TPaletteScreen puts the application palette on the screen as the program does, so that a
// chart colour c shows as pixel c + 10. Header-only.
#pragma once

#include "engine/gdb/GeoDb.h"
#include "engine/map/Map.h"
#include "platform/display/Screenshot.h"
#include "platform/win32/gdi/Bitmaps.h"
#include "platform/win32/gdi/Screen.h"
#include "platform/win32/windows.h"
#include "src/PaletteManager.h"
#include "src/zev/MapDrawingContexts.h"
#include "src/zev/MapFrame.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The application palette realised on a screen of width x height, static colours off.
class TPaletteScreen {
public:
    TPaletteScreen(int width, int height) {
        Screen::Reset(width, height);
        InitPalette(ZEV_SOURCE_DIR "/data");
        m_screen = GetDC(nullptr);
        SetSystemPaletteUse(m_screen, SYSPAL_NOSTATIC);
        m_oldPalette = SelectPalette(m_screen, GetApplicationPalette(), FALSE);
        RealizePalette(m_screen);
    }
    ~TPaletteScreen() {
        SelectPalette(m_screen, m_oldPalette, FALSE);
        SetSystemPaletteUse(m_screen, SYSPAL_STATIC);
        ReleaseDC(nullptr, m_screen);
        DonePalette();
        Screen::Reset(64, 64);
    }
    TPaletteScreen(const TPaletteScreen&) = delete;
    TPaletteScreen& operator=(const TPaletteScreen&) = delete;

    HDC dc() const { return m_screen; }
    // The pixel a chart colour shows as once the palette is realised, and back (-1: none).
    static std::uint8_t PixelOfChartColour(int colour) { return static_cast<std::uint8_t>(colour + 10); }
    static int ChartColourOfPixel(std::uint8_t pixel) { return pixel >= 10 && pixel <= 31 ? pixel - 10 : -1; }

private:
    HDC m_screen = nullptr;
    HPALETTE m_oldPalette = nullptr;
};

struct TPainterView {
    GeoPoint centre;
    long scale;
    int level;
    std::uint32_t contents = 3; // Standard
    bool fullDetail = false;
    std::uint32_t options = 0;  // MapOptions bits besides FullDetail
    float rotationDeg = 0;
    std::uint32_t mode = 0;     // the window's display mode (MapMode::CourseUp for the compass)
};

class TPainterFrame {
public:
    static constexpr POINT kPixelsPerMetre{3780, 3780}; // 96 dpi

    TPainterFrame(int width, int height) : m_width(width), m_height(height) {
        m_bitmap = CreateBitmap(width, height, 1, 8, nullptr);
        m_dc = std::make_unique<::TMemoryDC>(m_bitmap);
        SetCentreMapping(*m_dc, HalfSize());
        // Kept selected, so that what a test draws over the frame takes the chart's colours.
        if (HPALETTE palette = GetApplicationPalette())
            m_oldPalette = SelectPalette(*m_dc, palette, TRUE);
    }
    ~TPainterFrame() {
        if (m_oldPalette)
            SelectPalette(*m_dc, m_oldPalette, TRUE);
        m_dc.reset();
        if (m_core)
            m_core->Map = nullptr;
        DeleteObject(m_bitmap);
    }
    TPainterFrame(const TPainterFrame&) = delete;
    TPainterFrame& operator=(const TPainterFrame&) = delete;

    // One frame of view over db; false when the view has no map or the frame was aborted.
    bool Draw(TGeoDb& db, const TPainterView& view, TMapFrameLayers* layers = nullptr,
              const std::atomic<std::uint32_t>* flags = nullptr) {
        if (m_core)
            m_core->Map = nullptr;
        m_core = std::make_unique<TMapWindowCore>(static_cast<double>(view.scale), view.centre, view.level, 0.0f,
                                                  GeoPoint{0, 0}, &db);
        m_core->SetRotation(view.rotationDeg, false);
        m_core->Contents = view.contents;
        m_core->Options = view.options | (view.fullDetail ? MapOptions::FullDetail : 0);
        m_core->Map = NewMapFrameMap(*m_core, MapFrameSizeMM(m_width, m_height, kPixelsPerMetre), kPixelsPerMetre);
        if (!m_core->Map)
            return false;
        TMapFrameLayers none;
        TMapFrame frame(db, layers ? *layers : none);
        const std::atomic<std::uint32_t> running{0};
        const bool drawn = frame.Draw(*m_core, *m_dc, TMapFrameTarget{TRect(0, 0, m_width, m_height), HalfSize(), view.mode},
                                      flags ? *flags : running);
        times = frame.Times;
        return drawn;
    }

    HDC dc() const { return m_dc->GetHDC(); }
    TDC& Dc() const { return *m_dc; }
    TMapWindowCore& core() const { return *m_core; }
    Geo::TMap* map() const { return m_core ? m_core->Map.get() : nullptr; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    // The frame's view rectangle {x1 left, y1 bottom, x2 right, y2 top}, centre origin, y up.
    TRect View() const {
        const POINT c = HalfSize();
        return TRect(-c.x, c.y - m_height, m_width - c.x, c.y);
    }
    // Device pixel (column, row) of a geographic point, or false when off the frame.
    bool PixelOf(const GeoPoint& p, int& column, int& row) const {
        POINT plane;
        if (!map() || !map()->geoToPlane(&p, &plane, 1))
            return false;
        m_core->MapToDevice(&plane, &plane, 1);
        column = plane.x + HalfSize().x;
        row = HalfSize().y - plane.y;
        return column >= 0 && row >= 0 && column < m_width && row < m_height;
    }
    std::uint8_t At(int column, int row) const {
        auto object = HandleTable::LookupAs<BitmapObject>(m_bitmap, HandleKind::Bitmap);
        return object->GetSurface().Row(row)[column];
    }
    std::vector<std::uint8_t> Pixels() const {
        auto object = HandleTable::LookupAs<BitmapObject>(m_bitmap, HandleKind::Bitmap);
        Surface s = object->GetSurface();
        std::vector<std::uint8_t> out(static_cast<std::size_t>(m_width) * m_height);
        for (int y = 0; y < m_height; ++y)
            std::copy(s.Row(y), s.Row(y) + m_width, out.begin() + static_cast<std::ptrdiff_t>(y) * m_width);
        return out;
    }
    // The frame as the screen shows it in the palette's current scheme, written as a PNG file.
    ErrorOr<void> WritePng(const std::string& path) const {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        const auto pixels = Pixels();
        const auto system = Screen::Instance().Palette();
        std::vector<std::uint8_t> rgb(pixels.size() * 3);
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            rgb[i * 3] = system[pixels[i]].peRed;
            rgb[i * 3 + 1] = system[pixels[i]].peGreen;
            rgb[i * 3 + 2] = system[pixels[i]].peBlue;
        }
        return ::WritePng(path, m_width, m_height, rgb);
    }

    TMapFrameTimes times;

private:
    POINT HalfSize() const { return {(m_width + 1) / 2, (m_height + 1) / 2}; }

    int m_width;
    int m_height;
    HBITMAP m_bitmap;
    std::unique_ptr<::TMemoryDC> m_dc;
    HPALETTE m_oldPalette = nullptr;
    std::unique_ptr<TMapWindowCore> m_core;
};
