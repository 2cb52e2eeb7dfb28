// window_floor.cpp -- the least a 60 Hz refresh of the whole window can cost:
// what the game's fade must beat, measured on the same display in the same run.
//
// Usage: window_floor SECONDS
// Opens a 640x480 window the way the game's window build does (SDL's own
// window pixels, no GL emulation) and for SECONDS refreshes it 60 times a
// second: one nap to the next boundary, the event queue emptied, every pixel
// given a new colour with streaming stores, the window updated. No palette
// look-up and nothing drawn: only the nap, the writes and the display's
// protocol that any palette step changing most colours pays. Prints
// "floor <cpu seconds per wall second>" (every thread, like getrusage).
#include <SDL.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

double cpuSeconds()
{
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return use.ru_utime.tv_sec + use.ru_utime.tv_usec / 1e6 + use.ru_stime.tv_sec +
           use.ru_stime.tv_usec / 1e6;
}

// Every pixel of the window takes `colour`, as a full conversion writes it.
void rewrite(SDL_Surface* window, uint32_t colour)
{
    for (int y = 0; y < window->h; ++y) {
        auto* row = static_cast<uint8_t*>(window->pixels) + size_t(y) * window->pitch;
        size_t bytes = size_t(window->w) * 4;
#if defined(__SSE2__)
        if (reinterpret_cast<uintptr_t>(row) % 16 == 0) {
            __m128i v = _mm_set1_epi32(static_cast<int>(colour));
            for (size_t i = 0; i + 16 <= bytes; i += 16)
                _mm_stream_si128(reinterpret_cast<__m128i*>(row + i), v);
            continue;
        }
#endif
        auto* pixel = reinterpret_cast<uint32_t*>(row);
        for (int x = 0; x < window->w; ++x)
            pixel[x] = colour;
    }
#if defined(__SSE2__)
    _mm_sfence();
#endif
}

} // namespace

int main(int argc, char** argv)
{
    double seconds = argc > 1 ? std::atof(argv[1]) : 1.5;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "window_floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("window floor", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, 640, 480, SDL_WINDOW_RESIZABLE);
    SDL_Surface* pixels = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!pixels || pixels->format->BytesPerPixel != 4) {
        std::fprintf(stderr, "window_floor: no 32-bit window pixels: %s\n", SDL_GetError());
        return 1;
    }
    using Clock = std::chrono::steady_clock;
    const auto frame = std::chrono::nanoseconds(16666667);
    auto next = Clock::now();
    int n = 0;
    auto refresh = [&] {
        next += frame;
        std::this_thread::sleep_until(next);
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        rewrite(pixels, 0x00010101u * uint32_t(n++ & 0xff));
        SDL_UpdateWindowSurface(window);
    };
    // Half a second to let the window settle on the screen before counting.
    for (int settle = 0; settle < 30; ++settle)
        refresh();
    double cpu0 = cpuSeconds();
    auto wall0 = Clock::now();
    auto end =
        wall0 + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (Clock::now() < end)
        refresh();
    double wall = std::chrono::duration<double>(Clock::now() - wall0).count();
    std::printf("floor %.4f\n", (cpuSeconds() - cpu0) / wall);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
