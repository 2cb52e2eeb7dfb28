// The sound bank on the headless machine: slot rules, one failure report
// silencing every effect, and music replacement, all read from the trace.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/files.h"
#include "platform/platform.h"
#include "sound/sound.h"
#include "soundFixtures.h"

namespace {

using namespace soundFixtures;
namespace fs = std::filesystem;

// A MIDI file of one quarter note.
const Bytes TUNE = {'M', 'T',  'h',  'd',  0,   0,   0, 6,    0,    0,  0, 1,
                    1,   0xE0, 'M',  'T',  'r', 'k', 0, 0,    0,    12, 0, 0x90,
                    60,  100,  0x83, 0x60, 60,  0,   0, 0xFF, 0x2F, 0};

// Each test writes its input files into a directory of its own making, drives a SoundBank, and
// then compares the whole trace with the expected text, so an extra event fails a test just as a
// missing one does.
class SoundBankTest : public testing::Test {
  protected:
    fs::path dir;
    fs::path trace;

    void SetUp() override
    {
        // The process id keeps simultaneous runs apart, but tests within one process share this
        // path, so whatever an earlier one left is cleared before use.
        dir = fs::temp_directory_path() / ("ravmel_sound_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        setDataDirectory(dir.string());
        trace = dir / "trace.txt";
        PlatformOptions options;
        options.headless = true;
        options.traceFile = trace.string();
        std::string error;
        // A failed start ends SetUp here and the test body is skipped; TearDown still runs.
        ASSERT_TRUE(platformInit(options, error)) << error;
    }
    void TearDown() override
    {
        // The platform is shut down first because its trace file lies in the directory removed
        // next.
        platformShutdown();
        fs::remove_all(dir);
    }
    void write(const std::string& name, const Bytes& bytes)
    {
        // The stream is a temporary, closed at the end of this statement, so the bytes are on file
        // before a bank loads them.
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // The trace's events without their clock stamps, one per line.
    std::string events()
    {
        // Read while the platform is still running, so this relies on each event having been
        // written out by then.
        std::ifstream in(trace);
        std::string line, out;
        // Only the text up to the first space is cut, so messages keep their own spaces; a line
        // without a space stays whole, as npos + 1 is 0.
        while (std::getline(in, line))
            out += line.substr(line.find(' ') + 1) + "\n";
        return out;
    }
};

} // namespace

TEST_F(SoundBankTest, PlaysOnlyLoadedSlotsInRange)
{
    write("a.wav", pcmWave(1, 22050, 16));
    SoundBank bank;
    bank.allocateSlots(5);
    // Fills slots 0 to 3 and leaves 4 allocated but empty.
    for (int slot = 0; slot < 4; ++slot)
        bank.loadWave("a.wav", slot);
    bank.loadWave("a.wav", 7); // outside the slots: ignored
    // 5 and -1 lie outside the slots and 4 holds nothing, so none of them leaves an event; 1 is
    // played twice and traced twice.
    for (int slot : {5, -1, 4, 1, 1, 3})
        bank.playSound(slot);
    EXPECT_EQ(events(), "sound 1\nsound 1\nsound 3\n");
}

TEST_F(SoundBankTest, FirstBadFileIsReportedOnceAndSilencesEveryEffect)
{
    write("a.wav", pcmWave(2, 44100, 8));
    SoundBank bank;
    bank.allocateSlots(5);
    bank.loadWave("a.wav", 0);
    bank.loadWave("hit.wav", 2); // missing
    // A second missing file, which must not add a second message.
    bank.loadWave("gone.wav", 3);
    bank.loadWave("a.wav", 4);
    // Slot 0 was loaded before the failure and slot 4 after it, yet both stay silent.
    for (int slot = 0; slot < 5; ++slot)
        bank.playSound(slot);
    EXPECT_EQ(events(), "messagebox 다이렉트 사운드 | WAV 화일을 읽을수 없음\n");
}

TEST_F(SoundBankTest, FormatsTheMixerCannotTakeFailAtTheBuffer)
{
    Bytes zeroChannels = fmtBody(1, 1, 22050, 16);
    // Byte 2 is the low byte of the channel count, so 1 becomes 0 while the rate and alignment
    // fields still describe one channel.
    zeroChannels[2] = 0;
    Bytes zeroRate = fmtBody(1, 1, 0, 16);
    Bytes adpcm = fmtBody(2, 1, 22050, 4);
    put16(adpcm, 0);
    Bytes data = chunk("data", Bytes(16, 0x80));
    const struct {
        Bytes file;
        const char* text;
    } cases[] = {
        {riff({chunk("fmt ", zeroChannels), data}), "사운드버퍼 생성실패"},
        {riff({chunk("fmt ", zeroRate), data}), "사운드버퍼 생성실패"},
        {riff({chunk("fmt ", adpcm), data}), "사운드버퍼 생성실패"},
        {riff({chunk("fmt ", fmtBody(1, 1, 22050, 16)), chunk("data", {})}), "사운드버퍼 생성실패"},
        {riff({chunk("fmt ", fmtBody(1, 1, 22050, 16))}), "Data Chunk가 아닙니다"},
    };
    std::string expected;
    for (const auto& c : cases) {
        write("bad.wav", c.file);
        // A new bank for each case, since a bank reports only its first failure.
        SoundBank bank;
        bank.allocateSlots(1);
        bank.loadWave("bad.wav", 0);
        bank.playSound(0);
        expected += std::string("messagebox 다이렉트 사운드 | ") + c.text + "\n";
    }
    EXPECT_EQ(events(), expected);
}

TEST_F(SoundBankTest, EachPieceCutsOffTheOneBefore)
{
    write("t.mid", TUNE);
    write("f.mid", TUNE);
    // Forty times the letter M: the first byte fits a MIDI header, the rest do not.
    write("bad.mid", Bytes(40, 0x4D));
    write("empty.mid", {});
    SoundBank bank;
    EXPECT_TRUE(bank.playMusic("t.mid"));
    EXPECT_TRUE(bank.playMusic("f.mid"));
    EXPECT_TRUE(bank.playMusic("f.mid")); // the same piece starts over
    // No such file was written. The failed request still stops the piece playing, hence the stop
    // before its message; the later failures and stopMusic find nothing playing and trace no stop.
    EXPECT_FALSE(bank.playMusic("end.mid"));
    EXPECT_FALSE(bank.playMusic("bad.mid"));
    EXPECT_FALSE(bank.playMusic("empty.mid"));
    bank.stopMusic();
    EXPECT_EQ(events(), "music start t.mid\n"
                        "music stop\nmusic start f.mid\n"
                        "music stop\nmusic start f.mid\n"
                        "music stop\nmessagebox DMusic Error | 세그먼트 에러\n"
                        "messagebox DMusic Error | 세그먼트 에러\n"
                        "messagebox DMusic Error | 세그먼트 에러\n");
}

TEST_F(SoundBankTest, MusicWithoutADeviceIsReportedAndTheMissingLoaderOnlyOnce)
{
    write("t.mid", TUNE);
    SoundBank bank;
    bank.releaseSound();
    EXPECT_FALSE(bank.startMusic());
    EXPECT_FALSE(bank.playMusic("t.mid"));
    // Fails like the call before, but without a message.
    EXPECT_FALSE(bank.playMusic("t.mid"));
    EXPECT_EQ(events(), "messagebox Error | DMUSIC: DirectSound\n"
                        "messagebox DMusic Error | 다이렉트 뮤직 로더 없음\n");
}

TEST_F(SoundBankTest, AnEffectOfMinutesIsRefusedAsUnreadable)
{
    // Valid PCM, 8-bit mono at 1000 Hz, 5,000,000 bytes: 83 minutes.
    Bytes samples(5000000, 0x80);
    write("long.wav", riff({chunk("fmt ", fmtBody(1, 1, 1000, 8)), chunk("data", samples)}));
    write("short.wav", pcmWave(1, 1000, 8, 30000)); // 30 seconds: still an effect
    SoundBank bank;
    bank.allocateSlots(2);
    bank.loadWave("short.wav", 0);
    bank.playSound(0);
    bank.loadWave("long.wav", 1);
    // Slot 0 played before the refusal and is silent now, so the trace holds a single "sound 0".
    bank.playSound(0);
    bank.playSound(1);
    EXPECT_EQ(events(), "sound 0\nmessagebox 다이렉트 사운드 | WAV 화일을 읽을수 없음\n");
}
