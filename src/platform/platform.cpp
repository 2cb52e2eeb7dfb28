// platform.cpp -- what every backend shares: the two surfaces, the live
// palette, the quit request, the trace, and the recording and replay of keys.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/backend.h"
#include "platform/keyNames.h"
#include "platform/keyRecording.h"
#include "platform/keyScript.h"
#include "platform/keyState.h"
#include "platform/posixCalls.h"

namespace {

// Keeps the state both backends share and passes the remaining work to the headless or the SDL
// one, as chosen in platformInit. That call resets the state, opens the trace, replay and
// recording, and starts the backend last; platformShutdown undoes this. In between,
// platformPollKeyboard takes the backend's keys, mixes in a replay, then records and traces the
// result. Presenting swaps two pointers and waits for a refresh. The state is file-wide, so there
// is one platform at a time.
constexpr size_t SURFACE_BYTES = SCREEN_WIDTH * SCREEN_HEIGHT;

PlatformOptions options;
const Backend* backend = nullptr; // the table of the latest platformInit
bool initialised = false;
bool quitRequested = false;
int displayFailure = 0;
std::vector<uint8_t> surfaceMemory(2 * SURFACE_BYTES);
uint8_t* visible = surfaceMemory.data();
uint8_t* back = surfaceMemory.data() + SURFACE_BYTES;
uint8_t livePalette[768];
uint8_t shownPalette[768]; // livePalette through the colour filter
ColourFilter colourFilter = ColourFilter::OFF;
StateDumpHook stateDumpHook = nullptr;
std::FILE* traceFile = nullptr;
KeyRecorder recorder;
KeyReplay replay;
bool replaying = false;
uint8_t lastSeen[256];
PlatformComforts comforts;
uint8_t unmoved[256];

// SIGTERM or SIGINT: the run ends as a closed window ends it, at the next
// look at the quit request (every wait and key read makes one). Should the
// game be stuck where it looks at none (a system message box waiting for
// its button), the alarm ends the process two seconds on; so does a second
// signal at once.
// A signal before the game runs (while a long script is read) is kept for
// the first look; the alarm is armed only once there is a game to be stuck.
volatile sig_atomic_t endSignal = 0;
volatile sig_atomic_t gameRunning = 0;

extern "C" void onEndSignal(int sig)
{
    if (endSignal) {
        ::signal(sig, SIG_DFL);
        ::raise(sig);
        return;
    }
    endSignal = sig;
#ifndef _WIN32
    if (gameRunning) ::alarm(2);
#endif
}

void resetLayer()
{
    quitRequested = false;
    displayFailure = DISPLAY_READY;
    std::memset(surfaceMemory.data(), 0, surfaceMemory.size());
    visible = surfaceMemory.data();
    back = surfaceMemory.data() + SURFACE_BYTES;
    std::memset(livePalette, 0, sizeof livePalette);
    std::memset(shownPalette, 0, sizeof shownPalette);
    std::memset(lastSeen, 0, sizeof lastSeen);
    std::memset(unmoved, 0, sizeof unmoved);
    replay = KeyReplay();
    replaying = false;
    keyStateReset(); // no key is down in a run that has not seen one
}

// Reports every key that changed since the poll before.
void traceKeyChanges(const uint8_t keys[256])
{
    for (int code = 0; code < 256; ++code) {
        bool down = keys[code] != 0;
        if (down != (lastSeen[code] != 0))
            platformWriteTrace("key " + std::to_string(code) + (down ? " down" : " up"));
        // The table is brought up to date even without a trace file, and any nonzero value is
        // stored as 0x80.
        lastSeen[code] = down ? 0x80 : 0;
    }
}

// The keys as the game is to see them: each key in its position gives the
// codes the player put on it.
void moveKeys(uint8_t keys[256])
{
    std::memcpy(unmoved, keys, sizeof unmoved);
    if (!comforts.keysMoved) return;
    std::memset(keys, 0, 256);
    for (int code = 0; code < 256; ++code)
        if (unmoved[code])
            for (uint8_t to : comforts.keyGives[code])
                keys[to] = 0x80;
}

bool outputFailed = false; // a script's shot or state could not be written

} // namespace

// ----------------------------------------------------------------- start-up

void platformCatchSignals()
{
#ifdef _WIN32
    ::signal(SIGTERM, onEndSignal);
    ::signal(SIGINT, onEndSignal);
#else
    struct sigaction action = {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    // A file grown past `ulimit -f` fails its write (EFBIG), and a pipe
    // whose reader has gone fails its write (EPIPE): each takes the write's
    // own failure path, instead of ending the game unsaved.
    ::signal(SIGXFSZ, SIG_IGN);
    ::signal(SIGPIPE, SIG_IGN);
#endif
}

bool platformCheckOptions(const PlatformOptions& opts, std::string& error)
{
    std::vector<ScriptCommand> commands;
    if (!opts.scriptFile.empty() && !loadKeyScript(opts.scriptFile, commands, error)) return false;
    if (!opts.replayFile.empty()) {
        KeyRecording recording;
        if (!loadKeyRecording(opts.replayFile, recording, error)) return false;
    }
    // Every file the run will write, the script's shots and states included.
    std::vector<std::string> outputs = {opts.recordFile, opts.traceFile, opts.finalStateFile};
    for (const ScriptCommand& command : commands)
        if (command.op == ScriptOp::SHOT || command.op == ScriptOp::STATE)
            outputs.push_back(command.file);
    std::string why;
    for (const std::string& out : outputs) {
        if (!out.empty() && !platformCheckOutput(out, why)) {
            error = "cannot write " + out + " (" + why + ")";
            platformReleaseOutputs();
            return false;
        }
    }
    return true;
}

bool platformOffersWindow()
{
    return !chooseBackend(false).scripted;
}

bool platformRecordingStart(const std::string& file, std::vector<uint8_t>& state,
                            std::string& error)
{
    bool hasComforts = false;
    std::string text;
    return platformRecordingHeader(file, state, hasComforts, text, error);
}

bool platformRecordingHeader(const std::string& file, std::vector<uint8_t>& state,
                             bool& hasComforts, std::string& text, std::string& error)
{
    KeyRecording recording;
    if (!loadKeyRecording(file, recording, error)) return false;
    state = recording.extra;
    hasComforts = recording.hasComforts;
    text = recording.comforts;
    return true;
}

bool platformInit(const PlatformOptions& opts, std::string& error)
{
    if (initialised) platformShutdown();
    options = opts;
    backend = &chooseBackend(opts.headless);
    resetLayer();
    platformCatchSignals();
    gameRunning = 1;
#ifndef _WIN32
    if (endSignal) ::alarm(2);
#endif
    initialised = true;
    // Files the run writes or replays were checked by platformCheckOptions;
    // should one fail now, the run goes on without it rather than stall.
    std::string problem;
    outputFailed = false;
    if (!opts.traceFile.empty() && !(traceFile = platformOpenOutputStream(opts.traceFile, problem)))
        std::fprintf(stderr, "ravmel: cannot write the trace %s (%s)\n", opts.traceFile.c_str(),
                     problem.c_str());
    if (!opts.replayFile.empty()) {
        replaying = loadKeyRecording(opts.replayFile, replay.recording, problem);
        if (!replaying) std::fprintf(stderr, "ravmel: %s\n", problem.c_str());
    }
    recorder = KeyRecorder();
    if (!opts.recordFile.empty())
        openKeyRecorder(recorder, opts.recordFile, problem, opts.recordStart, opts.recordComforts,
                        opts.recordComfortsText);
    return backend->init(opts, error, displayFailure);
}

int platformDisplayFailure()
{
    return displayFailure;
}

bool platformShutdown()
{
    if (!initialised) return true;
    bool written = true;
    if (!options.finalStateFile.empty() && !platformDumpState(options.finalStateFile)) {
        std::fprintf(stderr, "ravmel: cannot write the state %s\n", options.finalStateFile.c_str());
        written = false;
    }
    backend->shutdown();
    if (!options.recordFile.empty() && !closeKeyRecorder(recorder)) {
        std::fprintf(stderr, "ravmel: %s; the recording is not usable\n", recorder.failure.c_str());
        written = false;
    }
    if (traceFile) {
        bool failed = std::ferror(traceFile) != 0;
        if (std::fclose(traceFile) != 0 || failed) {
            std::fprintf(stderr, "ravmel: cannot write the trace %s\n", options.traceFile.c_str());
            written = false;
        }
    }
    traceFile = nullptr;
    platformReleaseOutputs();
    initialised = false;
    return written && !outputFailed;
}

bool platformQuitRequested()
{
    if (endSignal && !quitRequested) {
        platformWriteTrace(endSignal == SIGTERM ? "signal TERM" : "signal INT");
        platformRequestQuit();
    }
    return quitRequested;
}

void platformRequestQuit()
{
    // Only the first request leaves a "quit" line. The flag then stays set until the next
    // platformInit.
    if (quitRequested) return;
    platformWriteTrace("quit");
    quitRequested = true;
}

bool platformPumpEvents()
{
    return initialised && backend->pumpEvents();
}

const Backend& platformBackend()
{
    return backend ? *backend : chooseBackend(false);
}

const PlatformOptions& platformOptions()
{
    return options;
}

// ------------------------------------------------------------------ display

uint8_t* platformSurface(PlatformSurface which)
{
    return which == SURFACE_VISIBLE ? visible : back;
}

void platformVisibleChanged(int firstRow, int endRow)
{
    if (initialised) backend->visibleChanged(firstRow, endRow);
}

namespace {

void exchangeSurfaces()
{
    std::swap(visible, back);
    platformWriteTrace("present");
}

void flipSurfaces(bool imageChanged)
{
    exchangeSurfaces();
    if (!initialised) return;
    if (imageChanged) backend->visibleChanged(0, SCREEN_HEIGHT);
    backend->refresh();
}

} // namespace

void platformPresent()
{
    flipSurfaces(true);
}

void platformPresentUnchanged(int refreshes)
{
    // Exchanges of an image that stands, waited for together where the backend can.
    if (refreshes > 1 && initialised && backend->refreshStanding) {
        for (int i = 0; i < refreshes; ++i)
            exchangeSurfaces();
        backend->refreshStanding(refreshes);
        return;
    }
    for (int i = 0; i < std::max(refreshes, 1); ++i)
        flipSurfaces(false);
}

void platformSetPalette(const uint8_t rgb[768])
{
    std::memcpy(livePalette, rgb, sizeof livePalette);
    filterColours(colourFilter, livePalette, shownPalette);
    if (initialised) backend->refresh();
}

void platformGetPalette(uint8_t rgb[768])
{
    std::memcpy(rgb, livePalette, sizeof livePalette);
}

void platformShownPalette(uint8_t rgb[768])
{
    std::memcpy(rgb, shownPalette, sizeof shownPalette);
}

void platformSetColourFilter(ColourFilter filter)
{
    colourFilter = filter;
    filterColours(colourFilter, livePalette, shownPalette);
    // The image on the screen takes the new colours at the next refresh.
    if (initialised) backend->visibleChanged(0, SCREEN_HEIGHT);
}

// ----------------------------------------------------------- clock and keys

uint32_t platformTicks()
{
    return initialised ? backend->ticks() : 0;
}

void platformIdleUntil(uint32_t deadline)
{
    if (initialised && !quitRequested) backend->idleUntil(deadline);
}

void platformPollKeyboard(uint8_t keys[256])
{
    platformQuitRequested(); // a signal counts from this poll on
    uint8_t seen[256] = {};
    if (initialised) {
        ScriptEnd end = backend->pollKeys(seen);
        moveKeys(seen);
        // A replay ends the run when it runs out, not the script beside it.
        if (end == ScriptEnd::QUIT_COMMAND || (end == ScriptEnd::RAN_OUT && !replaying))
            platformRequestQuit();
        if (replaying && !quitRequested) {
            uint8_t recorded[256];
            if (!replayKeyPoll(replay, recorded)) platformRequestQuit();
            for (int i = 0; i < 256; ++i) {
                seen[i] = (backend->scripted && seen[i]) || recorded[i] ? 0x80 : 0;
                unmoved[i] = (backend->scripted && unmoved[i]) || recorded[i] ? 0x80 : 0;
            }
        }
        if (quitRequested) std::memset(seen, 0, sizeof seen);
        // The poll at which the layer ended the run is not recorded, so a
        // replay ends at the very same poll.
        else
            recordKeyPoll(recorder, seen);
    }
    traceKeyChanges(seen);
    std::memcpy(keys, seen, sizeof seen);
}

void platformForgetKeyTaps()
{
    if (initialised && !replaying) backend->forgetKeyTaps();
}

// ----------------------------------------------------------------- comforts

void platformSetVolumes(int musicPercent, int effectPercent)
{
    // Sound opened later (the window's opens in the background) takes them too.
    options.musicVolume = std::clamp(musicPercent, 0, 100);
    options.effectVolume = std::clamp(effectPercent, 0, 100);
    const Backend& device = platformBackend();
    if (device.setVolumes) device.setVolumes(options.musicVolume, options.effectVolume);
}

void platformSetComforts(const PlatformComforts& chosen)
{
    comforts = chosen;
}

const PlatformComforts& platformComforts()
{
    return comforts;
}

bool platformTurboRunning()
{
    return initialised && backend->turboRunning && backend->turboRunning();
}

void platformUnmovedKeys(uint8_t keys[256])
{
    std::memcpy(keys, unmoved, sizeof unmoved);
}

int platformKeyCode(const std::string& name)
{
    return keyCodeForName(name);
}

std::string platformKeyName(int code)
{
    return keyNameForCode(code);
}

int padButtonDefaultCode(PadButton button)
{
    // A and B choose and go back, X and Start open the command menu, Y
    // talks, the shoulders search and open the party menu.
    constexpr int CODES[PAD_BUTTONS] = {28, 1, 57, 59, 1, 57, 60, 66, 200, 208, 203, 205};
    return button >= 0 && button < PAD_BUTTONS ? CODES[button] : -1;
}

int padButtonCode(PadButton button)
{
    if (button < 0 || button >= PAD_BUTTONS) return -1;
    int chosen = comforts.padGives[button];
    return chosen == -1 ? padButtonDefaultCode(button) : chosen < 0 ? -1 : chosen;
}

// ----------------------------------------------------------------- messages

void platformMessageBox(const char* caption, const char* text)
{
    std::string captionUtf8 = caption ? caption : "";
    std::string textUtf8 = text ? text : "";
    platformWriteTrace("messagebox " + captionUtf8 + " | " + textUtf8);
    if (initialised)
        backend->messageBox(captionUtf8, textUtf8);
    else
        printMessageBox(captionUtf8, textUtf8);
}

void printMessageBox(const std::string& captionUtf8, const std::string& textUtf8)
{
    // Every line starts with the program's name: a box captioned with it says it once.
    if (captionUtf8.empty() || captionUtf8 == "ravmel")
        std::fprintf(stderr, "ravmel: %s\n", textUtf8.c_str());
    else
        std::fprintf(stderr, "ravmel: %s: %s\n", captionUtf8.c_str(), textUtf8.c_str());
}

void platformTrace(const std::string& line)
{
    platformWriteTrace(line);
}

void platformFilesChanged()
{
    if (initialised && backend->filesChanged) backend->filesChanged();
}

uint32_t platformTraceClock()
{
    return initialised ? backend->now() : 0;
}

void platformWriteTrace(const std::string& event)
{
    if (!traceFile) return;
    std::fprintf(traceFile, "%u %s\n", platformTraceClock(), event.c_str());
    // Every event is on disk as it happens, for whoever watches the file;
    // presents, 60 a second, go with the next other event (or the end).
    if (event != "present") std::fflush(traceFile);
}

// ----------------------------------------------------------------- headless

void platformOutputFailed()
{
    outputFailed = true;
}

void platformSetStateDumpHook(StateDumpHook hook)
{
    stateDumpHook = hook;
}

bool platformDumpState(const std::string& path)
{
    // False when no hook is installed, just as when the hook itself fails.
    return stateDumpHook && stateDumpHook(path);
}
