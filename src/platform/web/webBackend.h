// webBackend.h -- the browser: a canvas, the page's keys and pads, Web Audio,
// saves in IndexedDB. The page's own script (page/ravmel-page.js) does what
// only a page can: layout, full screen, the synthesizer, the save buttons.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend.h"

// Sets up the canvas and the key and focus handlers; on failure sets
// `failure` to 1..4 (see platformDisplayFailure).
bool webInit(const PlatformOptions& options, std::string& error, int& failure);
void webShutdown();

// ---- giving the browser its turn
// Hands control to the browser for about `ms` milliseconds (0: one turn, at
// once) and comes back with its events handled.
void webSleep(double ms);
// Hands control over when the game has kept the browser from its events and
// its painting for longer than a frame; clock reads and polls call it.
void webYieldIfBusy();
// Hands the page the game's work since the last refresh (real ms, sleeps
// left out), for the frame-time figure.
void webNoteFrameWork();

// ---- picture
// Waits for the next 60 Hz boundary and shows the visible surface.
void webRefresh();
// Rows [firstRow, endRow) of the visible surface may have changed.
void webVisibleChanged(int firstRow, int endRow);
// Shows the visible surface if a drawing onto it waits and a refresh is due.
void webRefreshIfDue();
// Milliseconds until such a drawing is due (UINT32_MAX when none waits).
uint32_t webMsUntilRefreshDue();
// The page's layout changed: paint the whole image again.
void webCanvasExposed();
// Downloads the visible screen, in the live palette, as a PNG.
void webTakeScreenshot();

// ---- clock, keys, game controllers
// The PC set-1 code (extended keys at 128 + code) of a KeyboardEvent.code
// such as "KeyA" or "ArrowUp"; -1 for a key the game has no code for.
int webKeyCode(const char* domCode);
uint32_t webTicks();
uint32_t webNow();
void webIdleUntil(uint32_t deadline);
void webPollKeys(uint8_t keys[256]);
// The fast clock of a replay (the page's ?fast): the headless build's
// virtual clock, moved by the game's reads, polls (webFastTick) and refreshes
// (webFastRefresh, to the next 1/60 s boundary); the browser still gets its
// turns. Turbo does nothing then.
void webSetFast(bool on);
bool webFast();
void webFastTick();
void webFastRefresh();
// Tab held: the clock runs four times faster and three of four refreshes are
// skipped, as in the window.
void webSetTurbo(bool on);
bool webTurbo();
uint32_t webRealMs(uint32_t gameMs);
bool webSkipRefresh();
void webOpenKeys();
void webCloseKeys();
void webReleaseAllKeys();
// Drops the keys and pad buttons pressed and let go since the last poll.
void webForgetKeyTaps();
void webForgetPadTaps();
// Standard-mapping game pads offered as keys, as in the window: d-pad and
// left stick walk, right stick the diagonals, A Enter, B and Back Esc, X and
// Start Space, Y F1, left shoulder F2, right shoulder F8.
int webPadButtonKeyCode(int button); // -1 for a button with no key
void webPadKeys(uint8_t keys[256]);
void webClosePads();

// ---- sound: effects as Web Audio buffers, music through the page's synthesizer
bool webAudioOpen(std::string& error);
void webAllocatePcmSlots(int count);
bool webLoadPcm(int slot, const PcmFormat& format, const uint8_t* data, size_t size,
                std::string& error);
bool webPlayPcm(int slot);
void webStopAllPcm();
void webReleaseAudio();
bool webMusicOpen(std::string& error);
bool webPlayMidi(const uint8_t* data, size_t size, int plays, std::string& error);
void webStopMidi();
void webSetVolumes(int musicPercent, int effectPercent);
// Whole frames of little-endian PCM as interleaved samples -1..1 (8-bit
// unsigned, 16- and 32-bit signed), as Web Audio takes them.
std::vector<float> pcmToFloat(const PcmFormat& format, const uint8_t* data, size_t size);

// ---- messages and files
void webMessageBox(const std::string& captionUtf8, const std::string& textUtf8);
// A file the game writes changed: the page copies the home directory,
// where saves and settings live, into IndexedDB now.
void webFilesChanged();

// The browser's speech synthesis and the page's live region (webSpeech.cpp).
bool webSpeechOpen(std::string& error);
void webSpeak(const std::string& utf8, bool interrupt);
