// sdlVideo.cpp -- the window: the visible surface turned into RGB through
// the live palette, scaled without smoothing, paced by the vertical refresh.
//
// Two ways to the screen: through a renderer that the graphics card draws
// with (a texture scaled to the window), or, where drawing would be done by
// the processor anyway, straight into the window's own pixels, converting
// and sending only the rows that changed.
#include <SDL.h>
#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

#include <pthread.h>
#include <signal.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif
#if defined(SDL_VIDEO_DRIVER_X11)
#include <poll.h>
#endif

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "platform/backend.h"
#include "platform/heldImages.h"
#include "platform/screenConvert.h"
#include "platform/sdl/sdlBackend.h"
#include "platform/sdl/sdlSharedImages.h"

namespace {

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;
bool direct = false;            // no renderer: straight into the window's pixels
SDL_Surface* staging = nullptr; // direct, for a window smaller than the image
bool videoUp = false;
bool vsyncPacing = false; // the renderer's present waits for the refresh
bool visibleDirty = true;
// The rows of the visible image that may differ from the ones shown: all of
// them after a present of a new image, those drawn on after a drawing onto
// the visible surface; none once shown.
int mayFirst = 0, mayEnd = SCREEN_HEIGHT;
bool repaint = true; // the window lost its picture (exposed, resized, mode change)
// Full screen without a window manager to grant it: a borderless window over
// the whole display, and the window's place and size to go back to.
bool managerFullScreens = true;
bool coveringDisplay = false;
SDL_Rect windowedPlace{};
// The display server paints the window black itself, and nothing else has
// been shown in it yet: an exposure needs nothing from us.
bool blackFromServer = false;
bool filledBlack = false;         // the window's pixels are made, black, and not yet written since
bool keptBetweenPresents = false; // the renderer draws into one buffer that stays
ShownScreen shown;
// On X, the window's update through two images of our own, and what each holds.
bool sharedImages = false;
HeldImages held;
double countsPerMs = 1.0;
uint64_t paceStart = 0; // performance counter at the first refresh boundary
// Refreshes that may still go without a wait: while nothing but the server's
// black has been shown, the refreshes have no phase a player could see, so
// the first ones (the palette made before the first picture, that picture
// itself) set it instead of waiting for one of their own.
int unpacedRefreshes = 0;
uint64_t lastShown = 0;

uint64_t counter()
{
    return SDL_GetPerformanceCounter();
}

// Sleeps until the performance counter reaches `target`; no spinning: a wake
// a few microseconds late costs nothing on a timer of our own, and spinning
// would cost a share of a core.
void restUntil(uint64_t target)
{
    for (;;) {
        uint64_t now = counter();
        if (now >= target) return;
        double ms = (target - now) / countsPerMs;
        if (platformQuitRequested()) return;
        // One nap to the deadline (a refresh or a few standing ones away);
        // window events wait for it, keys are latched meanwhile.
        constexpr double LONGEST_NAP_MS = 100.0;
        std::this_thread::sleep_for(
            std::chrono::microseconds(static_cast<long>(std::min(ms, LONGEST_NAP_MS) * 1000) + 1));
    }
}

// The `count`th 60 Hz boundary after now, in counter units.
uint64_t boundaryAfter(int count)
{
    double frameCounts = countsPerMs * 1000.0 / 60.0;
    uint64_t elapsed = counter() - paceStart;
    uint64_t frame = static_cast<uint64_t>(elapsed / frameCounts) + count;
    return paceStart + static_cast<uint64_t>(frame * frameCounts + 0.5);
}

uint64_t nextBoundary()
{
    return boundaryAfter(1);
}

// Where the 640x480 image goes in the window: the largest integer scale that
// fits, else the largest fractional one; aspect kept, centred.
SDL_Rect imageRect()
{
    int w = SCREEN_WIDTH, h = SCREEN_HEIGHT;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    double fit = std::min(double(w) / SCREEN_WIDTH, double(h) / SCREEN_HEIGHT);
    double scale = fit >= 1.0 ? static_cast<int>(fit) : fit;
    SDL_Rect rect;
    rect.w = std::max(1, static_cast<int>(SCREEN_WIDTH * scale));
    rect.h = std::max(1, static_cast<int>(SCREEN_HEIGHT * scale));
    rect.x = (w - rect.w) / 2;
    rect.y = (h - rect.h) / 2;
    return rect;
}

void nothingLeftToShow()
{
    mayFirst = SCREEN_HEIGHT;
    mayEnd = 0;
}

// Notes the band [first, end) as shown. Of its pixels only those of rows
// that may have changed are kept again: a palette step converts every row
// but changes no pixel.
void noteShown(const uint8_t* image, const uint8_t rgb[768], int first, int end)
{
    if (shown.valid) {
        first = std::max(first, mayFirst);
        end = std::max(first, std::min(end, mayEnd));
    }
    markShown(shown, image, rgb, first, end);
    nothingLeftToShow();
}

// The band of rows [first, end) of `image` that differs from what is shown
// in the palette `rgb`; false, with nothing left to show, when none does.
bool bandToShow(const uint8_t* image, const uint8_t rgb[768], int& first, int& end)
{
    changedRows(shown, image, rgb, mayFirst, mayEnd, first, end);
    if (first != end) return true;
    nothingLeftToShow();
    return false;
}

// Converts the rows that changed since the last refresh straight into the
// locked texture. False when nothing changed and the window can stay as it is.
bool convertVisible(int& first, int& end)
{
    uint8_t rgb[768];
    platformShownPalette(rgb);
    const uint8_t* image = platformSurface(SURFACE_VISIBLE);
    if (!bandToShow(image, rgb, first, end)) return false;
    uint32_t colour[256];
    buildColourTable(rgb, colour);
    SDL_Rect band = {0, first, SCREEN_WIDTH, end - first};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, &band, &pixels, &pitch) != 0) return true;
    convertRows(image, colour, static_cast<uint8_t*>(pixels), pitch, first, end);
    SDL_UnlockTexture(texture);
    noteShown(image, rgb, first, end);
    return true;
}

void mapColours(const SDL_PixelFormat* format, const uint8_t rgb[768], uint32_t colour[256])
{
    for (int i = 0; i < 256; ++i)
        colour[i] = SDL_MapRGB(format, rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
}

// A window smaller than the image (a tiny full screen): the whole image,
// shrunk by SDL's own scaler. Rare, so nothing is spared.
bool showShrunk(SDL_Surface* target, const uint8_t* image, const uint8_t rgb[768])
{
    if (!staging)
        staging = SDL_CreateRGBSurfaceWithFormat(0, SCREEN_WIDTH, SCREEN_HEIGHT, 32,
                                                 SDL_PIXELFORMAT_ARGB8888);
    if (!staging) return false;
    uint32_t colour[256];
    mapColours(staging->format, rgb, colour);
    convertRows(image, colour, static_cast<uint8_t*>(staging->pixels), staging->pitch, 0,
                SCREEN_HEIGHT);
    double fit = std::min(double(target->w) / SCREEN_WIDTH, double(target->h) / SCREEN_HEIGHT);
    SDL_Rect to = {0, 0, std::max(1, int(SCREEN_WIDTH * fit)),
                   std::max(1, int(SCREEN_HEIGHT * fit))};
    to.x = (target->w - to.w) / 2;
    to.y = (target->h - to.h) / 2;
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    SDL_BlitScaled(staging, nullptr, target, &to);
    SDL_UpdateWindowSurface(window);
    shown.valid = false; // converted whole every time
    return true;
}

void leaveSharedImages();

// The window's own pixels made, filled black and sent once, while the
// server's black is still all there is to show: the first writes into fresh
// memory, ours and the display server's, cost more than the picture after
// them (some 20 ms for a whole display here), and they fall in a wait.
void prepareWindowPixels()
{
    if (sharedImages) {
        int width = 0, height = 0;
        bool remade = false;
        if (sharedImagesFit(width, height, remade)) {
            sharedImageTouch(held.latest); // the other one is touched if ever needed
            filledBlack = true;
            return;
        }
        leaveSharedImages();
    }
    SDL_Surface* target = SDL_GetWindowSurface(window);
    if (!target) return;
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    SDL_UpdateWindowSurface(window);
    filledBlack = true;
}

// Whether the visible image now differs from the server's black: from then
// on the window's own pixels are shown, all of them first.
bool firstPictureComing()
{
    uint8_t rgb[768];
    platformShownPalette(rgb);
    int first = 0, end = 0;
    if (!bandToShow(platformSurface(SURFACE_VISIBLE), rgb, first, end)) return false;
    if (!filledBlack) prepareWindowPixels();
    blackFromServer = false;
    repaint = true;
    return true;
}

// Straight into the window's pixels at the largest whole scale that fits,
// centred on black; only what changed is converted, the band of rows holding
// it sent.
SdlShowTimes lastShowTimes;

double microsSince(uint64_t start)
{
    return (counter() - start) / countsPerMs * 1000.0;
}

// From now on SDL's own update (the shared images failed): every row again.
void leaveSharedImages()
{
    sharedImagesClose();
    sharedImages = false;
    shown.valid = false;
    repaint = true;
    filledBlack = false;
    platformWriteTrace("drawing window");
}

// 0x00RRGGBB, the shared images' pixels.
void shareColours(const uint8_t rgb[768], uint32_t colour[256])
{
    for (int i = 0; i < 256; ++i)
        colour[i] = uint32_t(rgb[3 * i]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
}

// The window's update through the shared images: the changed band converted
// into an image the server is not reading, and sent without waiting for the
// server. That is the image sent last as soon as the server has read it
// (its rows are the window's, and warm in the cache: converting into the
// other one measured half as slow again), else the other one, with what it
// missed while it was not shown. False when nothing changed; `failed` when
// the images went away (nothing shown then: SDL's way takes over).
bool showShared(uint64_t start, const uint8_t* image, const uint8_t rgb[768], int width, int height,
                bool& failed)
{
    int scale = std::min(width / SCREEN_WIDTH, height / SCREEN_HEIGHT);
    if (repaint) heldForget(held);
    int first = 0, end = 0;
    bool changed = heldBandToShow(held, image, rgb, first, end);
    nothingLeftToShow();
    if (!changed) return false;
    SdlShowTimes times;
    times.compare = microsSince(start);
    uint64_t waiting = counter();
    int next = sharedImageBusy(held.latest) ? 1 - held.latest : held.latest, pitch = 0;
    uint8_t* pixels = sharedImageToDraw(next, pitch);
    failed = !pixels;
    if (failed) return false;
    double waited = microsSince(waiting);
    uint64_t converting = counter();
    uint32_t colour[256];
    shareColours(rgb, colour);
    int left = (width - SCREEN_WIDTH * scale) / 2;
    int top = (height - SCREEN_HEIGHT * scale) / 2;
    heldDraw(held, next, image, rgb, colour, pixels + size_t(top) * pitch + size_t(left) * 4, pitch,
             scale, first, end);
    times.convert = microsSince(converting);
    uint64_t updating = counter();
    if (repaint)
        sharedImageSend(next, 0, 0, width, height);
    else
        sharedImageSend(next, left, top + first * scale, SCREEN_WIDTH * scale,
                        (end - first) * scale);
    repaint = false;
    lastShown = counter();
    times.update = waited + microsSince(updating);
    times.whole = microsSince(start);
    lastShowTimes = times;
    return true;
}

bool showDirect()
{
    uint64_t start = counter();
    uint8_t rgb[768];
    platformShownPalette(rgb);
    const uint8_t* image = platformSurface(SURFACE_VISIBLE);
    if (blackFromServer && !firstPictureComing()) {
        visibleDirty = false;
        return false;
    }
    if (sharedImages) {
        int width = 0, height = 0;
        bool remade = false;
        bool failed = !sharedImagesFit(width, height, remade);
        // A window smaller than the image goes through SDL's scaler below.
        if (!failed && width >= SCREEN_WIDTH && height >= SCREEN_HEIGHT) {
            if (remade) repaint = true; // new images hold nothing yet
            visibleDirty = false;
            bool drawn = showShared(start, image, rgb, width, height, failed);
            if (!failed) return drawn;
        }
        if (failed) leaveSharedImages();
    }
    SDL_Surface* target = SDL_GetWindowSurface(window);
    if (!target) return false;
    int scale = std::min(target->w / SCREEN_WIDTH, target->h / SCREEN_HEIGHT);
    visibleDirty = false;
    if (scale < 1) {
        nothingLeftToShow();
        repaint = false;
        return showShrunk(target, image, rgb);
    }
    if (repaint) {
        if (!filledBlack) SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
        filledBlack = false;
        shown.valid = false; // every row is converted and kept again
    }
    int first = 0, end = 0;
    if (!bandToShow(image, rgb, first, end)) return false;
    SdlShowTimes times;
    times.compare = microsSince(start);
    uint64_t converting = counter();
    uint32_t colour[256];
    mapColours(target->format, rgb, colour);
    int left = (target->w - SCREEN_WIDTH * scale) / 2;
    int top = (target->h - SCREEN_HEIGHT * scale) / 2;
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
    uint8_t* at = static_cast<uint8_t*>(target->pixels) +
                  size_t(top + first * scale) * target->pitch + size_t(left) * 4;
    convertChangedScaled(shown, image, rgb, colour, at, target->pitch, first, end, scale, mayFirst,
                         mayEnd);
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    noteShown(image, rgb, first, end);
    times.convert = microsSince(converting);
    uint64_t updating = counter();
    if (repaint) {
        SDL_UpdateWindowSurface(window);
    } else {
        SDL_Rect band = {left, top + first * scale, SCREEN_WIDTH * scale, (end - first) * scale};
        SDL_UpdateWindowSurfaceRects(window, &band, 1);
    }
    repaint = false;
    lastShown = counter();
    times.update = microsSince(updating);
    times.whole = microsSince(start);
    lastShowTimes = times;
    return true;
}

// Shows the visible image; a refresh in which neither the image nor its
// colours changed draws nothing, unless the window itself needs repainting.
bool show()
{
    if (direct) return showDirect();
    int first = 0, end = SCREEN_HEIGHT;
    bool changed = convertVisible(first, end);
    visibleDirty = false;
    if (!changed && !repaint) return false;
    SDL_Rect rect = imageRect();
    // Bands are drawn alone only at a whole scale, where they tile exactly.
    bool whole = repaint || !keptBetweenPresents || rect.w % SCREEN_WIDTH != 0;
    if (whole) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, &rect);
    } else {
        // The software renderer keeps the window's pixels from one present to
        // the next: drawing the changed band of rows is enough.
        SDL_Rect from = {0, first, SCREEN_WIDTH, end - first};
        SDL_Rect to = {rect.x, rect.y + first * rect.h / SCREEN_HEIGHT, rect.w,
                       end * rect.h / SCREEN_HEIGHT - first * rect.h / SCREEN_HEIGHT};
        SDL_RenderCopy(renderer, texture, &from, &to);
    }
    repaint = false;
    SDL_RenderPresent(renderer);
    lastShown = counter();
    return true;
}

double msPerShow()
{
    repaint = true;
    show();
    uint64_t start = counter();
    for (int i = 0; i < 4; ++i) {
        repaint = true;
        show();
    }
    return (counter() - start) / countsPerMs / 4.0;
}

// Keeps the renderer's vsync only when presents really come at about 60 Hz
// because of it, not because drawing is that slow (a software renderer);
// anything else (no vsync, a faster screen) is paced by our own timer.
void choosePacing()
{
    SDL_RendererInfo info;
    vsyncPacing = false;
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 ||
        !(info.flags & SDL_RENDERER_PRESENTVSYNC))
        return;
    double synced = msPerShow();
    SDL_RenderSetVSync(renderer, 0);
    double free = msPerShow();
    vsyncPacing = synced > 15.0 && synced < 18.5 && free < 0.6 * synced;
    if (vsyncPacing) SDL_RenderSetVSync(renderer, 1);
}

// An "accelerated" OpenGL renderer that is really the CPU (llvmpipe and
// friends, as under Xvfb or in a virtual machine) costs several milliseconds
// of every core per refresh; SDL's own software renderer costs a fraction.
bool rasterisedInSoftware()
{
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string(info.name).rfind("opengl", 0) != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(0x1F01) : nullptr; // GL_RENDERER
    if (!name) return false;
    std::string text = reinterpret_cast<const char*>(name);
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (text.find(soft) != std::string::npos) return true;
    return false;
}

// Whether to try the graphics card at all. Asking SDL for an accelerated
// renderer loads the whole GL stack (on a machine without a card, a software
// GL with a thread per core) just to learn that the processor would draw:
// where no card can draw, the window's own pixels are used without asking.
bool cardCanDraw(const std::string& drawing)
{
    if (drawing == "card") return true;
    if (drawing == "window") return false;
    const char* hint = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    if (hint && (std::string(hint) == "0" || std::string(hint) == "software")) return false;
#if defined(__linux__)
    // Every card that draws, GL or Vulkan, has a node here.
    std::error_code ec;
    bool any = false;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        std::string name = entry.path().filename().string();
        any = any || name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0;
    }
    return any;
#else
    return true;
#endif
}

#if defined(SDL_VIDEO_DRIVER_X11)
// The window's X display and window, when it is on X.
bool onX11(Display*& display, Window& xWindow)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    display = info.info.x11.display;
    xWindow = info.info.x11.window;
    return true;
}
#endif

// Whether a window manager runs that makes windows full screen. Without one
// (a bare X server) SDL's full screen only believes the window is as large
// as the display while the window stays as it was: the picture would be
// drawn for the display and shown cut to the window's size.
bool windowManagerRuns()
{
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
    Window xWindow = 0;
    if (!onX11(display, xWindow)) return true;
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool runs = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                   XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
                type == XA_WINDOW && count == 1;
    if (data) XFree(data);
    return runs;
#else
    return true; // other systems always have someone to grant it
#endif
}

// Has the display server fill the window black whenever it shows it:
// until the game first shows a picture, that is all there is to show, and
// the window's pixels need not be made, filled and sent to say so.
bool blackBackground()
{
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
    Window xWindow = 0;
    if (!onX11(display, xWindow)) return false;
    XSetWindowBackground(display, xWindow, BlackPixel(display, DefaultScreen(display)));
    return true;
#else
    return false;
#endif
}

// Whether the visible image is black: every pixel an entry whose colour is black.
bool allBlack()
{
    uint8_t rgb[768];
    platformShownPalette(rgb);
    const uint8_t* image = platformSurface(SURFACE_VISIBLE);
    for (int i = 0; i < SCREEN_WIDTH * SCREEN_HEIGHT; ++i)
        if (rgb[3 * image[i]] | rgb[3 * image[i] + 1] | rgb[3 * image[i] + 2]) return false;
    return true;
}

bool fullScreen()
{
    return managerFullScreens ? (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0
                              : coveringDisplay;
}

void setFullScreen(bool full)
{
    if (full == fullScreen()) return;
    if (managerFullScreens) {
        SDL_SetWindowFullscreen(window, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    } else if (full) {
        SDL_GetWindowPosition(window, &windowedPlace.x, &windowedPlace.y);
        SDL_GetWindowSize(window, &windowedPlace.w, &windowedPlace.h);
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &bounds) != 0)
            return;
        SDL_SetWindowBordered(window, SDL_FALSE);
        SDL_SetWindowPosition(window, bounds.x, bounds.y);
        SDL_SetWindowSize(window, bounds.w, bounds.h);
        coveringDisplay = true;
    } else {
        SDL_SetWindowBordered(window, SDL_TRUE);
        SDL_SetWindowSize(window, windowedPlace.w, windowedPlace.h);
        SDL_SetWindowPosition(window, windowedPlace.x, windowedPlace.y);
        coveringDisplay = false;
    }
    SDL_ShowCursor(full ? SDL_DISABLE : SDL_ENABLE);
    sdlWindowExposed();
}

int windowScale(int scale)
{
    if (scale > 0) return scale;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
    // Leave room for the window's frame.
    int fit = std::min((usable.w - 16) / SCREEN_WIDTH, (usable.h - 64) / SCREEN_HEIGHT);
    return std::max(1, fit);
}

// The icon drawn by tools/make_icon.py, compiled in.
void setWindowIcon()
{
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(ICON_RGBA), ICON_SIZE, ICON_SIZE,
                                           32, ICON_SIZE * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

// SDL falls back to an invisible "offscreen" display when there is no real
// one; a game nobody can see or steer would run forever, so that counts as
// no video system unless it was asked for by name.
bool realDisplay()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    std::string name = driver;
    if (name != "offscreen" && name != "dummy") return true;
    const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
    return wanted && name == wanted;
}

} // namespace

bool sdlInit(const PlatformOptions& options, std::string& error, int& failure)
{
    countsPerMs = SDL_GetPerformanceFrequency() / 1000.0;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // SIGTERM and SIGINT are the platform layer's own (a quit request even
    // while no event is pumped), not a quit event of SDL's.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Keys are read by scan code and text is never asked for: Xlib need not
    // parse the locale's table of compose sequences (thousands of lines)
    // while the window opens. No other thread runs yet to read the
    // environment meanwhile.
#ifndef _WIN32
    setenv("XCOMPOSEFILE", "/dev/null", 0);
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no video system: ") + SDL_GetError();
        failure = DISPLAY_NO_VIDEO;
        return false;
    }
    if (!realDisplay()) {
        error = "no display to open a window on";
        failure = DISPLAY_NO_VIDEO;
        sdlShutdown();
        return false;
    }
    int scale = windowScale(options.scale);
    // Hidden until it is full screen, if it is to be, so it never flashes
    // up as a window first.
    window = SDL_CreateWindow("ravmel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              SCREEN_WIDTH * scale, SCREEN_HEIGHT * scale,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (!window) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        failure = DISPLAY_NO_MODE;
        sdlShutdown();
        return false;
    }
    setWindowIcon();
    managerFullScreens = windowManagerRuns();
    coveringDisplay = false;
    if (!options.windowed) setFullScreen(true);
    blackFromServer = blackBackground();
    filledBlack = false;
    SDL_ShowWindow(window);
    if (cardCanDraw(options.drawing)) {
        renderer =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (renderer && rasterisedInSoftware() && options.drawing != "card") {
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
        }
    }
    if (!renderer) {
        // Straight to the window's own pixels, not through a GL emulation.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // On X, through images of our own where the server offers them:
        // SDL's update waits for the server at every frame.
        sharedImages = sharedImagesOpen(window);
        SDL_Surface* pixels = sharedImages ? nullptr : SDL_GetWindowSurface(window);
        direct = sharedImages || (pixels && pixels->format->BytesPerPixel == 4);
        if (!direct) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    SDL_RendererInfo info;
    keptBetweenPresents = renderer && SDL_GetRendererInfo(renderer, &info) == 0 &&
                          (info.flags & SDL_RENDERER_SOFTWARE);
    if (!renderer && !direct) {
        error = std::string("cannot draw into the window: ") + SDL_GetError();
        failure = DISPLAY_NO_VISIBLE_SURFACE;
        sdlShutdown();
        return false;
    }
    if (renderer)
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                    SCREEN_WIDTH, SCREEN_HEIGHT);
    if (renderer && !texture) {
        error = std::string("cannot make the screen texture: ") + SDL_GetError();
        failure = DISPLAY_NO_BACK_SURFACE;
        sdlShutdown();
        return false;
    }
    videoUp = true;
    platformWriteTrace(std::string("drawing ") + (sharedImages          ? "window shared"
                                                  : direct              ? "window"
                                                  : keptBetweenPresents ? "software"
                                                                        : "card"));
    sdlOpenControllers();
    SDL_ShowCursor(fullScreen() ? SDL_DISABLE : SDL_ENABLE);
    choosePacing();
    paceStart = counter();
    shown.valid = false;
    unpacedRefreshes = 2;
    repaint = true;
    blackFromServer = blackFromServer && direct && allBlack();
    if (blackFromServer) {
        // What the server shows is what the surfaces and palette show.
        uint8_t rgb[768];
        platformShownPalette(rgb);
        markShown(shown, platformSurface(SURFACE_VISIBLE), rgb, 0, SCREEN_HEIGHT);
        nothingLeftToShow();
        repaint = visibleDirty = false;
    } else {
        show();
    }
    return true;
}

void sdlShutdown()
{
    sdlAudioSettle(); // the opener must not be left inside SDL at exit
    if (videoUp) sdlCloseControllers();
    videoUp = false;
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (staging) SDL_FreeSurface(staging);
    staging = nullptr;
    direct = false;
    sharedImagesClose(); // before SDL's window goes
    sharedImages = false;
    if (window) SDL_DestroyWindow(window);
    texture = nullptr;
    renderer = nullptr;
    window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void sdlRefresh()
{
    sdlPumpWhileResting(); // a fade reads no keys, but a closed window ends it
    if (platformQuitRequested()) return;
    if (sdlSkipRefresh()) {
        visibleDirty = true; // shown by a later refresh
        return;
    }
    if (!videoUp) {
        restUntil(nextBoundary());
        return;
    }
    // The window's pixels are made while the first refresh is awaited.
    if (direct && blackFromServer && !filledBlack) prepareWindowPixels();
    if (blackFromServer && unpacedRefreshes > 0) {
        --unpacedRefreshes;
        paceStart = counter(); // the refreshes count from this one
        show();
        if (!blackFromServer) unpacedRefreshes = 0; // the first picture is up
        return;
    }
    unpacedRefreshes = 0;
    if (!vsyncPacing) restUntil(nextBoundary());
    // Without a present to wait on, vsync cannot pace the loop: our timer does.
    if (!show() && vsyncPacing) restUntil(nextBoundary());
}

void sdlRefreshStanding(int count)
{
    // Tab's quicker refreshes, a card's vsync pacing each present and a
    // window not up yet all count refreshes one by one.
    if (count <= 1 || sdlTurbo() || vsyncPacing || !videoUp) {
        for (int i = 0; i < count; ++i)
            sdlRefresh();
        return;
    }
    if (platformQuitRequested()) return;
    if (direct && blackFromServer && !filledBlack) prepareWindowPixels();
    unpacedRefreshes = 0;
    restUntil(boundaryAfter(count));
    show();
}

void sdlVisibleChanged(int firstRow, int endRow)
{
    visibleDirty = true;
    mayFirst = std::min(mayFirst, std::max(firstRow, 0));
    mayEnd = std::max(mayEnd, std::min(endRow, SCREEN_HEIGHT));
    heldMayChange(held, firstRow, endRow);
}

void sdlWindowExposed()
{
    filledBlack = false; // a new size makes new pixels
    // Until a picture is shown the server's own black is the whole picture.
    if (blackFromServer) return;
    // Cheap and rare: convert everything again, in case the texture was lost too.
    shown.valid = false;
    heldForget(held);
    repaint = true;
    visibleDirty = true;
    mayFirst = 0;
    mayEnd = SCREEN_HEIGHT;
}

uint32_t sdlMsUntilRefreshDue()
{
    constexpr uint32_t FRAME_MS = 17;
    if (!videoUp || !visibleDirty) return UINT32_MAX; // nothing waits to be shown
    double since = (counter() - lastShown) / countsPerMs;
    double left = 1000.0 / 60.0 - since;
    return left <= 0 ? 0 : std::min(FRAME_MS, static_cast<uint32_t>(left) + 1);
}

bool sdlRestOnDisplay(uint32_t ms)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
    Window xWindow = 0;
    if (!window || !onX11(display, xWindow)) return false;
    // Events Xlib has read already would not wake the connection.
    if (XPending(display) > 0) return true;
    pollfd connection = {ConnectionNumber(display), POLLIN, 0};
    ::poll(&connection, 1, static_cast<int>(ms));
    return true;
#else
    (void)ms;
    return false;
#endif
}

SdlShowTimes sdlLastShowTimes()
{
    return lastShowTimes;
}

SDL_Window* sdlGameWindow()
{
    return window;
}

void sdlRefreshIfDue()
{
    if (sdlMsUntilRefreshDue() == 0) show();
}

void sdlToggleFullScreen()
{
    if (window) setFullScreen(!fullScreen());
}

#ifndef _WIN32 // Windows shows a message box in the game's own process
namespace {

// SDL shows a message box from a process of its own (forked, or running a
// helper program). That process is the game's helper, not a second game:
// the signals that end the game end it at once, and it ends with the game.
pid_t gameProcess = 0;

extern "C" void beforeHelper()
{
    gameProcess = ::getpid();
}

extern "C" void helperOfTheGame()
{
    for (int sig : {SIGTERM, SIGINT, SIGPIPE, SIGXFSZ})
        ::signal(sig, SIG_DFL);
#if defined(__linux__)
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != gameProcess) ::_exit(1); // the game ended before the line above
#endif
}

} // namespace
#endif

void sdlMessageBox(const std::string& captionUtf8, const std::string& textUtf8)
{
#ifndef _WIN32
    static bool helperReady = ::pthread_atfork(beforeHelper, nullptr, helperOfTheGame) == 0;
    (void)helperReady;
#endif
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, captionUtf8.c_str(), textUtf8.c_str(),
                                 window) != 0)
        printMessageBox(captionUtf8, textUtf8);
}
