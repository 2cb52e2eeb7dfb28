// The headless machine: its virtual clock, the two surfaces, the script's
// shots and state dumps, and a recording that replays the same run.
#include <gtest/gtest.h>

#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/backend.h"
#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;

// Runs the platform layer without a screen and checks its clock, surfaces, scripts and recordings.
// A test hands its options to start, which forces headless mode and checks the options before the
// init, and calls platformShutdown at the end so the next test can start afresh. Scripted runs go
// through pollUntilQuit, whose polls and refreshes move the virtual clock until the script or the
// replay ends the run. Scripts, shots, dumps and traces are exchanged as files in one scratch
// directory, which is removed when the process exits.
fs::path scratchDir()
{
    // One directory per process: other checkouts may run these tests at the same time.
    return fs::temp_directory_path() / ("ravmel_platform_" + std::to_string(getpid()));
}

// Creates the directory on each call, which is no error when it exists, so a caller can write to
// the path at once.
fs::path scratch(const std::string& name)
{
    fs::create_directories(scratchDir());
    return scratchDir() / name;
}

// The one global object is destroyed at normal exit, after the tests have run. The error code
// takes file errors, because an exception leaving a destructor would end the process.
struct ScratchCleanup {
    ~ScratchCleanup()
    {
        std::error_code ignored;
        fs::remove_all(scratchDir(), ignored);
    }
} scratchCleanup;

void writeText(const fs::path& path, const std::string& text)
{
    // The temporary stream closes at the end of the statement, so the text is in the file when the
    // function returns.
    std::ofstream(path, std::ios::binary) << text;
}

std::string readText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Takes a copy, so the caller's options keep their own headless flag. ASSERT_TRUE needs a function
// returning void, and on failure it leaves only this helper, not the test that called it.
void start(PlatformOptions options)
{
    options.headless = true;
    std::string error;
    ASSERT_TRUE(platformCheckOptions(options, error)) << error;
    ASSERT_TRUE(platformInit(options, error)) << error;
}

// Polls like a game's key loop until the layer ends the run; returns the
// keys of each poll, "28,200;" and so on.
std::string pollUntilQuit(int limit = 1000)
{
    std::string seen;
    // The limit ends the loop even if the script never asks to quit.
    for (int i = 0; i < limit && !platformQuitRequested(); ++i) {
        uint8_t keys[256];
        platformPollKeyboard(keys);
        for (int code = 0; code < 256; ++code)
            if (keys[code]) seen += std::to_string(code) + ",";
        // A poll with no key down still adds its ";", so the string also shows how many polls the
        // run took.
        seen += ";";
        platformPresent();
    }
    return seen;
}

} // namespace

TEST(HeadlessClock, ReadsPollsAndRefreshesMoveIt)
{
    start({});
    EXPECT_EQ(platformTicks(), 1u);
    EXPECT_EQ(platformTicks(), 2u);
    uint8_t keys[256];
    platformPollKeyboard(keys);
    EXPECT_EQ(platformTraceClock(), 3u); // the trace's own reads leave it alone
    platformPresent();
    // Refreshes fall on multiples of 1000/60 ms from the start: 16.7, 33.3, 50 and 66.7, read as
    // 17, 34, 50 and 67. Adding a rounded 17 each time would give 51 at the third. Setting the
    // palette waits for a refresh as well, so it moves the clock like a present.
    EXPECT_EQ(platformTraceClock(), 17u); // 1/60 s, rounded up to the millisecond
    uint8_t rgb[768] = {};
    platformSetPalette(rgb);
    EXPECT_EQ(platformTraceClock(), 34u);
    platformPresentUnchanged();
    EXPECT_EQ(platformTraceClock(), 50u); // exactly on the third boundary
    platformSetPalette(rgb);
    EXPECT_EQ(platformTraceClock(), 67u);
    EXPECT_EQ(platformTicks(), 68u);
    platformShutdown();
}

TEST(HeadlessDisplay, PresentExchangesTheSurfacesClearingNeither)
{
    start({});
    platformSurface(SURFACE_VISIBLE)[0] = 7;
    platformSurface(SURFACE_BACK)[0] = 5;
    platformPresent();
    EXPECT_EQ(platformSurface(SURFACE_VISIBLE)[0], 5);
    EXPECT_EQ(platformSurface(SURFACE_BACK)[0], 7);
    // A second exchange brings the 7 back, which shows that the first kept the old image instead
    // of overwriting it.
    platformPresent();
    EXPECT_EQ(platformSurface(SURFACE_VISIBLE)[0], 7);
    uint8_t rgb[768], back[768];
    // The cast wraps at 256, for example 37 * 7 = 259 becomes 3, so the palette has values from
    // the whole byte range and must come back unchanged.
    for (int i = 0; i < 768; ++i)
        rgb[i] = static_cast<uint8_t>(i * 7);
    platformSetPalette(rgb);
    platformGetPalette(back);
    EXPECT_EQ(std::memcmp(rgb, back, 768), 0);
    platformShutdown();
}

namespace {

// Stands in for the game's state dump, called with the path given to the script's "state" command.
// It reads the trace clock because platformTicks would move the time it reports.
bool dumpForTest(const std::string& path)
{
    writeText(path, "state at " + std::to_string(platformTraceClock()));
    return true;
}

} // namespace

TEST(HeadlessScript, ShotsAreTheVisibleImageInTheLivePalette)
{
    fs::path shot = scratch("shot.png"), state = scratch("state.bin"), script = scratch("shot.txt");
    // A shot left by an earlier run of this test must not pass for the new one.
    fs::remove(shot);
    // The wait leaves time to set up the picture: setting the palette takes the clock to 17, well
    // before the shot at 100.
    writeText(script, "wait 100\nshot " + shot.string() + "\nstate " + state.string() + "\n");
    PlatformOptions options;
    options.scriptFile = script.string();
    start(options);
    platformSetStateDumpHook(dumpForTest);
    uint8_t rgb[768] = {};
    rgb[3 * 9] = 10, rgb[3 * 9 + 1] = 20, rgb[3 * 9 + 2] = 30;
    platformSetPalette(rgb);
    std::memset(platformSurface(SURFACE_VISIBLE), 9, SCREEN_WIDTH * SCREEN_HEIGHT);
    // Offset 640 * 479 + 639 = 307199 is the last pixel, bottom right. Giving it another index
    // checks that the shot reaches the end of the surface.
    platformSurface(SURFACE_VISIBLE)[SCREEN_WIDTH * 479 + 639] = 0;
    pollUntilQuit();
    // The hook outlives the run, so it is cleared for the tests that follow.
    platformSetStateDumpHook(nullptr);
    platformShutdown();

    // Only the start of the text is checked, as the exact time of the dump is not the point here.
    EXPECT_EQ(readText(state).rfind("state at ", 0), 0u);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, shot.string().c_str())) << image.message;
    EXPECT_EQ(image.width, 640u);
    EXPECT_EQ(image.height, 480u);
    image.format = PNG_FORMAT_RGB;
    // RGB takes three bytes a pixel, 921600 in all, so the last pixel starts three bytes before
    // the end.
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    EXPECT_EQ(pixels[0], 10);
    EXPECT_EQ(pixels[1], 20);
    EXPECT_EQ(pixels[2], 30);
    EXPECT_EQ(pixels[pixels.size() - 3], 0); // index 0 is black here
}

TEST(HeadlessScript, QuitCommandAndScriptEndBothEndTheRun)
{
    for (const char* text : {"key A\nquit\nkey B\n", "key A\n"}) {
        fs::path script = scratch("end.txt");
        writeText(script, text);
        PlatformOptions options;
        options.scriptFile = script.string();
        start(options);
        // Key A has code 30 and is down for one poll. Both scripts give the same string, so key B
        // after "quit" is never pressed.
        EXPECT_EQ(pollUntilQuit(), "30,;;;") << text;
        platformShutdown();
    }
}

TEST(HeadlessReplay, ARecordingReplaysTheSameKeysAndTrace)
{
    fs::path script = scratch("rec.txt"), rec = scratch("run.keys");
    fs::path traceA = scratch("a.trace"), traceB = scratch("b.trace");
    writeText(script, "key Enter\nhold LShift\nkey Up 2\nwait 40\nrelease LShift\nkey #200\n");
    PlatformOptions options;
    options.scriptFile = script.string();
    options.recordFile = rec.string();
    options.traceFile = traceA.string();
    start(options);
    std::string recorded = pollUntilQuit();
    platformShutdown();

    // No script is set this time, so the keys can come only from the recording.
    PlatformOptions again;
    again.replayFile = rec.string();
    again.traceFile = traceB.string();
    start(again);
    std::string replayed = pollUntilQuit();
    platformShutdown();

    EXPECT_EQ(replayed, recorded);
    EXPECT_EQ(readText(traceB), readText(traceA));
    // Two empty traces would be equal too, so these lines make sure the run was really traced; 42
    // is the code of the left shift held by the script.
    EXPECT_NE(readText(traceA).find(" key 42 down\n"), std::string::npos);
    EXPECT_NE(readText(traceA).find(" quit\n"), std::string::npos);
}

// A message box on the terminal: one "ravmel:" at the start of the line, the
// caption after it unless the caption is the program's name itself.
TEST(HeadlessMessageBox, TheTerminalLineNamesTheProgramOnce)
{
    struct Case {
        const char* caption;
        const char* line;
    } cases[] = {
        {"ravmel", "ravmel: 새 게임을 시작할수 없습니다\n"},
        {"", "ravmel: 새 게임을 시작할수 없습니다\n"},
        {"DMusic Error", "ravmel: DMusic Error: 새 게임을 시작할수 없습니다\n"},
    };
    for (const Case& c : cases) {
        // A capture lasts until GetCapturedStderr and cannot be nested, so each case opens and
        // closes its own.
        testing::internal::CaptureStderr();
        printMessageBox(c.caption, "새 게임을 시작할수 없습니다");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line) << c.caption;
    }
}
