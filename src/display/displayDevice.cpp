// displayDevice.cpp -- the screen: its two surfaces, present, pictures and set-up failures.
#include <cstring>

#include "core/files.h"
#include "core/hostCalls.h"
#include "core/text.h"
#include "display/display.h"

// Manages the screen's set-up state and passes pixels, presents and clears on to the host, which
// owns the buffers. initFullScreen has to succeed first, since surface hands out null until ready_
// is set. Drawing normally goes to the back surface and present then shows it. Two counters let
// other code judge whether a remembered drawing still holds: one moves on every possible change,
// the other on presents.
DisplayDevice* display = nullptr;

namespace {

// The reasons "error.txt" can hold, by the platform's failure.
const char* failureText(int code)
{
    switch (code) {
    case DISPLAY_NO_VIDEO: return T("드로우 객체 생성 실패");
    case DISPLAY_NO_MODE: return T("해상도 설정 실패");
    case DISPLAY_NO_VISIBLE_SURFACE: return T("1차 표면 생성 실패");
    default: return T("2차 표면 생성 실패");
    }
}

uint32_t generation = 0;

PlatformSurface platformSide(DrawTarget target)
{
    return target == VISIBLE ? SURFACE_VISIBLE : SURFACE_BACK;
}

} // namespace

uint32_t displayGeneration()
{
    return generation;
}

namespace {
uint32_t presents = 0;
} // namespace

uint32_t framesPresented()
{
    return presents;
}

void noteDisplayChange()
{
    ++generation;
}

DisplayDevice::DisplayDevice()
{
    noteDisplayChange();
}

DisplayDevice::~DisplayDevice()
{
    releaseAll();
    noteDisplayChange();
}

int DisplayDevice::initFullScreen(int w, int h, int bits)
{
    width = w;
    height = h;
    bitsPerPixel = bits;
    int failure = host.displayFailure();
    // The surfaces are probed only while nothing has failed yet, so the first failure is the one
    // logged.
    if (failure == DISPLAY_READY && !host.surface(SURFACE_VISIBLE))
        failure = DISPLAY_NO_VISIBLE_SURFACE;
    if (failure == DISPLAY_READY && !host.surface(SURFACE_BACK)) failure = DISPLAY_NO_BACK_SURFACE;
    if (failure != DISPLAY_READY) return logError(failureText(failure));
    // Must come before the clears: clearSurface gets null from surface, and does nothing, while
    // this is false.
    ready_ = true;
    clearSurface(VISIBLE, 0);
    clearSurface(BACK, 0);
    return 1;
}

uint8_t* DisplayDevice::surface(DrawTarget target)
{
    // Counted on every request, even one that only reads, because writes made through the returned
    // pointer cannot be observed here.
    noteDisplayChange();
    return ready_ ? host.surface(platformSide(target)) : nullptr;
}

void DisplayDevice::clearSurface(DrawTarget target, uint8_t index)
{
    uint8_t* pixels = surface(target);
    if (!pixels) return;
    std::memset(pixels, index, SCREEN_WIDTH * SCREEN_HEIGHT);
    if (target == VISIBLE) host.visibleChanged(0, SCREEN_HEIGHT);
}

void DisplayDevice::present()
{
    ++presents;
    noteDisplayChange();
    if (ready_) host.present();
}

void DisplayDevice::presentUnchanged(int refreshes)
{
    // Counts refreshes, not calls: presentUnchanged(3) moves framesPresented by 3.
    presents += refreshes;
    noteDisplayChange();
    if (ready_) host.presentUnchanged(refreshes);
}

void DisplayDevice::copyPictureToBackBuffer(const uint8_t* image)
{
    uint8_t* pixels = surface(BACK);
    if (!pixels || !image) return;
    for (int row = 0; row < SCREEN_HEIGHT; ++row)
        std::memcpy(pixels + row * pitch(), image + row * SCREEN_WIDTH, SCREEN_WIDTH);
}

void DisplayDevice::copyVisibleToBack()
{
    // With the device not ready both surfaces are null and the copy returns early.
    copyPictureToBackBuffer(surface(VISIBLE));
}

void DisplayDevice::createPalette(const uint8_t* rgb)
{
    if (bitsPerPixel != 8 || !ready_ || !rgb) return;
    for (int e = 0; e < 256; ++e)
        storedPalette[e] = PaletteEntry{rgb[3 * e], rgb[3 * e + 1], rgb[3 * e + 2], 0};
    hasPalette_ = true;
    paletteStep(storedPalette);
}

int DisplayDevice::logError(const char* text)
{
    writeFileAtomically(saveFile("error.txt"), text, std::strlen(text));
    releaseAll();
    // Always 0, so initFullScreen can return this call's result as its own failure.
    return 0;
}

void DisplayDevice::releaseAll()
{
    // storedPalette keeps its colours, but effects stay off until createPalette runs again.
    ready_ = false;
    hasPalette_ = false;
}
