// first_light.cpp -- how long a program takes to light its first pixel on
// the X display, and what it holds meanwhile.
//
// Usage: first_light SECONDS PROGRAM ARGS...
// Starts the program and reads the whole screen back from the X server
// until a pixel is not black. Then lets it run on for SECONDS, counting its
// threads, and ends it. Prints "first_light_ms", "peak_rss_mib" (the
// process's high-water mark, from wait4) and "threads" (the most seen).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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

bool anyLit(Display* display, Window root, int width, int height)
{
    XImage* image = XGetImage(display, root, 0, 0, unsigned(width), unsigned(height), AllPlanes,
                              ZPixmap);
    if (!image) return false;
    bool lit = false;
    for (int y = 0; y < height && !lit; ++y) {
        const char* row = image->data + size_t(y) * image->bytes_per_line;
        for (int x = 0; x < width * image->bits_per_pixel / 8; ++x)
            if (row[x] != 0 && (image->bits_per_pixel != 32 || x % 4 != 3)) {
                lit = true;
                break;
            }
    }
    XDestroyImage(image);
    return lit;
}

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
    Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    if (anyLit(display, root, attributes.width, attributes.height)) {
        std::fprintf(stderr, "first_light: the screen is lit before the program starts\n");
        return 1;
    }
    Clock::time_point start = Clock::now();
    pid_t child = fork();
    if (child == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    int threads = 0;
    double lightMs = -1;
    while (Clock::now() - start < std::chrono::seconds(20)) {
        threads = std::max(threads, threadsOf(child));
        if (anyLit(display, root, attributes.width, attributes.height)) {
            lightMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            break;
        }
        if (waitpid(child, nullptr, WNOHANG) == child) return 1;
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
