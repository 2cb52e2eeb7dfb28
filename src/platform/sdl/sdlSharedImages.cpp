// sdlSharedImages.cpp -- the window's update without a round trip to the X
// server: two shared-memory images, each sent with a request for a
// completion event and drawn into again only once that event came.
//
// SDL's own update of the window's pixels waits for the server to answer
// (XSync) at every changed frame; here the game thread only flushes. The
// images live on a connection of our own, so the completion events are ours
// and SDL's event loop never sees them. Window IDs are the server's, so our
// requests may name SDL's window. The two connections are not ordered with
// each other: a picture sent for a size the server has not given the window
// yet is cut or shown at the old size, and the exposure that follows the
// change of size brings a whole new picture, as it does on SDL's way.
#include "platform/sdl/sdlSharedImages.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/socket.h>

#include <chrono>
#include <cstring>
#include <string>

namespace {

Display* own = nullptr; // our connection to the window's server
Window target = 0;      // SDL's window
SDL_Window* sdlWindow = nullptr;
GC gc = nullptr;
Visual* visual = nullptr;
int depth = 0;
int completionType = 0;
XErrorHandler theirHandler = nullptr;
bool ourError = false; // an error came for a request of our connection

struct SharedImage {
    XImage* image = nullptr;
    XShmSegmentInfo segment{};
    bool attached = false;
    bool busy = false; // sent, and its completion event not seen yet
};
SharedImage images[2];
int imageWidth = 0, imageHeight = 0;

// Errors of our own connection are noted, not fatal (Xlib's default ends
// the process); every other connection's go where they went before.
int onXError(Display* display, XErrorEvent* error)
{
    if (display == own) {
        ourError = true;
        return 0;
    }
    return theirHandler ? theirHandler(display, error) : 0;
}

// A shared segment means the same memory to both ends only on this machine.
bool localConnection(Display* display)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    return getsockname(ConnectionNumber(display), reinterpret_cast<sockaddr*>(&address), &length) ==
               0 &&
           address.ss_family == AF_UNIX;
}

// Whether the window's pixels are 0x00RRGGBB in 32 bits, as SDL's own
// window pixels would be: the colour table makes them so. (A direct-colour
// visual, as Xvfb's, takes the same values SDL would send it.)
bool windowTakesOurPixels(Display* theirs)
{
    XWindowAttributes attributes;
    XSync(theirs, False); // the window exists on the server before our connection names it
    if (!XGetWindowAttributes(own, target, &attributes) || !attributes.visual) return false;
    visual = attributes.visual;
    depth = attributes.depth;
    return (visual->c_class == TrueColor || visual->c_class == DirectColor) && depth == 24 &&
           visual->red_mask == 0xFF0000 && visual->green_mask == 0xFF00 &&
           visual->blue_mask == 0xFF;
}

void freeImage(SharedImage& shared)
{
    if (shared.attached) XShmDetach(own, &shared.segment);
    if (shared.segment.shmaddr && shared.segment.shmaddr != reinterpret_cast<char*>(-1))
        shmdt(shared.segment.shmaddr);
    if (shared.image) {
        shared.image->data = nullptr; // the segment's, not Xlib's to free
        XDestroyImage(shared.image);
    }
    shared = SharedImage{};
}

void freeImages()
{
    for (SharedImage& shared : images)
        freeImage(shared);
    imageWidth = imageHeight = 0;
}

bool makeImage(SharedImage& shared, int width, int height)
{
    shared.image =
        XShmCreateImage(own, visual, depth, ZPixmap, nullptr, &shared.segment, width, height);
    if (!shared.image) return false;
    uint16_t probe = 1;
    bool nativeOrder =
        (shared.image->byte_order == LSBFirst) == (*reinterpret_cast<uint8_t*>(&probe) == 1);
    if (shared.image->bits_per_pixel != 32 || !nativeOrder) return false;
    shared.segment.shmid =
        shmget(IPC_PRIVATE, size_t(shared.image->bytes_per_line) * height, IPC_CREAT | 0600);
    if (shared.segment.shmid < 0) return false;
    shared.segment.shmaddr = static_cast<char*>(shmat(shared.segment.shmid, nullptr, 0));
    if (shared.segment.shmaddr == reinterpret_cast<char*>(-1)) {
        shmctl(shared.segment.shmid, IPC_RMID, nullptr);
        return false;
    }
    shared.image->data = shared.segment.shmaddr;
    shared.segment.readOnly = False;
    ourError = false;
    bool attached = XShmAttach(own, &shared.segment);
    XSync(own, False); // an error in attaching is known here
    // Gone with its last user: a crash of either end leaves no segment behind.
    shmctl(shared.segment.shmid, IPC_RMID, nullptr);
    shared.attached = attached && !ourError;
    return shared.attached;
}

// Takes the events that came on our connection: completions free their images.
void takeEvents()
{
    while (XPending(own) > 0) {
        XEvent event;
        XNextEvent(own, &event);
        if (event.type != completionType) continue;
        auto* done = reinterpret_cast<XShmCompletionEvent*>(&event);
        for (SharedImage& shared : images)
            if (shared.image && shared.segment.shmseg == done->shmseg) shared.busy = false;
    }
}

// Waits until the server has read image `index`; false on an X error or
// after seconds with no answer (a server that answers nothing at all).
bool waitFree(int index)
{
    constexpr int LONGEST_MS = 5000, SLICE_MS = 100;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(LONGEST_MS);
    for (;;) {
        takeEvents();
        if (ourError) return false;
        if (!images[index].busy) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        pollfd connection = {ConnectionNumber(own), POLLIN, 0};
        ::poll(&connection, 1, SLICE_MS);
    }
}

} // namespace

bool sharedImagesOpen(SDL_Window* window)
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!window || !driver || std::string(driver) != "x11") return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* theirs = info.info.x11.display;
    own = XOpenDisplay(DisplayString(theirs));
    if (!own) return false;
    int major = 0, minor = 0;
    Bool pixmaps = False;
    target = info.info.x11.window;
    sdlWindow = window;
    if (!localConnection(own) || !XShmQueryVersion(own, &major, &minor, &pixmaps) ||
        !windowTakesOurPixels(theirs)) {
        XCloseDisplay(own);
        own = nullptr;
        return false;
    }
    theirHandler = XSetErrorHandler(onXError);
    XGCValues values{};
    values.graphics_exposures = False;
    gc = XCreateGC(own, target, GCGraphicsExposures, &values);
    completionType = XShmGetEventBase(own) + ShmCompletion;
    return true;
}

bool sharedImagesFit(int& width, int& height, bool& remade)
{
    remade = false;
    if (!own) return false;
    SDL_GetWindowSizeInPixels(sdlWindow, &width, &height);
    if (width == imageWidth && height == imageHeight) return true;
    XSync(own, False); // nothing sent is read any more
    freeImages();
    if (width <= 0 || height <= 0 || !makeImage(images[0], width, height) ||
        !makeImage(images[1], width, height)) {
        sharedImagesClose();
        return false;
    }
    imageWidth = width;
    imageHeight = height;
    remade = true;
    return true;
}

bool sharedImageBusy(int index)
{
    if (!own) return false;
    takeEvents();
    return images[index].busy;
}

uint8_t* sharedImageToDraw(int index, int& pitch)
{
    if (!own || !images[index].image) return nullptr;
    if (!waitFree(index)) {
        sharedImagesClose();
        return nullptr;
    }
    pitch = images[index].image->bytes_per_line;
    return reinterpret_cast<uint8_t*>(images[index].image->data);
}

void sharedImageSend(int index, int x, int y, int width, int height)
{
    SharedImage& shared = images[index];
    XShmPutImage(own, target, gc, shared.image, x, y, x, y, unsigned(width), unsigned(height),
                 True);
    shared.busy = true;
    XFlush(own);
}

void sharedImageTouch(int index)
{
    int pitch = 0;
    uint8_t* pixels = sharedImageToDraw(index, pitch);
    if (!pixels) return;
    std::memset(pixels, 0, size_t(pitch) * imageHeight);
    sharedImageSend(index, 0, 0, imageWidth, imageHeight);
    // Read by the server before the first picture, which then finds it free.
    if (!waitFree(index)) sharedImagesClose();
}

void sharedImagesClose()
{
    if (!own) return;
    XSync(own, False);
    freeImages();
    if (gc) XFreeGC(own, gc);
    gc = nullptr;
    XCloseDisplay(own);
    own = nullptr;
    // Put back what was there unless someone has replaced ours since.
    XErrorHandler now = XSetErrorHandler(theirHandler);
    if (now != onXError) XSetErrorHandler(now);
    theirHandler = nullptr;
}

#else // no X: SDL's way alone

bool sharedImagesOpen(SDL_Window*)
{
    return false;
}
bool sharedImagesFit(int&, int&, bool& remade)
{
    remade = false;
    return false;
}
bool sharedImageBusy(int)
{
    return false;
}
uint8_t* sharedImageToDraw(int, int&)
{
    return nullptr;
}
void sharedImageSend(int, int, int, int, int) {}
void sharedImageTouch(int) {}
void sharedImagesClose() {}

#endif
