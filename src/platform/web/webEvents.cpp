// webEvents.cpp -- the page's keys, by physical position, and the keyboard snapshot.
//
// Keys are kept from key events, so a key that goes down and up between two
// polls is still seen by the next one. The page's own keys never reach the
// game: Tab held runs the turbo, F12 downloads a screenshot, Alt+Enter turns
// full screen on and off.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstring>

#include "platform/web/webBackend.h"

namespace {

uint8_t keyDown[256];
uint8_t keyLatched[256];   // went down since the last poll
uint8_t keySwallowed[256]; // its press was taken by the page (Alt+Enter)
// An Alt that went down and is held back until it is known whether it starts
// a page shortcut (Alt+Enter): then the game never sees it.
uint8_t altPending[256];
double lastPoll = -1e9;

bool isAlt(int code)
{
    return code == 56 || code == 184; // left and right Alt
}

// The held-back Alt keys join the game's keys: pressed on their own.
void releasePendingAlts()
{
    for (int code : {56, 184}) {
        if (!altPending[code]) continue;
        altPending[code] = 0;
        keyDown[code] = 1;
        keyLatched[code] = 1;
    }
}

// Full screen needs the key's own event to be allowed by the browser.
EM_JS(void, jsToggleFullScreen, (), {
    if (Module.ravmelToggleFullScreen) Module.ravmelToggleFullScreen();
});

// While the page shows a dialog of its own, keys are the dialog's.
EM_JS(int, jsPageTakesKeys, (),
      { return Module.ravmelPageTakesKeys && Module.ravmelPageTakesKeys() ? 1 : 0; });

bool pageKey(const char* code, bool down, bool repeat)
{
    if (std::strcmp(code, "Tab") == 0) {
        webSetTurbo(down);
        return true;
    }
    if (std::strcmp(code, "F12") != 0) return false;
    if (down && !repeat) webTakeScreenshot();
    return true;
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* event, void*)
{
    if (jsPageTakesKeys()) return EM_FALSE;
    bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    if (pageKey(event->code, down, event->repeat)) return EM_TRUE;
    int code = webKeyCode(event->code);
    if (code < 0) return EM_FALSE;
    // Ctrl or Cmd with a key is the browser's (reload, close, copy), as it
    // would be the desktop's.
    bool browserShortcut = (event->ctrlKey || event->metaKey) && code != 29 && code != 157 &&
                           code != 219 && code != 220;
    if (!down) {
        // An Alt let go before any other key was a press of its own.
        if (altPending[code]) keyLatched[code] = 1;
        altPending[code] = 0;
        keyDown[code] = 0;
        keySwallowed[code] = 0;
        return !browserShortcut;
    }
    if (event->repeat || keySwallowed[code] || altPending[code]) return EM_TRUE;
    if (isAlt(code) && !keyDown[code]) {
        altPending[code] = 1;
        return EM_TRUE;
    }
    bool altPressed = event->altKey || altPending[56] || altPending[184];
    if ((code == 28 || code == 156) && altPressed) {
        keySwallowed[code] = 1;
        for (int alt : {56, 184}) {
            if (altPending[alt]) keySwallowed[alt] = 1;
            altPending[alt] = 0;
        }
        jsToggleFullScreen();
        return EM_TRUE;
    }
    releasePendingAlts();
    keyDown[code] = 1;
    keyLatched[code] = 1;
    return !browserShortcut;
}

// Key-up events of keys let go while another window had the focus never arrive.
EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void*)
{
    webReleaseAllKeys();
    return EM_FALSE;
}

} // namespace

void webOpenKeys()
{
    std::memset(keyDown, 0, sizeof keyDown);
    std::memset(keyLatched, 0, sizeof keyLatched);
    std::memset(keySwallowed, 0, sizeof keySwallowed);
    std::memset(altPending, 0, sizeof altPending);
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(window, nullptr, EM_TRUE, onKey);
    emscripten_set_keyup_callback(window, nullptr, EM_TRUE, onKey);
    emscripten_set_blur_callback(window, nullptr, EM_TRUE, onBlur);
}

void webCloseKeys()
{
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(window, nullptr, EM_TRUE, nullptr);
    emscripten_set_keyup_callback(window, nullptr, EM_TRUE, nullptr);
    emscripten_set_blur_callback(window, nullptr, EM_TRUE, nullptr);
}

void webReleaseAllKeys()
{
    std::memset(keyDown, 0, sizeof keyDown);
    std::memset(altPending, 0, sizeof altPending);
    webSetTurbo(false);
}

void webForgetKeyTaps()
{
    std::memset(keyLatched, 0, sizeof keyLatched);
    webForgetPadTaps();
}

void webPollKeys(uint8_t keys[256])
{
    // A key-wait loop polls back to back: the browser gets its turn between
    // such polls, or no key would ever arrive. Presses are latched meanwhile.
    double now = emscripten_get_now();
    if (now - lastPoll < 1.0)
        webSleep(0.5);
    else
        webYieldIfBusy();
    lastPoll = emscripten_get_now();
    webRefreshIfDue();
    for (int code = 0; code < 256; ++code)
        keys[code] = keyDown[code] || keyLatched[code] ? 0x80 : 0;
    std::memset(keyLatched, 0, sizeof keyLatched);
    webPadKeys(keys);
}
