// sdlBackend.h -- the real window, its refresh pacing, its keyboard and its sound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

union SDL_Event;
struct SDL_Window;

#include "platform/backend.h"

// Opens the window; on failure sets `failure` to 1..4 (see platformDisplayFailure).
bool sdlInit(const PlatformOptions& options, std::string& error, int& failure);
void sdlShutdown();
bool sdlPumpEvents();
// Pumps when no pump came for every other refresh: refreshes in a row (a
// fade) still see a closed window within a few of them.
void sdlPumpWhileResting();
// Waits for the next vertical refresh and shows the visible surface.
void sdlRefresh();
// `count` refreshes over a standing image, waited for in one nap.
void sdlRefreshStanding(int count);
// Rows [firstRow, endRow) of the visible surface may have changed.
void sdlVisibleChanged(int firstRow, int endRow);
// The window must be painted again although the image did not change.
void sdlWindowExposed();
// Rests up to `ms` or until the display server sends something (an event
// not yet pumped); false, at once, where the window's connection cannot be
// waited on (not on X).
bool sdlRestOnDisplay(uint32_t ms);
// The game thread's time (microseconds) in the last refresh that showed a
// changed image straight into the window's pixels: finding the changed rows,
// converting them, the window's update, and the whole. For the benchmarks.
struct SdlShowTimes {
    double compare = 0, convert = 0, update = 0, whole = 0;
};
SdlShowTimes sdlLastShowTimes();
// The game's window (null before sdlInit), for a benchmark's yardstick in it.
SDL_Window* sdlGameWindow();
// Shows the visible surface if it changed and a refresh is due.
void sdlRefreshIfDue();
// Milliseconds until a drawing onto the visible surface is due to be shown
// (UINT32_MAX when nothing waits to be shown).
uint32_t sdlMsUntilRefreshDue();
uint32_t sdlTicks();
uint32_t sdlNow();
void sdlIdleUntil(uint32_t deadline);
void sdlPollKeys(uint8_t keys[256]);
// One key event from the window (an SDL scancode). Alt+Enter toggles full
// screen and neither that press nor its release reaches the game, nor does
// its Alt: an Alt reaches the game only once another key comes with it, or
// as a press of its own when it is let go alone.
void sdlKeyEvent(int scancode, bool down, bool repeat, bool altHeld);
void sdlReleaseAllKeys();
// Presses let go since the last poll (keys and controller) are not reported.
void sdlForgetKeyTaps();
void sdlForgetPadTaps();
void sdlMessageBox(const std::string& captionUtf8, const std::string& textUtf8);
// The desktop's speech service (sdlSpeech.cpp).
bool sdlSpeechOpen(std::string& error);
void sdlSpeak(const std::string& utf8, bool interrupt);
void sdlToggleFullScreen();
// Game controllers, offered as keys (d-pad and left stick = arrows, right
// stick = the diagonals Home/PgUp/End/PgDn, A Enter, B Esc, X and Start
// Space, Y F1, left shoulder F2, right shoulder F8, Back Esc).
void sdlOpenControllers();
void sdlCloseControllers();
int sdlButtonKeyCode(int button); // -1 for a button with no key
void sdlPadButton(int button, bool down);
void sdlPadAxis(int axis, int value);
// Adds the controller's keys to a poll's snapshot.
void sdlPadKeys(uint8_t keys[256]);
void sdlControllerEvent(const SDL_Event& event);
// The window's own keys, never seen by the game: F12 takes a screenshot,
// Tab held turns the turbo on. True when the key was one of them.
bool sdlWindowKey(int scancode, bool down, bool repeat);
// While on, the clock runs four times faster and three of four refresh
// waits are skipped, so every wait and fade takes a quarter of its time.
void sdlSetTurbo(bool on);
bool sdlTurbo();
// Real milliseconds in which the game clock moves `gameMs` at its present pace (rounded up).
uint32_t sdlRealMs(uint32_t gameMs);
// True for a refresh the turbo skips (neither waited for nor shown).
bool sdlSkipRefresh();
// Writes the visible screen as a PNG into the screenshot directory; its path, or "".
std::string sdlTakeScreenshot();
// The window's icon, 32-bit RGBA (generated from tools/make_icon.py).
extern const int ICON_SIZE;
extern const uint8_t ICON_RGBA[];
// PC set-1 code for an SDL scancode (extended keys at 128 + code), -1 for none.
int sdlKeyCode(int scancode);

// SDL2_mixer: effect slots on mixer channels, MIDI through FluidSynth.
bool sdlAudioOpen(std::string& error);
void sdlAllocatePcmSlots(int count);
bool sdlLoadPcm(int slot, const PcmFormat& format, const uint8_t* data, size_t size,
                std::string& error);
bool sdlPlayPcm(int slot);
void sdlStopAllPcm();
void sdlReleaseAudio();
bool sdlMusicOpen(std::string& error);
bool sdlPlayMidi(const uint8_t* data, size_t size, int plays, std::string& error);
void sdlStopMidi();
void sdlSetVolumes(int musicPercent, int effectPercent);
// Tests only: how many times in a row the synthesizer was asked to play the
// piece now playing (0 when none plays).
int sdlMusicPlays();
// The samples in the device's format (SDL's conversion), exactly as long as
// the converted sound; false for an effect too long to keep.
bool sdlConvertEffect(const PcmFormat& format, const uint8_t* data, size_t size, int deviceRate,
                      uint16_t deviceFormat, int deviceChannels, std::vector<uint8_t>& out,
                      std::string& error);
// The memory the effect slots hold, for the tests of the conversion.
size_t sdlPcmBytesKept();
// Waits until the sound device has been opened (it opens in the background).
void sdlAudioSettle();
// The SoundFont the music would use, by the search order; "" when none exists.
std::string sdlFindSoundFont();
