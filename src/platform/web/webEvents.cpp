// webEvents.cpp -- the page's keys, by physical position, its touch
// controls' keys, and the keyboard snapshot.
//
// The page's own keys never reach the game: Tab held runs the turbo, F12
// downloads a screenshot, Alt+Enter turns full screen on and off.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstring>

#include "platform/keyState.h"
#include "platform/web/webBackend.h"

namespace {

double lastPoll = -1e9;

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
        // Held, or (as the player may choose) pressed once to switch.
        if (!platformComforts().turboToggle)
            webSetTurbo(down);
        else if (down && !repeat)
            webSetTurbo(!webTurbo());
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
        keyStateUp(code);
        return !browserShortcut;
    }
    KeyDownResult result = keyStateDown(code, event->repeat, event->altKey);
    if (result == KEY_FULL_SCREEN) jsToggleFullScreen();
    return result == KEY_FOR_GAME ? !browserShortcut : EM_TRUE;
}

// Key-up events of keys let go while another window had the focus never arrive.
EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void*)
{
    webReleaseAllKeys();
    return EM_FALSE;
}

} // namespace

// The page's touch controls (page/ravmel-page.js): a button held is a key
// held, with the game's own repeat, as a key on the keyboard.
extern "C" EMSCRIPTEN_KEEPALIVE void ravmelTouchKey(int code, int down)
{
    if (code <= 0 || code > 255) return;
    if (down)
        keyStateDown(code, false, false);
    else
        keyStateUp(code);
}

void webOpenKeys()
{
    keyStateReset();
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
    keyStateReleaseAll();
    if (!platformComforts().turboToggle) webSetTurbo(false); // Tab's release never comes
}

void webForgetKeyTaps()
{
    keyStateForgetTaps();
    webForgetPadTaps();
}

void webPollKeys(uint8_t keys[256])
{
    // A key-wait loop polls back to back: the browser gets its turn between
    // such polls, or no key would ever arrive. Presses are latched meanwhile.
    double now = emscripten_get_now();
    if (webFast()) webFastTick(); // as a headless poll does; turns come from the busy limit
    if (now - lastPoll < 1.0 && !webFast())
        webSleep(0.5);
    else
        webYieldIfBusy();
    lastPoll = emscripten_get_now();
    webRefreshIfDue();
    keyStateRead(keys);
    webPadKeys(keys);
}
