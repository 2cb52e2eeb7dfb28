// music_change.cpp -- how long the game's thread is held at a change of music.
//
// Usage: music_change [DATA_DIR]
// Opens the window build's sound (SDL's disk driver into /dev/null unless
// SDL_AUDIODRIVER says otherwise: it takes every sample in real time, as a
// sound card would, so the synthesizer really plays), waits until the device
// and the synthesizer are up, then changes between the battle and the field
// music twenty times, 0.3 s apart, timing each call on this thread as the
// game makes it. Prints "music_change_ms_max" and "music_change_ms_median".
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/sdlBackend.h"

namespace {

std::vector<uint8_t> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

} // namespace

int main(int argc, char** argv)
{
    std::string data = argc > 1 ? argv[1] : RAVMEL_DATA_DIR;
    setenv("SDL_AUDIODRIVER", "disk", 0);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 0);
    std::vector<uint8_t> opening = readFile(data + "/o.mid"), field = readFile(data + "/t.mid"),
                         battle = readFile(data + "/f.mid");
    std::string error;
    if (opening.empty() || field.empty() || battle.empty() || !sdlAudioOpen(error)) {
        std::fprintf(stderr, "music_change: no pieces in %s or no sound: %s\n", data.c_str(),
                     error.c_str());
        return 1;
    }
    sdlAudioSettle();
    sdlPlayMidi(opening.data(), opening.size(), 10001, error);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    std::vector<double> ms;
    for (int change = 0; change < 20; ++change) {
        const std::vector<uint8_t>& piece = change % 2 ? field : battle;
        auto start = std::chrono::steady_clock::now();
        bool played = sdlPlayMidi(piece.data(), piece.size(), 10001, error);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        if (!played) {
            std::fprintf(stderr, "music_change: %s\n", error.c_str());
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    std::sort(ms.begin(), ms.end());
    std::printf("music_change_ms_max %.2f\nmusic_change_ms_median %.2f\n", ms.back(),
                ms[ms.size() / 2]);
    std::fflush(stdout);
    std::_Exit(0); // the mixer's thread plays on; nothing to tear down
}
