// webVideo.cpp -- the canvas: the visible surface turned into RGBA through
// the live palette, only the rows that changed, paced at 60 Hz.
//
// The canvas is 640x480 pixels; the page scales it by a whole number with
// sharp pixels and centres it (page/ravmel-page.js), so each refresh hands
// over just the band of rows that changed.
#include <emscripten.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/screenConvert.h"
#include "platform/web/webBackend.h"

namespace {

ShownScreen* shown = nullptr;       // on the heap: it is large
std::vector<uint32_t> canvasPixels; // RGBA bytes in memory order, as ImageData has them
bool videoUp = false;
bool visibleDirty = true;
int mayFirst = 0, mayEnd = SCREEN_HEIGHT; // rows that may differ from the canvas
double paceStart = 0;                     // real ms of the first 60 Hz boundary
double lastShown = 0;

constexpr double FRAME_MS = 1000.0 / 60.0;

// 0xAABBGGRR: little-endian RGBA, the byte order of a canvas's ImageData.
void canvasColours(const uint8_t rgb[768], uint32_t colour[256])
{
    for (int i = 0; i < 256; ++i)
        colour[i] = 0xFF000000u | uint32_t(rgb[3 * i + 2]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 |
                    rgb[3 * i];
}

double nextBoundary()
{
    double elapsed = emscripten_get_now() - paceStart;
    double frame = static_cast<double>(static_cast<long long>(elapsed / FRAME_MS) + 1);
    return paceStart + frame * FRAME_MS;
}

void nothingLeftToShow()
{
    mayFirst = SCREEN_HEIGHT;
    mayEnd = 0;
}

// Converts the changed band and hands it to the canvas; false when the
// canvas already shows the visible image in the live palette.
bool show()
{
    visibleDirty = false;
    if (!videoUp) return false;
    uint8_t rgb[768];
    platformShownPalette(rgb);
    const uint8_t* image = platformSurface(SURFACE_VISIBLE);
    int first = 0, end = 0;
    changedRows(*shown, image, rgb, mayFirst, mayEnd, first, end);
    if (first == end) {
        nothingLeftToShow();
        return false;
    }
    uint32_t colour[256];
    canvasColours(rgb, colour);
    uint8_t* band = reinterpret_cast<uint8_t*>(canvasPixels.data() + size_t(first) * SCREEN_WIDTH);
    convertRows(image, colour, band, SCREEN_WIDTH * 4, first, end);
    EM_ASM({ Module.ravmelShowRows(HEAPU8, $0, $1, $2); }, canvasPixels.data(), first, end);
    // Only rows that may have changed keep their pixels as shown; a palette
    // step converts rows whose pixels did not move.
    if (shown->valid) {
        first = std::max(first, mayFirst);
        end = std::max(first, std::min(end, mayEnd));
    }
    markShown(*shown, image, rgb, first, end);
    nothingLeftToShow();
    lastShown = emscripten_get_now();
    return true;
}

} // namespace

bool webInit(const PlatformOptions&, std::string& error, int& failure)
{
    int ready = EM_ASM_INT({ return Module.ravmelCanvasReady ? Module.ravmelCanvasReady() : 0; });
    if (!ready) {
        error = "the page has no canvas to draw on";
        failure = DISPLAY_NO_MODE;
        return false;
    }
    if (!shown) shown = new ShownScreen;
    shown->valid = false;
    canvasPixels.assign(size_t(SCREEN_WIDTH) * SCREEN_HEIGHT, 0xFF000000u);
    videoUp = true;
    webSetFast(EM_ASM_INT({ return Module.ravmelFast ? 1 : 0; }) != 0);
    webOpenKeys();
    paceStart = emscripten_get_now();
    webCanvasExposed();
    show();
    return true;
}

void webShutdown()
{
    if (!videoUp) return;
    // The last picture stays on the page, under its "play again" screen.
    show();
    webCloseKeys();
    webClosePads();
    videoUp = false;
    EM_ASM({
        if (Module.ravmelEnded) Module.ravmelEnded();
    });
}

void webRefresh()
{
    if (platformQuitRequested()) return;
    if (webFast()) {
        // The virtual clock moves on at once; the canvas follows at the
        // browser's pace, whatever the game draws in between.
        webFastRefresh();
        webYieldIfBusy();
        webRefreshIfDue();
        return;
    }
    if (webSkipRefresh()) {
        visibleDirty = true; // shown by a later refresh
        webYieldIfBusy();
        return;
    }
    webNoteFrameWork();
    double wait = nextBoundary() - emscripten_get_now();
    webSleep(std::max(0.0, wait));
    show();
}

void webVisibleChanged(int firstRow, int endRow)
{
    visibleDirty = true;
    mayFirst = std::min(mayFirst, std::max(firstRow, 0));
    mayEnd = std::max(mayEnd, std::min(endRow, SCREEN_HEIGHT));
}

void webCanvasExposed()
{
    if (shown) shown->valid = false;
    visibleDirty = true;
    mayFirst = 0;
    mayEnd = SCREEN_HEIGHT;
}

uint32_t webMsUntilRefreshDue()
{
    if (!videoUp || !visibleDirty) return UINT32_MAX;
    double left = FRAME_MS - (emscripten_get_now() - lastShown);
    return left <= 0 ? 0 : std::min<uint32_t>(17, static_cast<uint32_t>(left) + 1);
}

void webRefreshIfDue()
{
    if (webMsUntilRefreshDue() == 0) show();
}

void webTakeScreenshot()
{
    uint8_t rgb[768];
    platformShownPalette(rgb);
    uint32_t colour[256];
    canvasColours(rgb, colour);
    std::vector<uint32_t> pixels(size_t(SCREEN_WIDTH) * SCREEN_HEIGHT);
    convertRows(platformSurface(SURFACE_VISIBLE), colour, reinterpret_cast<uint8_t*>(pixels.data()),
                SCREEN_WIDTH * 4, 0, SCREEN_HEIGHT);
    EM_ASM({ Module.ravmelScreenshot(HEAPU8, $0); }, pixels.data());
}
