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
// meanwhile and window events can wait that long. A rest between polls
// pumps only every other refresh: the poll after it pumps for the keys.
constexpr uint32_t PUMP_EVERY_MS = 4;
constexpr uint32_t RESTING_PUMP_EVERY_MS = 32;

void pumpNowAndThen(uint32_t every = PUMP_EVERY_MS)
{
    if (SDL_GetTicks() - lastPump < every) return;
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

namespace {

void handleEvent(const SDL_Event& event)
{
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

// Between the polls of a key wait nothing happens but what the window tells:
// rest until the display server has something for us, a drawing is due to
// be shown, or a refresh has passed (the field's pace: a signal, a replay's
// next poll), then pump once. The key that ends the rest is seen by the very
// poll that follows.
// A replay polls a key wait at the headless pace instead, once a
// millisecond: a wait recorded by a headless script lasts in the window about
// what it lasted there.
void restUntilAnEvent()
{
    constexpr uint32_t LONGEST_REST_MS = 16, REPLAY_REST_MS = 1;
    bool replaying = !platformOptions().replayFile.empty();
    uint32_t rest = std::min(sdlMsUntilRefreshDue(), replaying ? REPLAY_REST_MS : LONGEST_REST_MS);
    if (rest > 0 && !sdlRestOnDisplay(rest)) {
        // No connection of our own to wait on: SDL's wait pumps as it goes.
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, static_cast<int>(rest))) handleEvent(event);
    }
    sdlPumpEvents();
}

// The performance counter at which SDL's millisecond clock next turns over
// (both read the same monotonic clock). The clock's phase is learnt once,
// by watching it turn.
uint64_t nextMillisecondAt()
{
    static uint64_t turnCounter = 0, turnTicks = 0;
    if (!turnCounter) {
        uint64_t before = SDL_GetTicks64();
        for (;;) {
            uint64_t counter = SDL_GetPerformanceCounter();
            uint64_t ticks = SDL_GetTicks64();
            if (ticks != before) {
                // Read just after the turn: a wake at this phase is never early.
                turnCounter = counter;
                turnTicks = ticks;
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    }
    return turnCounter + (SDL_GetTicks64() + 1 - turnTicks) * SDL_GetPerformanceFrequency() / 1000;
}

// Sleeps through the deadline's last millisecond in one nap.
void restOutTheMillisecond()
{
    if (sdlTurbo()) {
        // The game's clock runs faster than SDL's: look again soon.
        std::this_thread::sleep_for(std::chrono::microseconds(250));
        return;
    }
    uint64_t at = nextMillisecondAt(), now = SDL_GetPerformanceCounter();
    uint64_t perUs = std::max<uint64_t>(SDL_GetPerformanceFrequency() / 1000000, 1);
    if (at > now) std::this_thread::sleep_for(std::chrono::microseconds((at - now) / perUs + 1));
}

} // namespace

bool sdlPumpEvents()
{
    lastPump = SDL_GetTicks(); // a key poll in the same millisecond need not pump again
    bool any = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        any = true;
        handleEvent(event);
    }
    return any;
}

void sdlPollKeys(uint8_t keys[256])
{
    // A key wait polls back to back; any other loop of the game polls with a
    // delay or a refresh between. Presses are latched, so a rest between a
    // wait's polls costs no key.
    uint64_t now = SDL_GetPerformanceCounter();
    uint64_t soon = SDL_GetPerformanceFrequency() / 1000; // a millisecond
    if (now - lastPoll < soon)
        restUntilAnEvent();
    else
        pumpNowAndThen();
    lastPoll = SDL_GetPerformanceCounter();
    sdlRefreshIfDue();
    keyStateRead(keys);
    sdlPadKeys(keys);
}

void sdlPumpWhileResting()
{
    pumpNowAndThen(RESTING_PUMP_EVERY_MS);
}

uint32_t sdlTicks()
{
    pumpNowAndThen(RESTING_PUMP_EVERY_MS); // a clock read wants no keys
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
            // The clock counts whole milliseconds: sleep to its next turn
            // and let the caller look again, rather than spin through it.
            restOutTheMillisecond();
            return;
        }
        // Nap until the deadline's last millisecond or until a drawing is
        // due to be shown, whichever comes first.
        uint32_t nap = std::min(
            {sdlRealMs(static_cast<uint32_t>(left - 1)), LONGEST_NAP_MS, sdlMsUntilRefreshDue()});
        if (nap > 0) SDL_Delay(nap);
        // Each pump asks the display server: a nap of a millisecond or two
        // (the end of a wait) needs none of its own.
        pumpNowAndThen(RESTING_PUMP_EVERY_MS);
        sdlRefreshIfDue();
    }
}
