// The real mixer (SDL's disk driver into /dev/null in the tests): every PCM layout the
// loader accepts converts into a slot, the pack's pieces load and play, and
// the SoundFont is found in the order the README gives.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/files.h"
#include "platform/platform.h"
#include "platform/sdl/sdlBackend.h"
#include "sound/sound.h"
#include "soundFixtures.h"

using namespace soundFixtures;
namespace fs = std::filesystem;

// Plays real wave and MIDI data through the SDL mixer and checks where a SoundFont is looked for.
// The first test fills a per-process temporary directory, makes it the data directory and only
// then builds the bank, which loads, plays and stops what was put there. The second offers the
// search one source after another and compares the path it returns. Both change process-wide
// settings, so the order of their steps matters.
TEST(Mixer, ConvertsEveryLayoutAndPlaysThePacksMusic)
{
    if (std::FILE* f = std::fopen("/usr/share/sounds/sf2/TimGM6mb.sf2", "rb"))
        std::fclose(f);
    else
        GTEST_SKIP() << "no SoundFont on this machine";
    fs::path dir = fs::temp_directory_path() / ("ravmel_mixer_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const struct {
        unsigned channels, rate, bits;
    } layouts[] = {{1, 11025, 8},  {2, 22050, 16}, {1, 44100, 16},
                   {6, 48000, 32}, {2, 8000, 8},   {2, 44100, 24}};
    int count = 0;
    for (const auto& l : layouts) {
        Bytes wave = pcmWave(l.channels, l.rate, l.bits, 333);
        // The running number names the file and later picks the slot, so a failure printed with
        // slot 3 points at layouts[3], the one with 6 channels.
        std::ofstream(dir / (std::to_string(count++) + ".wav"), std::ios::binary)
            .write(reinterpret_cast<const char*>(wave.data()), std::streamsize(wave.size()));
    }
    for (const char* piece : {"t.mid", "f.mid"})
        fs::copy_file(fs::path(RAVMEL_DATA_DIR) / piece, dir / piece);
    setDataDirectory(dir.string());
    // The 0 keeps a value that is already set. This has to come before the bank, which has its
    // device as soon as it is built.
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 0); // on the disk driver, write nowhere

    SoundBank bank;
    ASSERT_TRUE(bank.soundDevice);
    ASSERT_TRUE(bank.musicReady);
    bank.allocateSlots(count);
    for (int slot = 0; slot < count; ++slot)
        bank.loadWave(std::to_string(slot) + ".wav", slot);
    ASSERT_TRUE(bank.soundDevice);
    for (int slot = 0; slot < count; ++slot) {
        EXPECT_TRUE(bank.slots[size_t(slot)]) << slot;
        bank.playSound(slot);
        bank.playSound(slot);
    }
    EXPECT_TRUE(bank.playMusic("t.mid"));
    EXPECT_TRUE(bank.playMusic("f.mid"));
    EXPECT_TRUE(bank.playMusic("f.mid"));
    bank.stopAllSounds();
    bank.stopMusic();
    fs::remove_all(dir);
}

TEST(SoundFontSearch, SettingThenEnvironmentThenTheSystemFont)
{
    fs::path dir = fs::temp_directory_path() / ("ravmel_fonts_" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::string named = (dir / "named.sf2").string(), listed = (dir / "listed.sf2").string();
    std::ofstream(named) << "x";
    std::ofstream(listed) << "x";

    // The first entry does not exist, so the search has to go on past the semicolon.
    setenv("SDL_SOUNDFONTS", ("/no/such.sf2;" + listed).c_str(), 1);
    EXPECT_EQ(sdlFindSoundFont(), listed);
    PlatformOptions options;
    options.headless = true;
    options.soundFont = named;
    std::string error;
    ASSERT_TRUE(platformInit(options, error)) << error;
    EXPECT_EQ(sdlFindSoundFont(), named);
    // named.sf2 is still on disk here; the empty setting is what takes it out of the search.
    options.soundFont = "";
    ASSERT_TRUE(platformInit(options, error)) << error;
    platformShutdown();
    setenv("SDL_SOUNDFONTS", "/no/such.sf2", 1);
    if (fs::exists("/usr/share/sounds/sf2/TimGM6mb.sf2")) {
        EXPECT_EQ(sdlFindSoundFont(), "/usr/share/sounds/sf2/TimGM6mb.sf2");
    }
    unsetenv("SDL_SOUNDFONTS");
    fs::remove_all(dir);
}
