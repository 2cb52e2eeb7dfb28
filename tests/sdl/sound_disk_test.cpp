// Music through the real mixer on SDL's disk driver, whose output is read
// back: a short piece starts again after its end, the files old tools wrote
// play, every shape of standard file plays (or rests) and repeats without
// holding the game or the mixer, and the pieces of no length the reader
// lengthens would have hung the player as they were.
#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/files.h"
#include "midiFixtures.h"
#include "platform/platform.h"
#include "platform/sdl/sdlBackend.h"
#include "sound/sound.h"

using namespace midiFixtures;
namespace fs = std::filesystem;

namespace {

constexpr long BYTES_PER_SECOND = 44100 * 4; // 16-bit stereo

// One directory per process: the device, once open, writes to its file
// until the process ends.
struct DiskDir {
    fs::path path = fs::temp_directory_path() / ("ravmel_disk_" + std::to_string(getpid()));
    ~DiskDir()
    {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
} diskDir;

// The mixer writing to a file in real time; one device per process, so a
// test run in a process whose audio is already open on another driver skips.
class DiskMixer : public ::testing::Test {
  protected:
    fs::path dir = diskDir.path;
    std::string output = (diskDir.path / "mixed.raw").string();

    void SetUp() override
    {
        if (!fs::exists("/usr/share/sounds/sf2/TimGM6mb.sf2")) GTEST_SKIP() << "no SoundFont";
        fs::create_directories(dir);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
        setDataDirectory(dir.string());
        if (!bank) bank = new SoundBank;
        sdlAudioSettle();
        const char* driver = SDL_GetCurrentAudioDriver();
        // Open on the disk driver but into another file (an earlier test's): skip as well.
        if (!bank->musicReady || !driver || std::string(driver) != "disk" || !fs::exists(output))
            GTEST_SKIP() << "the audio device is open on another driver";
    }
    void TearDown() override
    {
        if (bank) bank->stopMusic();
        setDataDirectory("");
    }

    void writePiece(const std::string& name, const Bytes& bytes)
    {
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    long written() const
    {
        std::error_code e;
        auto size = fs::file_size(output, e);
        return e ? 0 : long(size);
    }
    // The loudest sample of each 10 ms of the output from byte `from` on.
    std::vector<int> loudness(long from) const
    {
        std::ifstream in(output, std::ios::binary);
        in.seekg(from);
        std::vector<char> raw((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
        const auto* samples = reinterpret_cast<const int16_t*>(raw.data());
        size_t count = raw.size() / 2, window = 441 * 2;
        std::vector<int> peaks;
        for (size_t at = 0; at + window <= count; at += window) {
            int peak = 0;
            for (size_t i = at; i < at + window; ++i)
                peak = std::max(peak, std::abs(int(samples[i])));
            peaks.push_back(peak);
        }
        return peaks;
    }

    // Lives to the end of the process, as in the game (and held, so it is no leak).
    static inline SoundBank* bank = nullptr;
};

// Note starts: a window well above the floor after a quiet one.
int onsets(const std::vector<int>& peaks)
{
    int count = 0;
    for (size_t i = 3; i < peaks.size(); ++i)
        if (peaks[i] >= 3000 && peaks[i - 3] < 1500) ++count, i += 10;
    return count;
}

} // namespace

// MUSIC_REPEATS = 10000: a piece plays 10001 times in a row. A piece of half
// a second (a short note, then rest) is heard again and again.
TEST_F(DiskMixer, AShortPieceStartsAgainAfterItsEnd)
{
    const Bytes events = {0x00, 0x90, 72, 110, 0x3C, 0x80, 72, 0, 0x83, 0x24, 0xFF, 0x2F, 0x00};
    writePiece("short.mid", join({header(0, 1, 480), track(events)}));
    long start = written();
    ASSERT_TRUE(bank->playMusic("short.mid"));
    EXPECT_EQ(sdlMusicPlays(), MUSIC_REPEATS + 1);
    SDL_Delay(1800);
    std::vector<int> peaks = loudness(start);
    ASSERT_GE(peaks.size(), 120u) << "the disk driver wrote too little";
    EXPECT_GE(onsets(peaks), 3) << "the piece was not heard again after its end";
}

// The files old tools wrote pass the check and the mixer plays them.
TEST_F(DiskMixer, PaddedAndOverlongFilesPlay)
{
    for (const auto& [name, file] : paddedOrOverlong()) {
        SCOPED_TRACE(name);
        writePiece("old.mid", file);
        long start = written();
        ASSERT_TRUE(bank->playMusic("old.mid"));
        SDL_Delay(300);
        std::vector<int> peaks = loudness(start);
        int loudest = 0;
        for (int p : peaks)
            loudest = std::max(loudest, p);
        EXPECT_GE(loudest, 3000) << "nothing was heard in " << peaks.size() << " windows from "
                                 << start;
    }
}

// What the reader lengthens for having no length, handed to the player as it is:
// it runs through the plays without producing sound, and its output (music
// and effects alike) stalls -- for seconds with the rules' 10001 plays of an
// empty track, for about 16 s with notes of no length, here cut to 1000
// plays so that the test comes back sooner.
TEST_F(DiskMixer, PiecesOfNoLengthHangTheMixer)
{
    const int plays[] = {MUSIC_REPEATS + 1, 1000};
    int next = 0;
    for (const auto& [name, file] : piecesOfNoLength()) {
        SCOPED_TRACE(name);
        int count = plays[next++];
        writePiece("none.mid", file);
        SDL_Delay(100);
        long start = written();
        // The synthesizer complains at every play: hundreds of thousands of lines.
        std::fflush(stderr);
        int savedStderr = dup(2);
        FILE* sink = std::fopen("/dev/null", "w");
        dup2(fileno(sink), 2);
        std::string error;
        bool started = platformPlayMidi(file.data(), file.size(), count, "none.mid", error);
        SDL_Delay(400);
        long grown = written() - start;
        platformStopMidi();
        dup2(savedStderr, 2);
        close(savedStderr);
        std::fclose(sink);
        ASSERT_TRUE(started) << error;
        EXPECT_LT(grown, BYTES_PER_SECOND * 400 / 1000 / 2) << "the mixer went on at its pace";
    }
}

namespace {

double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

} // namespace

// Each shape a data author may ship, through the game's music player: it
// starts, the mixer keeps its pace while it plays (a round of no length would
// stall it), what sounds is heard again after its round, what rests stays
// silent, and neither starting nor stopping it holds the game's thread.
TEST_F(DiskMixer, EveryShapeOfPiecePlaysAndRepeats)
{
    // a note of 60 ms, then rest to 250 ms, in ticks of one millisecond
    const Bytes ms = {0x00, 0x90, 72, 110, 0x3C, 0x80, 72, 0, 0x81, 0x3E, 0xFF, 0x2F, 0x00};
    // the same at 480 ticks a beat of 500 ms
    const Bytes beats = {0x00, 0x90, 72, 110, 0x3A, 0x80, 72, 0, 0x81, 0x36, 0xFF, 0x2F, 0x00};
    const Bytes blip = {0,   0xFF, 0x51, 3,  0x07, 0x53, 0x00, 0,    0x90, 72,
                        110, 5,    0x80, 72, 0,    0,    0xFF, 0x2F, 0};
    enum Heard { SILENT, REPEATS, SOUNDS };
    const struct {
        const char* name;
        Bytes file;
        Heard heard;
    } cases[] = {
        {"a two-second rest", join({header(0, 1, 480), track({0x8F, 0x00, 0xFF, 0x2F, 0x00})}),
         SILENT},
        {"only an end of track", join({header(0, 1, 480), track(END)}), SILENT},
        {"only a program change",
         join({header(0, 1, 480), track({0x00, 0xC0, 0x05, 0x00, 0xFF, 0x2F, 0x00})}), SILENT},
        {"an empty track", piecesOfNoLength()[0].second, SILENT},
        {"notes of no length (a click a refresh)", piecesOfNoLength()[1].second, SOUNDS},
        {"time code", join({header(0, 1, 0xE728), track(ms)}), REPEATS},
        {"format 2", join({header(2, 2, 480), track(beats), track(beats)}), REPEATS},
        {"a note of 5 ms", join({header(0, 1, 480), track(blip)}), SOUNDS},
    };
    double longestHold = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writePiece("shape.mid", c.file);
        long start = written();
        auto before = std::chrono::steady_clock::now();
        ASSERT_TRUE(bank->playMusic("shape.mid"));
        longestHold = std::max(longestHold, millisecondsSince(before));
        SDL_Delay(700);
        long grown = written() - start;
        before = std::chrono::steady_clock::now();
        bank->stopMusic();
        longestHold = std::max(longestHold, millisecondsSince(before));
        EXPECT_GT(grown, BYTES_PER_SECOND * 700 / 1000 / 2) << "the mixer fell behind";
        std::vector<int> peaks = loudness(start);
        int loudest = 0;
        for (int p : peaks)
            loudest = std::max(loudest, p);
        if (c.heard == SILENT) {
            EXPECT_LT(loudest, 3000);
        }
        if (c.heard == REPEATS) {
            EXPECT_GE(onsets(peaks), 2) << "not heard again";
        }
        if (c.heard == SOUNDS) {
            // still sounding at the end: a note of 5 ms played once would be long gone
            int late = 0;
            for (size_t i = peaks.size() * 3 / 4; i < peaks.size(); ++i)
                late = std::max(late, peaks[i]);
            EXPECT_GE(late, 1500) << "not heard to the end";
        }
    }
    std::printf("longest hold of the game's thread: %.1f ms\n", longestHold);
    EXPECT_LT(longestHold, 250) << "the game waited on the mixer";
}
