// sdlEvents.cpp -- window events, the keyboard snapshot and the clock.
#include <SDL.h>

#include <algorithm>
#include <thread>

#include "platform/backend.h"
#include "platform/keyState.h"
#include "platform/sdl/sdlBackend.h"

namespace {

uint32_t lastPump = 0;
uint64_t lastPoll = 0;

void keyEvent(const SDL_KeyboardEvent& key)
{
    sdlKeyEvent(key.keysym.scancode, key.type == SDL_KEYDOWN, key.repeat != 0,
                (key.keysym.mod & KMOD_ALT) != 0);
}

void windowEvent(const SDL_WindowEvent& event)
{
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE: platformRequestQuit(); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: sdlReleaseAllKeys(); break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED: sdlWindowExposed(); break;
    default: break;
    }
}

// Pumps at most every few milliseconds: clock reads and key polls come in
// tight loops, and each pump asks the display server. Keys are latched
// meanwhile and window events can wait that long.
void pumpNowAndThen()
{
    constexpr uint32_t PUMP_EVERY_MS = 4;
    if (SDL_GetTicks() - lastPump < PUMP_EVERY_MS) return;
    sdlPumpEvents();
}

} // namespace

void sdlKeyEvent(int scancode, bool down, bool repeat, bool altHeld)
{
    if (sdlWindowKey(scancode, down, repeat)) return;
    int code = sdlKeyCode(scancode);
    if (code < 0) return;
    if (!down)
        keyStateUp(code);
    else if (keyStateDown(code, repeat, altHeld) == KEY_FULL_SCREEN)
        sdlToggleFullScreen();
}

// Key-up events of keys let go in another window never arrive.
void sdlReleaseAllKeys()
{
    keyStateReleaseAll();
    if (!platformComforts().turboToggle) sdlSetTurbo(false); // Tab's release never comes
}

void sdlForgetKeyTaps()
{
    sdlPumpEvents(); // a tap still queued was made during the wait as well
    keyStateForgetTaps();
    sdlForgetPadTaps();
}

bool sdlPumpEvents()
{
    lastPump = SDL_GetTicks(); // a key poll in the same millisecond need not pump again
    bool any = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        any = true;
        switch (event.type) {
        case SDL_QUIT: platformRequestQuit(); break;
        case SDL_WINDOWEVENT: windowEvent(event.window); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: keyEvent(event.key); break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET: sdlWindowExposed(); break;
        default: sdlControllerEvent(event); break;
        }
    }
    return any;
}

void sdlPollKeys(uint8_t keys[256])
{
    // A busy key-wait loop polls back to back: resting a moment between such
    // polls spares the processor and costs no key (presses are latched).
    uint64_t now = SDL_GetPerformanceCounter();
    uint64_t soon = SDL_GetPerformanceFrequency() / 1000; // a millisecond
    if (now - lastPoll < soon) std::this_thread::sleep_for(std::chrono::microseconds(500));
    lastPoll = SDL_GetPerformanceCounter();
    pumpNowAndThen();
    sdlRefreshIfDue();
    keyStateRead(keys);
    sdlPadKeys(keys);
}

uint32_t sdlTicks()
{
    pumpNowAndThen();
    sdlRefreshIfDue();
    return sdlNow();
}

void sdlIdleUntil(uint32_t deadline)
{
    // Window events wait no longer than this, a frame and a bit.
    constexpr uint32_t LONGEST_NAP_MS = 20;
    for (;;) {
        int32_t left = static_cast<int32_t>(deadline - sdlNow());
        if (left <= 0 || platformQuitRequested()) return;
        if (left == 1) {
            // The clock counts whole milliseconds: nap a quarter of one and
            // let the caller look again, rather than spin through it.
            std::this_thread::sleep_for(std::chrono::microseconds(250));
            return;
        }
        // Nap until the deadline's last millisecond or until a drawing is
        // due to be shown, whichever comes first.
        uint32_t nap = std::min(
            {sdlRealMs(static_cast<uint32_t>(left - 1)), LONGEST_NAP_MS, sdlMsUntilRefreshDue()});
        if (nap > 0) SDL_Delay(nap);
        // Each pump asks the display server: a nap of a millisecond or two
        // (the end of a wait) needs none of its own.
        pumpNowAndThen();
        sdlRefreshIfDue();
    }
}
