// first_light.cpp -- how long a program takes to light its first pixel on
// the X display, and what it holds meanwhile.
//
// Usage: first_light SECONDS PROGRAM ARGS...
// Starts the program and, each time the X server reports that the screen
// was drawn on (the Damage extension: nothing is read back meanwhile, so the
// server is left to the program), reads the whole screen back until a pixel
// is not black. Then lets it run on for SECONDS, counting its
// threads, and ends it. Prints "first_light_ms", "peak_rss_mib" (the
// process's high-water mark, from wait4) and "threads" (the most seen).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/resource.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

int threadsOf(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Threads:", 0) == 0) return std::atoi(line.c_str() + 8);
    return 0;
}

// The whole screen read back through shared memory: a frame the game shows
// for one refresh only is not missed between two reads.
struct ScreenImage {
    Display* display;
    Window root;
    XImage* image = nullptr;
    XShmSegmentInfo shm{};

    ScreenImage(Display* d) : display(d), root(DefaultRootWindow(d))
    {
        XWindowAttributes attributes;
        XGetWindowAttributes(display, root, &attributes);
        int screen = DefaultScreen(display);
        image = XShmCreateImage(display, DefaultVisual(display, screen),
                                unsigned(DefaultDepth(display, screen)), ZPixmap, nullptr, &shm,
                                unsigned(attributes.width), unsigned(attributes.height));
        if (!image) return;
        shm.shmid =
            shmget(IPC_PRIVATE, size_t(image->bytes_per_line) * image->height, IPC_CREAT | 0600);
        shm.shmaddr = image->data = static_cast<char*>(shmat(shm.shmid, nullptr, 0));
        shm.readOnly = False;
        XShmAttach(display, &shm);
        XSync(display, False);
        shmctl(shm.shmid, IPC_RMID, nullptr);
    }

    bool anyLit()
    {
        if (!image || image->bits_per_pixel != 32 ||
            !XShmGetImage(display, root, image, 0, 0, AllPlanes))
            return false;
        const uint64_t* word = reinterpret_cast<const uint64_t*>(image->data);
        size_t words = size_t(image->bytes_per_line) * image->height / 8;
        uint64_t any = 0;
        for (size_t i = 0; i < words; ++i)
            any |= word[i];
        return (any & 0x00FFFFFF00FFFFFFull) != 0; // colour, not the unused byte
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: first_light SECONDS PROGRAM ARGS...\n");
        return 2;
    }
    double after = std::atof(argv[1]);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "first_light: no X display\n");
        return 1;
    }
    ScreenImage screen(display);
    if (!screen.image) {
        std::fprintf(stderr, "first_light: the X server cannot share the screen's image\n");
        return 1;
    }
    if (screen.anyLit()) {
        std::fprintf(stderr, "first_light: the screen is lit before the program starts\n");
        return 1;
    }
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "first_light: the X server reports no drawing (no Damage)\n");
        return 1;
    }
    Damage damage = XDamageCreate(display, DefaultRootWindow(display), XDamageReportNonEmpty);
    XSync(display, False);
    Clock::time_point start = Clock::now();
    pid_t child = fork();
    if (child == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    int threads = 0;
    double lightMs = -1;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    while (Clock::now() - start < std::chrono::seconds(20)) {
        threads = std::max(threads, threadsOf(child));
        bool drawn = false;
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            drawn = drawn || event.type == damageEvent + XDamageNotify;
        }
        if (drawn) {
            XDamageSubtract(display, damage, None, None); // drawings after this count again
            if (screen.anyLit()) {
                lightMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                break;
            }
        }
        if (waitpid(child, nullptr, WNOHANG) == child) return 1;
        poll(&connection, 1, 5);
    }
    Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                               std::chrono::duration<double>(after));
    while (Clock::now() < end) {
        threads = std::max(threads, threadsOf(child));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (lightMs < 0) {
        std::printf("first_light_ms n/a\n");
        return 1;
    }
    std::printf("first_light_ms %.1f\npeak_rss_mib %.1f\nthreads %d\n", lightMs,
                usage.ru_maxrss / 1024.0, threads);
    return 0;
}
