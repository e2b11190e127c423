// The cost of presenting a 1280 x 1024 frame: converting palette indices to colours (what
// every present does), and that plus the texture upload and scaled copy of the SDL path,
// measured on SDL's software renderer, which needs no display.
#include "platform/display/PaletteConversion.h"
#include "platform/win32/gdi/Screen.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kWidth = 1280, kHeight = 1024;

void FillPattern(Screen& screen) {
    Surface s = screen.GetSurface();
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            s.Row(y)[x] = static_cast<std::uint8_t>((x / 7 + y / 5) & 0xFF);
}

void ConvertFrame(benchmark::State& state) {
    Screen::Reset(kWidth, kHeight);
    Screen& screen = Screen::Instance();
    FillPattern(screen);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(kWidth) * kHeight);
    for (auto _ : state) {
        ConvertToArgb(screen.GetSurface(), MakeArgbTable(screen.Palette()), out.data(), kWidth * 4);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(ConvertFrame)->Unit(benchmark::kMillisecond);

void ConvertUploadAndCopyFrame(benchmark::State& state) {
    Screen::Reset(kWidth, kHeight);
    Screen& screen = Screen::Instance();
    FillPattern(screen);
    // The window's back buffer, a little smaller than the screen so the copy scales.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1152, 922, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    SDL_Texture* texture =
        renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight)
                 : nullptr;
    if (!texture) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_RenderSetLogicalSize(renderer, kWidth, kHeight);
    for (auto _ : state) {
        void* pixels;
        int pitch;
        SDL_LockTexture(texture, nullptr, &pixels, &pitch);
        ConvertToArgb(screen.GetSurface(), MakeArgbTable(screen.Palette()), static_cast<std::uint32_t*>(pixels), pitch);
        SDL_UnlockTexture(texture);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
    }
    state.SetItemsProcessed(state.iterations());
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}
BENCHMARK(ConvertUploadAndCopyFrame)->Unit(benchmark::kMillisecond);

} // namespace
