// sdlComforts.cpp -- the window's own keys the game never sees: F12 takes a
// screenshot, Tab held (or pressed, to switch) runs the clock and the refresh faster.
#include <SDL.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <sys/stat.h>

#include "platform/backend.h"
#include "platform/pngShot.h"
#include "platform/posixCalls.h"
#include "platform/sdl/sdlBackend.h"

namespace {

// The fast pace the player chose: 2, 4 (the default) or 8 times.
int speed()
{
    int chosen = platformComforts().turboSpeed;
    return chosen == 2 || chosen == 8 ? chosen : 4;
}

bool turbo = false;
bool clockStarted = false;
uint64_t lastReal = 0;  // SDL ticks at the last clock read
uint64_t gameClock = 0; // runs faster while the turbo is on
unsigned skipped = 0;

bool exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// "<dir>/ravmel-20261222-165501.png", with -2, -3 ... when taken within a second.
std::string screenshotName()
{
    const std::string& chosen = platformOptions().screenshotDir;
    std::string dir = chosen.empty() ? std::string(".") : chosen;
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    std::string base = dir + "/ravmel-" + stamp;
    std::string path = base + ".png";
    for (int n = 2; exists(path); ++n)
        path = base + "-" + std::to_string(n) + ".png";
    return path;
}

} // namespace

bool sdlWindowKey(int scancode, bool down, bool repeat)
{
    if (scancode == SDL_SCANCODE_TAB) {
        // Held, or (as the player may choose) pressed once to switch.
        if (!platformComforts().turboToggle)
            sdlSetTurbo(down);
        else if (down && !repeat)
            sdlSetTurbo(!turbo);
        return true;
    }
    if (scancode != SDL_SCANCODE_F12) return false;
    if (down && !repeat) sdlTakeScreenshot();
    return true;
}

void sdlSetTurbo(bool on)
{
    sdlNow(); // the time so far counts at the old pace
    turbo = on;
}

bool sdlTurbo()
{
    return turbo;
}

uint32_t sdlRealMs(uint32_t gameMs)
{
    return turbo ? (gameMs + speed() - 1) / speed() : gameMs;
}

bool sdlSkipRefresh()
{
    if (!turbo) return false;
    return ++skipped % speed() != 0;
}

uint32_t sdlNow()
{
    uint64_t real = SDL_GetTicks64();
    if (!clockStarted) {
        clockStarted = true;
        gameClock = lastReal = real;
    }
    if (real > lastReal) gameClock += (real - lastReal) * (turbo ? speed() : 1);
    lastReal = real;
    return static_cast<uint32_t>(gameClock);
}

std::string sdlTakeScreenshot()
{
    uint8_t rgb[768];
    platformShownPalette(rgb);
    std::string path = screenshotName(), error;
    if (!writeScreenPng(path, platformSurface(SURFACE_VISIBLE), rgb, error)) {
        std::fprintf(stderr, "ravmel: screenshot: %s\n", error.c_str());
        return "";
    }
    std::fprintf(stderr, "ravmel: screenshot %s\n", path.c_str());
    return path;
}
