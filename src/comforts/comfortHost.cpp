// comfortHost.cpp -- the comforts in front of the game's host calls: their keys, the still clock,
// their notes.
#include <cstring>

#include "comforts/comforts.h"
#include "comforts/comfortsInside.h"
#include "core/comfortSettings.h"
#include "core/gameState.h"
#include "core/hostCalls.h"
#include "core/text.h"
#include "display/display.h"
#include "input/input.h"

namespace {

constexpr int KEY_F9 = 67, KEY_F11 = 87;
constexpr uint32_t NOTE_MS = 1500;

bool started = false;
uint8_t lastPolled[256]; // the keys of the poll before, to see one go down
uint8_t held[256];       // keys the comforts took, kept from the game until let go
uint32_t pausedMs = 0;   // the time the page was open, which the game never saw
bool fieldReading = false;
enum class Asked { NOTHING, SAVE, LOAD } asked = Asked::NOTHING;
int lastMap = -1;

std::string noteText; // cp949
uint32_t noteUntil = 0;
bool markShown = false;

uint32_t gameTicks()
{
    return platformTicks() - pausedMs;
}

void gameIdleUntil(uint32_t deadline)
{
    platformIdleUntil(deadline + pausedMs);
}

bool wentDown(const uint8_t keys[256], int code)
{
    return keys[code] && !lastPolled[code];
}

// Every key down now stays away from the game until it is let go.
void holdBack(const uint8_t keys[256])
{
    for (int code = 0; code < 256; ++code)
        if (keys[code]) held[code] = 1;
}

bool anyDown(const uint8_t keys[256])
{
    for (int code = 0; code < 256; ++code)
        if (keys[code]) return true;
    return false;
}

// The page runs inside the game's poll and gives that poll back to the game
// only once every key of the page is let go, from a poll of its own: the
// game sees the keys that come after the page exactly as if it had never
// been opened (a recorded route with the page opened in it takes the same
// course).
void pageOpenedAt(uint8_t keys[256])
{
    uint32_t openedAt = platformTicks();
    runOptionsPage();
    do
        platformPollKeyboard(keys);
    while (anyDown(keys) && !keys[KEY_F10] && !platformQuitRequested());
    if (!keys[KEY_F10]) platformPollKeyboard(keys);
    pausedMs += platformTicks() - openedAt;
    std::memcpy(lastPolled, keys, 256);
}

void gamePollKeyboard(uint8_t keys[256])
{
    platformPollKeyboard(keys);
    takeSpeechKeys(keys);
    if (wentDown(keys, KEY_F9)) {
        pageOpenedAt(keys);
    } else {
        bool quick = comfortOn("quick_save") && wentDown(keys, KEY_F11);
        if (quick && fieldReading)
            asked = keys[KEY_LSHIFT] || keys[KEY_RSHIFT] ? Asked::LOAD : Asked::SAVE;
        std::memcpy(lastPolled, keys, 256);
        if (quick) holdBack(keys);
    }
    keys[KEY_F9] = 0; // the page's key, never the game's
    for (int code = 0; code < 256; ++code) {
        if (!held[code]) continue;
        if (keys[code])
            keys[code] = 0;
        else
            held[code] = 0;
    }
}

void drawThenPresent()
{
    drawComfortOverlay();
    platformPresent();
}

void drawThenPresentUnchanged(int refreshes)
{
    // A note or mark drawn now changes the frame: it is presented as new.
    if (!noteText.empty() || markShown || platformTurboRunning() || battleLineShown()) {
        drawComfortOverlay();
        platformPresent();
        if (refreshes > 1) platformPresentUnchanged(refreshes - 1);
        return;
    }
    platformPresentUnchanged(refreshes);
}

// The fast-forward mark belongs to the fast-forward comfort: with its
// settings as they always were, Tab held shows nothing, as it always did.
bool markWanted()
{
    return platformTurboRunning() &&
           (comfortValue("turbo") != "hold" || comfortValue("turbo_speed") != "4");
}

void drawBadge(int right, int top, const std::string& text)
{
    int width = static_cast<int>(text.size()) * 8;
    drawBox(BACK, right - width - 8, top, right, top + 20, 1);
    drawText(BACK, right - width - 4, top + 2, text.c_str(), 15);
}

} // namespace

void installComfortHost()
{
    if (started) return;
    started = true;
    std::memset(lastPolled, 0, sizeof lastPolled);
    std::memset(held, 0, sizeof held);
    pausedMs = 0;
    host.pollKeyboard = gamePollKeyboard;
    host.ticks = gameTicks;
    host.idleUntil = gameIdleUntil;
    host.present = drawThenPresent;
    host.presentUnchanged = drawThenPresentUnchanged;
}

void stopComforts()
{
    if (!started) return;
    started = false;
    HostCalls platform = platformHostCalls();
    host.pollKeyboard = platform.pollKeyboard;
    host.ticks = platform.ticks;
    host.idleUntil = platform.idleUntil;
    host.present = platform.present;
    host.presentUnchanged = platform.presentUnchanged;
    noteText.clear();
    asked = Asked::NOTHING;
    lastMap = -1;
    removeSlotDetails();
    forgetBattleLine();
}

void comfortsBeforeFieldRead()
{
    fieldReading = true;
    keepFieldPicture();
}

bool comfortsAfterFieldRead()
{
    fieldReading = false;
    Asked was = asked;
    asked = Asked::NOTHING;
    bool loaded = false;
    if (was == Asked::SAVE) quickSave();
    if (was == Asked::LOAD) loaded = quickLoad();
    autoSaveOnMapChange();
    sayPlaceIfNew();
    return loaded;
}

void showComfortNote(const std::string& utf8)
{
    noteText = toCp949(utf8);
    noteUntil = platformTicks() + NOTE_MS;
    noteDisplayChange();
}

void drawComfortOverlay()
{
    if (!display) return;
    drawBattleLine();
    if (!noteText.empty() && static_cast<int32_t>(platformTicks() - noteUntil) >= 0) {
        noteText.clear();
        noteDisplayChange(); // the frame without it is drawn anew
    }
    if (!noteText.empty()) drawBadge(SCREEN_WIDTH - 12, 12, noteText);
    bool mark = markWanted();
    if (mark)
        drawBadge(SCREEN_WIDTH - 12, noteText.empty() ? 12 : 40,
                  ">> x" + comfortValue("turbo_speed"));
    if (markShown && !mark) noteDisplayChange();
    markShown = mark;
}

// The map the party stands on, as last seen by the field (-1: none yet).
int& comfortsLastMap()
{
    return lastMap;
}
