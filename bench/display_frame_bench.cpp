// display_frame_bench.cpp -- a field frame composed and presented, each against
// SDL's own blitter or conversion and a plain memory copy, in one binary.
//
// compose/ours     the real drawFieldView on a town of the free pack
// compose/sdlRle   the same blits by SDL: 8-bit surfaces, colour key 255, RLE
// compose/floor    one 640x480 memcpy: the frame written once
// compose/unchanged drawFieldView again on the view already shown
// present/ours     the visible image through the live palette into 32 bits
// present/window   the same as the window path does it, with streaming stores
// present/windowCold the same into pixels evicted from the cache, as the window's are
// present/sdl      SDL_BlitSurface from an 8-bit surface to ARGB8888
// present/sdlWindow the same into the window's cold pixels
// present/floor    640x480x4 memcpy
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <emmintrin.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "benchTown.h"
#include "core/files.h"
#include "core/gameState.h"
#include "display/display.h"
#include "platform/platform.h"
#include "platform/screenConvert.h"
#include "shell/shell.h"
#include "world/world.h"

namespace {

void openTown()
{
    openBenchTown(1);
}

struct Blit {
    SDL_Surface* sprite;
    SDL_Rect at;
};

SDL_Surface* toSdl(const Sprite& sprite)
{
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, sprite.width, sprite.height, 8, SDL_PIXELFORMAT_INDEX8);
    for (int row = 0; row < sprite.height; ++row)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + row * s->pitch,
                    sprite.pixels.data() + size_t(row) * sprite.width, size_t(sprite.width));
    SDL_SetColorKey(s, SDL_TRUE, TRANSPARENT_INDEX);
    SDL_SetSurfaceRLE(s, 1);
    return s;
}

// The blits drawFieldView makes for the current view, in its order (a
// mirrored figure counts as a plain blit of the same frame).
std::vector<Blit> fieldBlits()
{
    std::vector<Blit> blits;
    auto add = [&](const SpriteSet* set, int n, int x, int y) {
        const Sprite* sprite = spriteAt(set, n);
        if (!sprite || sprite->pixels.empty()) return;
        SDL_Rect at = {x - sprite->width / 2, y - sprite->height, sprite->width, sprite->height};
        if (at.x < 0 || at.y < 0 || at.x + at.w > 640 || at.y + at.h > 480) return;
        blits.push_back({toSdl(*sprite), at});
    };
    auto figure = [&](int base, int pose, int x, int y) {
        add(characterSprites, base + (pose < 4 ? pose : pose - 4), x, y);
    };
    for (int i = 0; i < VIEW_SIDE; ++i)
        for (int j = 0; j < VIEW_SIDE; ++j) {
            int index = (gameState.posY + i) * MAP_SIDE + gameState.posX + j;
            int ground = fieldMap.groundLayer[index], object = fieldMap.objectLayer[index];
            int x = (j - i) * 16 + 320;
            if (ground >= 0) add(landSprites, ground, x, (i + j) * 8 + 60);
            if (object >= FIRST_CHARACTER)
                for (const NpcRecord& npc : fieldMap.npcs)
                    if (npc.id == object) figure(npc.spriteBase, npc.pose, x, (i + j) * 8 + 58);
            if (i == 8 && j == 8) figure(0, gameState.facing, x, (i + j) * 8 + 58);
        }
    add(frameSprites, 2, 320, 480);
    return blits;
}

void composeOurs(benchmark::State& state)
{
    openTown();
    for (auto _ : state) {
        // As if something had drawn since: the whole frame is composed again,
        // not exchanged as it stands.
        noteDisplayChange();
        drawFieldView();
        benchmark::DoNotOptimize(platformSurface(SURFACE_VISIBLE));
    }
}
BENCHMARK(composeOurs)->Name("compose/ours");

// The pass of a player standing still: the view is the one already shown.
void composeUnchanged(benchmark::State& state)
{
    openTown();
    for (auto _ : state) {
        drawFieldView();
        benchmark::DoNotOptimize(platformSurface(SURFACE_VISIBLE));
    }
}
BENCHMARK(composeUnchanged)->Name("compose/unchanged");

void composeSdlRle(benchmark::State& state)
{
    openTown();
    std::vector<Blit> blits = fieldBlits();
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 8, SDL_PIXELFORMAT_INDEX8);
    for (Blit& b : blits) { // the first blit of an RLE surface encodes it: not part of a frame
        SDL_Rect at = b.at;
        SDL_BlitSurface(b.sprite, nullptr, frame, &at);
    }
    for (auto _ : state) {
        std::memset(frame->pixels, 0, size_t(frame->pitch) * 480);
        for (Blit& b : blits) {
            SDL_Rect at = b.at;
            SDL_BlitSurface(b.sprite, nullptr, frame, &at);
        }
        benchmark::DoNotOptimize(frame->pixels);
    }
    state.counters["blits"] = double(blits.size());
    for (Blit& b : blits)
        SDL_FreeSurface(b.sprite);
    SDL_FreeSurface(frame);
}
BENCHMARK(composeSdlRle)->Name("compose/sdlRle");

// The least a compose does: write the frame once, from a frame kept warm.
// (A memset before the copy, as this once had, is a dead store the compiler
// drops, so it never measured what it said.)
void composeFloor(benchmark::State& state)
{
    std::vector<uint8_t> from(640 * 480, 7), to(640 * 480);
    for (auto _ : state) {
        benchmark::DoNotOptimize(from.data());
        std::memcpy(to.data(), from.data(), to.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(composeFloor)->Name("compose/floor");

// A whole changed frame: the window refresh of a fade step or a new view.
void presentOurs(benchmark::State& state)
{
    openTown();
    drawFieldView();
    const uint8_t* image = platformSurface(SURFACE_VISIBLE);
    std::vector<uint8_t> texture(640 * 480 * 4);
    ShownScreen* shown = new ShownScreen;
    uint8_t rgb[768];
    platformGetPalette(rgb);
    for (auto _ : state) {
        shown->valid = false; // every row counts as changed
        int first = 0, end = 0;
        changedRows(*shown, image, rgb, 0, SCREEN_HEIGHT, first, end);
        uint32_t colour[256];
        buildColourTable(rgb, colour);
        convertRows(image, colour, texture.data() + first * 2560, 2560, first, end);
        markShown(*shown, image, rgb, first, end);
        benchmark::DoNotOptimize(texture.data());
    }
    delete shown;
}
BENCHMARK(presentOurs)->Name("present/ours");

// The window's own pixels as the game finds them at a refresh: the display
// server read them since, and 16 ms of other work went by, so none of them
// is in our cache. Evicted before every frame, outside the timing.
struct ColdWindow {
    std::vector<uint8_t> memory = std::vector<uint8_t>(640 * 480 * 4 + 64);
    uint8_t* pixels = memory.data() + (64 - reinterpret_cast<uintptr_t>(memory.data()) % 64) % 64;

    void evict(benchmark::State& state)
    {
        state.PauseTiming();
        for (size_t at = 0; at < 640 * 480 * 4; at += 64)
            _mm_clflush(pixels + at);
        _mm_mfence();
        state.ResumeTiming();
    }
};

// The same into the window's own pixels: eight pixels at a time streamed
// from registers (streaming stores: faster there, where the target is cold;
// slower in a warm buffer, where it stays in the cache between iterations).
void presentWindow(benchmark::State& state, bool cold)
{
    openTown();
    drawFieldView();
    const uint8_t* image = platformSurface(SURFACE_VISIBLE);
    ColdWindow window;
    uint8_t rgb[768];
    platformGetPalette(rgb);
    for (auto _ : state) {
        if (cold) window.evict(state);
        uint32_t colour[256];
        buildColourTable(rgb, colour);
        convertRowsScaled(image, colour, window.pixels, 2560, 0, 480, 1);
        benchmark::DoNotOptimize(window.pixels);
    }
}
BENCHMARK_CAPTURE(presentWindow, warm, false)->Name("present/window");
BENCHMARK_CAPTURE(presentWindow, cold, true)->Name("present/windowCold");

// SDL's conversion from an 8-bit surface to 32 bits, into a buffer that stays
// in the cache (as a texture does) or into the window's cold pixels.
void presentSdl(benchmark::State& state, bool cold)
{
    openTown();
    drawFieldView();
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 8, SDL_PIXELFORMAT_INDEX8);
    ColdWindow window;
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormatFrom(window.pixels, 640, 480, 32, 2560,
                                                         SDL_PIXELFORMAT_ARGB8888);
    std::memcpy(from->pixels, platformSurface(SURFACE_VISIBLE), 640 * 480);
    uint8_t rgb[768];
    platformGetPalette(rgb);
    SDL_Color colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = SDL_Color{rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2], 255};
    SDL_SetPaletteColors(from->format->palette, colours, 0, 256);
    for (auto _ : state) {
        if (cold) window.evict(state);
        SDL_BlitSurface(from, nullptr, to, nullptr);
        benchmark::DoNotOptimize(to->pixels);
    }
    SDL_FreeSurface(from);
    SDL_FreeSurface(to);
}
BENCHMARK_CAPTURE(presentSdl, warm, false)->Name("present/sdl");
BENCHMARK_CAPTURE(presentSdl, cold, true)->Name("present/sdlWindow");

void presentFloor(benchmark::State& state)
{
    std::vector<uint8_t> from(640 * 480 * 4, 7), to(640 * 480 * 4);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), to.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(presentFloor)->Name("present/floor");

} // namespace
