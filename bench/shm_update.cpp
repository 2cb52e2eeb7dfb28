// shm_update.cpp -- what the window's update of a changed frame costs the
// game's thread with and without waiting for the X server's round trip.
//
// Usage: shm_update [FRAMES]   (under an X display of at least 1280x960)
// A 1280x960 window (the game's full screen at scale 2) gets a changed
// frame at every refresh from shared-memory images, two ways in turn:
//   sync   one image, XShmPutImage then XSync, as SDL's window update does;
//   async  two other images used in turn, XShmPutImage asking for a
//          completion event, then only a flush; an image is drawn into
//          again only once its completion event came (waited for then).
// The time counted is the game thread's in the update (for async, with any
// wait for the image's completion before drawing into it); the drawing
// itself, the conversion, is not counted.
// Prints "shm_sync_us", "shm_async_us" and their 90th percentiles.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

constexpr int WIDTH = 1280, HEIGHT = 960;

struct Image {
    XImage* image = nullptr;
    XShmSegmentInfo shm{};
    bool busy = false; // sent, its completion not yet seen
};

bool makeImage(Display* display, Image& out)
{
    Visual* visual = DefaultVisual(display, DefaultScreen(display));
    out.image = XShmCreateImage(display, visual, 24, ZPixmap, nullptr, &out.shm, WIDTH, HEIGHT);
    if (!out.image) return false;
    out.shm.shmid =
        shmget(IPC_PRIVATE, size_t(out.image->bytes_per_line) * HEIGHT, IPC_CREAT | 0600);
    if (out.shm.shmid < 0) return false;
    out.shm.shmaddr = out.image->data = static_cast<char*>(shmat(out.shm.shmid, nullptr, 0));
    out.shm.readOnly = False;
    bool attached = XShmAttach(display, &out.shm);
    XSync(display, False);
    shmctl(out.shm.shmid, IPC_RMID, nullptr);
    return attached;
}

void draw(Image& image, int frame)
{
    // A changed frame: every row written, as a conversion writes it.
    uint32_t colour = 0x00102030u * uint32_t(frame % 7 + 1);
    for (int y = 0; y < HEIGHT; ++y) {
        uint32_t* row =
            reinterpret_cast<uint32_t*>(image.image->data + y * image.image->bytes_per_line);
        std::fill(row, row + WIDTH, colour + uint32_t(y));
    }
}

double percentile(std::vector<double> v, double share)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(share * double(v.size())))];
}

// Takes events until the image is free again (its completion event came).
void waitFree(Display* display, int completion, Image* images, Image& wanted)
{
    while (wanted.busy) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != completion) continue;
        auto* done = reinterpret_cast<XShmCompletionEvent*>(&event);
        for (int i = 0; i < 3; ++i)
            if (images[i].shm.shmseg == done->shmseg) images[i].busy = false;
    }
}

} // namespace

int main(int argc, char** argv)
{
    int frames = argc > 1 ? std::atoi(argv[1]) : 300;
    Display* display = XOpenDisplay(nullptr);
    if (!display || !XShmQueryExtension(display)) {
        std::fprintf(stderr, "shm_update: no X display with shared memory\n");
        return 1;
    }
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    Window window = XCreateWindow(display, DefaultRootWindow(display), 0, 0, WIDTH, HEIGHT, 0, 24,
                                  InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
    XMapRaised(display, window);
    GC gc = XCreateGC(display, window, 0, nullptr);
    XSync(display, False);
    int completion = XShmGetEventBase(display) + ShmCompletion;
    Image images[3];
    if (!makeImage(display, images[0]) || !makeImage(display, images[1]) ||
        !makeImage(display, images[2])) {
        std::fprintf(stderr, "shm_update: no shared-memory image\n");
        return 1;
    }
    using Clock = std::chrono::steady_clock;
    std::vector<double> sync, async;
    auto refresh = std::chrono::microseconds(16667);
    auto next = Clock::now();
    for (int frame = 0; frame < 2 * frames; ++frame) {
        next += refresh;
        std::this_thread::sleep_until(next);
        bool synchronous = frame % 2 == 0; // in turn, so a slow spell falls on both
        Image& image = images[synchronous ? 0 : 1 + frame / 2 % 2];
        auto start = Clock::now();
        if (!synchronous) waitFree(display, completion, images, image);
        double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        draw(image, frame);
        start = Clock::now();
        if (synchronous) {
            XShmPutImage(display, window, gc, image.image, 0, 0, 0, 0, WIDTH, HEIGHT, False);
            XSync(display, False);
        } else {
            XShmPutImage(display, window, gc, image.image, 0, 0, 0, 0, WIDTH, HEIGHT, True);
            image.busy = true;
            XFlush(display);
        }
        us += std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        if (frame >= 20) (synchronous ? sync : async).push_back(us);
    }
    std::printf(
        "shm_sync_us %.1f\nshm_sync_us_p90 %.1f\nshm_async_us %.1f\nshm_async_us_p90 %.1f\n",
        percentile(sync, 0.5), percentile(sync, 0.9), percentile(async, 0.5),
        percentile(async, 0.9));
    return 0;
}
