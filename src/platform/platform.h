// platform.h -- the one door from the game to the outside world.
//
// Everything the game needs from the machine goes through these free
// functions: two 8-bit 640x480 surfaces and their exchange, the live palette
// and the vertical refresh, a keyboard snapshot by PC set-1 scan code, the
// millisecond clock, PCM slots and MIDI music, message boxes and the quit
// request. A common part implements it over one backend, each a library of
// its own chosen when the program links (backend.h): sdl/ (a real window,
// audio and keys), headless/ (virtual clock, scripted keys, captured
// frames, event trace) and web/ (a page in a browser, saves in its
// IndexedDB). No game file includes an SDL header or a backend's
// header; a port writes one more backend.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The POSIX file calls on every system, Windows too, and filesystem paths
// from the program's UTF-8 strings (filePath, pathText).
#include "platform/filePaths.h"
#include "platform/posixCalls.h"

constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;

// ---------------------------------------------------------------- start-up

struct PlatformOptions {
    bool headless = false;
    bool windowed = false; // SDL: a window instead of full screen
    int scale = 0;         // SDL: window scale, 0 = largest integer that fits
    // SDL: who draws the picture: "auto" (the graphics card where one can
    // draw, else straight into the window's pixels), "card" or "window".
    std::string drawing = "auto";
    std::string scriptFile;           // headless: key script
    std::string traceFile;            // both: event trace ("" = none)
    std::string recordFile;           // both: record the key state seen at every poll
    std::string replayFile;           // both: feed a recording back instead of keys
    std::string finalStateFile;       // both: state dump at the end of the run
    std::string soundFont;            // SDL: SoundFont path ("" = search the defaults)
    int musicVolume = 100;            // 0..100
    int effectVolume = 100;           // 0..100
    std::vector<uint8_t> recordStart; // both: a starting state the recording carries
    // both: the recording carries the comforts in force ("name = value"
    // lines), so that its replay takes the same course.
    bool recordComforts = false;
    std::string recordComfortsText;
    std::string screenshotDir; // SDL: where F12 writes its PNGs ("" = working directory)
};

// The first call of the program: from here on SIGTERM and SIGINT end the
// run as F10 does (at the first look at the quit request, the recording and
// final state written), and a file that would grow past the file size limit
// or a pipe whose reader has gone fails its write instead of ending the program.
void platformCatchSignals();
// Checks what can be checked before the game starts (the script, the
// replay file, the files the run will write); false with a message that
// names the file and the line.
bool platformCheckOptions(const PlatformOptions& options, std::string& error);
// False when the program was linked with no window at all: every run is headless.
bool platformOffersWindow();
// The saved state a recording carries (empty when it carries none, as
// without --continue); false with a message naming the file when the file
// is no recording.
bool platformRecordingStart(const std::string& file, std::vector<uint8_t>& state,
                            std::string& error);
// The same, with the comforts block: `hasComforts` false for a recording
// made before there were comforts (its replay runs with none).
bool platformRecordingHeader(const std::string& file, std::vector<uint8_t>& state,
                             bool& hasComforts, std::string& comforts, std::string& error);
// Opens the window (or the headless machine). On failure returns false and
// puts a short English reason into `error`; the caller maps it onto the
// display's own failure texts.
bool platformInit(const PlatformOptions& options, std::string& error);
// Why the screen could not be set up, for the display's failure texts (the
// numbers are the ones those texts are known by). Even after a failure the
// rest of the layer (clock, quit request) keeps working.
enum DisplayFailure : int {
    DISPLAY_READY = 0,
    DISPLAY_NO_VIDEO = 1,           // no video system
    DISPLAY_NO_MODE = 2,            // the 640x480 mode (window) could not be set
    DISPLAY_NO_VISIBLE_SURFACE = 3, // the visible surface failed
    DISPLAY_NO_BACK_SURFACE = 4,    // the back surface failed
};
int platformDisplayFailure();
// Closes everything; safe to call twice. False (each said on stderr) when a
// file the run was asked to write (--record, --final-state, --trace) could
// not be written whole: the program then ends with exit code 1.
bool platformShutdown();
// True once the window was closed, the script ended or platformRequestQuit ran.
bool platformQuitRequested();
void platformRequestQuit();
// Pumps pending window events without blocking. Returns true when an event
// was waiting (the main loop runs a game tick whenever none is).
bool platformPumpEvents();

// ----------------------------------------------------------------- display

enum PlatformSurface { SURFACE_VISIBLE = 0, SURFACE_BACK = 1 };

// 640x480 bytes, one palette index each, rows SCREEN_WIDTH apart. The two
// pointers trade places at every present: ask again after presenting.
uint8_t* platformSurface(PlatformSurface which);
// The game drew straight onto rows [firstRow, endRow) of the visible
// surface: show them when a refresh is due.
void platformVisibleChanged(int firstRow, int endRow);
// Exchanges visible and back (clearing neither) in step with the vertical
// refresh, and shows the new visible image. Headless: the clock moves on to
// the next 1/60 s boundary, as for every refresh wait below.
void platformPresent();
// The same exchange, for a caller that knows the back surface holds exactly
// the image the visible one holds: the window need not look for changed rows.
// With `refreshes` above 1 it is that many such exchanges in a row, for a
// caller that knows nothing will be drawn between them: the window then
// wakes once, at the last of their refreshes (the trace still has a present
// for each, and a virtual clock moves on as for each).
void platformPresentUnchanged(int refreshes = 1);
// Waits for the next vertical refresh, then sets all 256 live entries
// (8 bits per channel, r g b r g b ...) and shows the visible image in them.
void platformSetPalette(const uint8_t rgb[768]);
void platformGetPalette(uint8_t rgb[768]);

// ---------------------------------------------------------- clock and keys

// Milliseconds since start-up (wraps at 2^32). Headless: each read advances
// the virtual clock by 1 ms.
uint32_t platformTicks();
// Lets the processor rest until about `deadline` (a platformTicks value)
// without passing it; waits call it between clock reads. Headless: nothing.
void platformIdleUntil(uint32_t deadline);
// Fills keys[code] with 0x80 for every key down now, or pressed and let go
// since the previous poll; 0 otherwise. Codes are PC set-1 scan codes,
// extended keys at 128 + code (Up 200, keypad Enter 156 ...). Headless:
// advances the virtual clock by 1 ms and takes the script's next step. With
// --replay the keys come from the recording. After a quit request: no keys.
void platformPollKeyboard(uint8_t keys[256]);

// Keys pressed and let go since the last poll are forgotten: the next poll
// reports only keys still down. The game's waits (a delay, a fade) call it
// as they end, so a tap made while nothing polled is not carried past them.
// Headless: nothing (its keys change only at polls).
void platformForgetKeyTaps();

// ------------------------------------------------------------------- sound

// PCM format of a loaded effect, as its WAV file gives it.
struct PcmFormat {
    uint16_t formatTag = 1; // 1 = PCM; other tags are refused by platformLoadPcm
    uint16_t channels = 0;
    uint32_t samplesPerSecond = 0;
    uint16_t bitsPerSample = 0;
    uint16_t blockAlign = 0;
};

// The longest effect kept (an effect lasts a few seconds); a longer one is
// refused like an unreadable file. Converting one may use at most
// PCM_MAX_WORKING_BYTES.
constexpr uint32_t PCM_MAX_SECONDS = 30;
constexpr uint64_t PCM_MAX_WORKING_BYTES = 64u << 20;

// Opens the sound device. False (with `error` set) when there is none; the
// game then goes on silent. Without a sound card SDL's silent dummy driver
// stands in (said once on stderr). Headless: a silent device that always opens.
bool platformAudioOpen(std::string& error);
// Number of effect slots; playing a slot restarts it, slots mix together.
void platformAllocatePcmSlots(int count);
// Converts the samples to the device format and keeps them in `slot`.
// Refuses any layout but PCM of 1..8 channels, 8/16/32 bits, one frame a block.
bool platformLoadPcm(int slot, const PcmFormat& format, const uint8_t* data, size_t size,
                     std::string& error);
// Plays a loaded slot from its start (trace "sound <slot>"); others: nothing.
void platformPlayPcm(int slot);
void platformStopAllPcm();
// Ends every effect slot for good; the music keeps playing.
void platformReleaseAudio();

// True when MIDI can be played (a SoundFont and a MIDI decoder were found);
// otherwise `error` tells why.
bool platformMusicOpen(std::string& error);
// Starts a standard MIDI file (already checked by the caller) from its
// beginning, `plays` times in a row; `name` is for the trace only
// ("music start <name>"). A piece still playing is stopped first.
bool platformPlayMidi(const uint8_t* data, size_t size, int plays, const std::string& name,
                      std::string& error);
// Stops the piece at once (trace "music stop"); nothing when none plays.
void platformStopMidi();
// Sets the volumes (0..100) at once, for what plays now and what opens later
// (the options page). Headless: only remembered.
void platformSetVolumes(int musicPercent, int effectPercent);

// ------------------------------------------------------- files from outside

// Reads at most `limit` bytes of the file at `path` (the rest is ignored).
// A FIFO, a device (also through a symlink) or a directory is never read
// and counts as missing: false, with `why` saying "not a regular file";
// likewise a file that cannot be opened or read ("no such file ..."). A
// FIFO is opened without waiting for a writer.
bool readRegularFile(const std::string& path, std::vector<uint8_t>& bytes, size_t limit,
                     std::string& why);
// True for an existing regular file (a symlink to one counts).
bool isRegularFile(const std::string& path);
// ------------------------------------------------------- files written

// Every file the program writes on the player's behalf (saves, error.txt,
// --final-state, --trace, --record, a script's shot and state, screenshots)
// goes by one rule, so that naming a device or a pipe never replaces it:
// a regular file, or a name not there yet, is replaced whole (written
// beside it under a temporary name, then renamed over it); a character
// device, a pipe or a FIFO that has a reader is written through; a symlink
// is followed to what it names (the link stays); anything else (a
// directory, a socket, a FIFO nobody reads, a name in no directory) is
// refused.
struct OutputTarget {
    bool through = false; // write into `fd` as it stands (then close it)
    int fd = -1;
    std::string path; // replace: the name to rename over, symlinks followed
};
// Where a write of `path` goes; false with `why` when the rule refuses it.
// Opens nothing but the descriptor of a file written through.
bool platformOpenOutput(const std::string& path, OutputTarget& target, std::string& why);
// The rule checked before the game starts, the file not changed: also false
// for a file or a directory that cannot be written to. A FIFO found with a
// reader is held open for its write, so a reader such as `cat` is not ended
// by the check; platformReleaseOutputs closes what was never written.
bool platformCheckOutput(const std::string& path, std::string& why);
void platformReleaseOutputs();
// This process's own temporary name beside `name` ("<name>.<pid>.tmp"), so
// two programs writing the same file never share one.
std::string platformTemporaryName(const std::string& name);
// Removes the temporary files of `name` that processes no longer running
// left behind (and the older "<name>.tmp"); a live process's stays. Only for
// a file's new version: a backup's held version is no temporary to drop.
void platformRemoveStaleTemporaries(const std::string& name);
// Writes a whole file by the rule; false with `why` when it was not written
// in full (a replaced file is then as it was).
bool platformWriteOutput(const std::string& path, const void* data, size_t size, std::string& why);
// Opens a file written as the run goes (the trace, a recording) by the rule:
// a regular file is emptied in place, so a run cut short leaves what it wrote.
std::FILE* platformOpenOutputStream(const std::string& path, std::string& why);
// A file the game writes was just written in full: a backend that keeps
// such files elsewhere (the browser's IndexedDB) copies them there now.
void platformFilesChanged();

// ------------------------------------------------------------------ comforts

// Game-controller buttons the player may put on other keys.
enum PadButton {
    PAD_A,
    PAD_B,
    PAD_X,
    PAD_Y,
    PAD_BACK,
    PAD_START,
    PAD_LEFT_SHOULDER,
    PAD_RIGHT_SHOULDER,
    PAD_UP,
    PAD_DOWN,
    PAD_LEFT,
    PAD_RIGHT,
    PAD_BUTTONS
};

// What the player changed of the window's keys and pace. The defaults are
// the game as it always was: every key gives its own code, Tab held runs
// four times faster, the controller's buttons give the keys of the README.
struct PlatformComforts {
    bool turboToggle = false; // Tab switches the fast pace on and off instead
    int turboSpeed = 4;       // 2, 4 or 8
    // When `keysMoved`, keyGives[p] lists the codes the key in position p
    // gives the game (none, one or several); otherwise every key gives its own.
    bool keysMoved = false;
    std::vector<uint8_t> keyGives[256];
    // The code each button gives; -1 keeps the button's own key, -2 none.
    int padGives[PAD_BUTTONS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};
// Takes effect at the next poll (a replay's recorded keys are not moved again).
void platformSetComforts(const PlatformComforts& comforts);
const PlatformComforts& platformComforts();
// True while the fast pace runs (Tab held, or switched on).
bool platformTurboRunning();
// The keys of the latest poll as the keyboard gave them, before they were
// moved to other codes (a replay: as recorded).
void platformUnmovedKeys(uint8_t keys[256]);
// The scan code for a key name as scripts and settings write them ("Up",
// "Kp8", "F10", "#200"), -1 when unknown; and a code's name.
int platformKeyCode(const std::string& name);
std::string platformKeyName(int code);
// The code a button gives by default (the README's table), -1 for none.
int padButtonDefaultCode(PadButton button);
// The code a button gives now: the player's choice, else the default.
int padButtonCode(PadButton button);

// ----------------------------------------------- comforts: speech, colours

// Opens the system's speech service (speech-dispatcher on the desktop, the
// browser's speech synthesis in the page). False with the reason when there
// is none; the game then plays on silently. Headless: always opens (the
// trace is all it says).
bool platformSpeechOpen(std::string& error);
// Says a UTF-8 text, after what is being said or (`interrupt`) cutting it
// off. Trace "speak <text>" (after "speak stop" when it interrupts).
void platformSpeak(const std::string& utf8, bool interrupt);

// A filter the shown colours pass through: the game's surfaces and its
// palette stay as they are, only what the player sees changes.
enum class ColourFilter { OFF, PROTAN, DEUTAN, TRITAN, CONTRAST };
void platformSetColourFilter(ColourFilter filter);

// --------------------------------------------------------------- messages

// A modal message box with one OK button; both texts are UTF-8 (the game
// converts its cp949 texts where it calls this).
void platformMessageBox(const char* caption, const char* text);
// One line for the event trace (fades and other game-side events).
void platformTrace(const std::string& line);

// --------------------------------------------------------------- headless

// Headless only: the state dump a `state FILE` command asks for is taken by
// calling this hook (the shell installs it); it writes 4207 bytes.
using StateDumpHook = bool (*)(const std::string& path);
void platformSetStateDumpHook(StateDumpHook hook);
