// comforts.h -- the comforts beyond the rules, standing in front of the game's key polls.
//
// They sit above the game, beside the shell: they look at the keys before
// the game does (F9 opens the options page, F11 the quick save), keep the
// game's clock still while their page is open, draw their notes over the
// frames the game presents, and change the game only as a player could
// (saves and loads, at a pass of the field). With every comfort off only
// the page key is looked at; a replay of a recording made before there were
// comforts sees none of it (comfortsOffered).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Puts the comforts in front of the host calls and hands the window its keys
// and pace. `settingsFile` is where the page writes its changes ("" writes
// none: headless without --settings, a replay).
void startComforts(const std::string& settingsFile);
// Takes the comforts back out (tests, the end of a run).
void stopComforts();

// The field's key read (gameTick): before it, the comforts' keys may ask for
// what only the field allows; after it, that is done. True after it when a
// quick load replaced the game, so the key read must not be dispatched.
void comfortsBeforeFieldRead();
bool comfortsAfterFieldRead();

// A short note drawn over the next frames for a second and a half ("빠른 저장").
void showComfortNote(const std::string& utf8);
// Draws what the comforts show over a frame about to be presented.
void drawComfortOverlay();

// The options page, open until Esc; nothing of the game moves meanwhile.
void runOptionsPage();
// The page's rows as it would draw them ("label: value"), for tests.
std::vector<std::string> optionsPageLines();

// Quick save: the whole state in "save.quick" beside the slots. A replay
// keeps it in memory, starting from what its recording carries.
bool quickSave();
bool quickLoad();
// The quick save a recording starts from (empty: none), and where replay keeps it.
void setReplayQuickState(const std::vector<uint8_t>& state, bool replaying);
std::vector<uint8_t> quickStateForRecording();
// The map the party stands on changed: save to "save.auto" when asked to.
void autoSaveOnMapChange();

// The keys of the speech comfort, which the game never reads.
constexpr int WHERE_AM_I_KEY = 38; // L
constexpr int REPEAT_KEY = 14;     // Backspace

// Speech as the comforts in force ask ("speech = on"): opens the system's
// speech service (on failure one line on the terminal, and the game plays
// on silently), or closes it. After the platform is up.
void startSpeechIfOn();
// The colour filter as the comforts in force ask ("colour_filter").
void applyColourFilter();

// A map's name (cp949): the place its entrance line names ("바깥성"), else
// "들판 N" for a region of the field, "장소 N" for another place.
std::string placeName(int map);
// The "where am I" lines (cp949): the map, the place and facing, what
// stands in front, the nearest way out and the nearest person.
std::vector<std::string> whereAmILines();
