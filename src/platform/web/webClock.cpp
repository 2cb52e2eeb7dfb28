// webClock.cpp -- the game clock, turbo, the fast clock of a replay, and
// giving the browser its turns.
//
// The game waits inside its own loops; ASYNCIFY unwinds the stack at every
// sleep here so the browser can run its events and paint, then rewinds it.
// Each sleep also closes a stretch of the game's work, which the page keeps
// for the frame-time figure: the unwinding and the rewinding count as work.
#include <emscripten.h>

#include <algorithm>

#include "platform/web/webBackend.h"

namespace {

// The fast pace the player chose: 2, 4 (the default) or 8 times.
int speed()
{
    int chosen = platformComforts().turboSpeed;
    return chosen == 2 || chosen == 8 ? chosen : 4;
}
// Longer than this without a turn and the page would stutter and its
// events wait: clock reads and polls hand control over.
constexpr double LONGEST_BUSY_MS = 12.0;

bool turbo = false;
// A fast replay runs on the headless build's virtual clock: every read and
// poll moves it 1 ms, a refresh moves it to the next 1/60 s boundary, and no
// wait takes real time. The run, its trace included, is the headless run's.
bool fast = false;
uint64_t fastClock = 0;
bool clockStarted = false;
double lastReal = 0; // real ms at the last clock read
double gameClock = 0;
unsigned skipped = 0;
double busySince = 0; // the game got control back at this real time
double busyAll = 0;   // the game's work in all, real ms
double busyAtLastFrame = 0;

double realMs()
{
    return emscripten_get_now();
}

} // namespace

// A zero wait goes through a message rather than a timer, which browsers
// hold back to 4 ms once timers nest. Gives the real time the browser
// handed control back, before the stack is rewound; the unwinding's time
// is added up by a microtask, which runs once the stack is unwound.
EM_ASYNC_JS(double, jsSleep, (double ms), {
    var entered = performance.now();
    queueMicrotask(function() {
        Module.ravmelUnwoundMs = (Module.ravmelUnwoundMs || 0) + performance.now() - entered;
    });
    return await new Promise(function(wake) {
        var woken = function()
        {
            wake(performance.now());
        };
        if (ms > 0) {
            setTimeout(woken, ms);
            return;
        }
        var channel = new MessageChannel();
        channel.port1.onmessage = woken;
        channel.port2.postMessage(0);
    });
});

// The unwinding's time since the last call.
EM_JS(double, jsTakeUnwoundMs, (), {
    var ms = Module.ravmelUnwoundMs || 0;
    Module.ravmelUnwoundMs = 0;
    return ms;
});

EM_JS(void, jsNoteWork, (double ms), {
    if (Module.ravmelNoteWork) Module.ravmelNoteWork(ms);
});

void webSleep(double ms)
{
    busyAll += realMs() - busySince;
    double woken = jsSleep(ms);
    busySince = std::min(woken, realMs()) - jsTakeUnwoundMs();
}

void webNoteFrameWork()
{
    double all = busyAll + (realMs() - busySince);
    jsNoteWork(all - busyAtLastFrame);
    busyAtLastFrame = all;
}

void webYieldIfBusy()
{
    if (realMs() - busySince > LONGEST_BUSY_MS) webSleep(0);
}

void webSetFast(bool on)
{
    fast = on;
    fastClock = 0;
}

bool webFast()
{
    return fast;
}

void webFastTick()
{
    ++fastClock;
}

void webFastRefresh()
{
    uint64_t frame = fastClock * 60 / 1000 + 1;
    fastClock = (frame * 1000 + 59) / 60;
}

void webSetTurbo(bool on)
{
    webNow(); // the time so far counts at the old pace
    turbo = on && !fast;
}

bool webTurbo()
{
    return turbo;
}

uint32_t webRealMs(uint32_t gameMs)
{
    return turbo ? (gameMs + speed() - 1) / speed() : gameMs;
}

bool webSkipRefresh()
{
    if (!turbo) return false;
    return ++skipped % speed() != 0;
}

uint32_t webNow()
{
    if (fast) return static_cast<uint32_t>(fastClock);
    double real = realMs();
    if (!clockStarted) {
        clockStarted = true;
        lastReal = real;
        gameClock = 0;
        busySince = real;
    }
    if (real > lastReal) gameClock += (real - lastReal) * (turbo ? speed() : 1);
    lastReal = real;
    return static_cast<uint32_t>(static_cast<uint64_t>(gameClock));
}

uint32_t webTicks()
{
    if (fast) webFastTick();
    webYieldIfBusy();
    webRefreshIfDue();
    return webNow();
}

void webIdleUntil(uint32_t deadline)
{
    if (fast) return; // the clock moves only as the game reads it
    for (;;) {
        int32_t left = static_cast<int32_t>(deadline - webNow());
        if (left <= 0 || platformQuitRequested()) return;
        // Until the deadline's last millisecond or until a drawing is due
        // to be shown, whichever comes first; the caller looks again then.
        double nap =
            std::min<double>(webRealMs(static_cast<uint32_t>(left)) - 0.5, webMsUntilRefreshDue());
        webSleep(std::max(0.0, nap));
        webRefreshIfDue();
        if (left <= 1) return;
    }
}
