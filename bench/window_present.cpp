// window_present.cpp -- the present of a changed frame as the player's game
// makes it: the window build at its default full screen, walking in a town.
//
// Usage: window_present [DATA_DIR [FRAMES]]   (under an X display)
// Opens the window build as a player starts it (full screen, the drawing it
// picks here), opens the free pack's first town and walks over three cells
// and back to the first, again and again, each
// step a new view presented. For every present that showed a changed image
// the game thread's time goes in four parts: finding the changed rows,
// converting them into the window's pixels, the window's update, and the
// whole (the wait for the refresh not counted). Beside it, SDL's own way to
// show the same frame in the same window: an 8-bit surface converted by
// SDL's blit, scaled by SDL into the window's pixels, and the same update. Prints medians and 90th
// percentiles in microseconds, "present_whole_us" and so on.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/gameState.h"
#include "display/display.h"
#include "platform/platform.h"
#include "platform/sdl/sdlBackend.h"
#include "shell/shell.h"
#include "world/world.h"

namespace {

double percentile(std::vector<double> values, double share)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(share * double(values.size())))];
}

void print(const char* name, const std::vector<double>& values)
{
    std::printf("%s %.1f\n%s_p90 %.1f\n", name, percentile(values, 0.5), name,
                percentile(values, 0.9));
}

double micros(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
        .count();
}

// SDL's own present of the visible image: a scaled blit of an 8-bit surface
// into the window's pixels, then the update of that rectangle.
void sdlPresent(SDL_Surface* indexed, std::vector<double>& whole, std::vector<double>& update)
{
    SDL_Window* window = sdlGameWindow();
    SDL_Surface* target = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!target) return;
    uint8_t rgb[768];
    platformGetPalette(rgb);
    SDL_Color colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = {rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2], 255};
    auto start = std::chrono::steady_clock::now();
    SDL_SetPaletteColors(indexed->format->palette, colours, 0, 256);
    SDL_memcpy(indexed->pixels, platformSurface(SURFACE_VISIBLE), 640 * 480);
    int scale = std::max(1, std::min(target->w / 640, target->h / 480));
    SDL_Rect rect = {(target->w - 640 * scale) / 2, (target->h - 480 * scale) / 2, 640 * scale,
                     480 * scale};
    // SDL scales only between surfaces of one format: converted first, then scaled.
    static SDL_Surface* converted =
        SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, target->format->format);
    if (SDL_BlitSurface(indexed, nullptr, converted, nullptr) != 0 ||
        SDL_BlitScaled(converted, nullptr, target, &rect) != 0) {
        std::fprintf(stderr, "window_present: SDL's blit: %s\n", SDL_GetError());
        std::_Exit(1);
    }
    auto updating = std::chrono::steady_clock::now();
    SDL_UpdateWindowSurfaceRects(window, &rect, 1);
    update.push_back(micros(updating));
    whole.push_back(micros(start));
}

} // namespace

int main(int argc, char** argv)
{
    std::string data = argc > 1 ? argv[1] : RAVMEL_DATA_DIR;
    int frames = argc > 2 ? std::atoi(argv[2]) : 240;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    PlatformOptions options; // a player's start: full screen
    std::string error;
    if (!platformInit(options, error)) {
        std::fprintf(stderr, "window_present: %s\n", error.c_str());
        return 1;
    }
    setDataDirectory(data);
    display = new DisplayDevice();
    display->initFullScreen(640, 480, 8);
    loadAssets();
    loadMasterPalette();
    display->createPalette(masterPalette);
    gameState.mapNumber = 9;
    gameState.posX = 30;
    gameState.posY = 50;
    gameState.facing = 1;
    loadMap();
    SDL_Surface* indexed = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 8, SDL_PIXELFORMAT_INDEX8);
    std::vector<double> whole, compare, convert, update, sdlWhole, sdlUpdate;
    for (int i = 0; i < frames + 20; ++i) {
        // A step: a new view, and one unlike that of two steps before, as on
        // a walk (to and fro, every other view would be the same, and a window
        // that keeps two pictures would find little to convert).
        gameState.posX = static_cast<int16_t>(30 + i % 3);
        drawFieldView();
        SdlShowTimes times = sdlLastShowTimes();
        if (i < 20 || times.whole <= 0) continue; // the window settles first
        whole.push_back(times.whole);
        compare.push_back(times.compare);
        convert.push_back(times.convert);
        update.push_back(times.update);
        // In turn, so a slow spell of the host falls on both ways.
        sdlPresent(indexed, sdlWhole, sdlUpdate);
    }
    print("present_whole_us", whole);
    print("present_compare_us", compare);
    print("present_convert_us", convert);
    print("present_update_us", update);
    print("sdl_present_whole_us", sdlWhole);
    print("sdl_present_update_us", sdlUpdate);
    std::printf("present_frames %zu\n", whole.size());
    std::fflush(stdout);
    std::_Exit(0);
}
