// fakeHost.h -- a machine for unit tests: own surfaces, a stepped clock, scripted keys.
//
// Install it with FakeHost::install() (or derive a fixture from FakeHostTest);
// every platform call of the shell, display and input then lands here.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/hostCalls.h"
#include "display/display.h"
#include "input/input.h"
#include "shell/shell.h"

struct FakeHost {
    static inline std::vector<uint8_t> visible, back;
    static inline uint8_t* shown = nullptr; // which buffer is visible now
    static inline uint8_t* hidden = nullptr;
    static inline std::array<uint8_t, 768> livePalette{};
    static inline std::vector<std::array<uint8_t, 768>> paletteSteps;
    static inline std::vector<std::string> traces;
    static inline int presents = 0;
    static inline int unchangedPresents = 0; // of `presents`, those made as unchanged
    static inline int standingWaits = 0;     // unchanged presents of several refreshes at once
    static inline int visibleChanges = 0;
    static inline int failure = 0;
    static inline uint32_t clock = 0;
    static inline int polls = 0;
    static inline bool quit = false;
    // Keys down at each coming poll; when it runs out, `held` is down.
    static inline std::deque<std::set<int>> script;
    static inline std::set<int> held;
    // Keys pressed and let go since the last poll, as a window latches them:
    // the next poll reports them unless forgetKeyTaps came first.
    static inline std::set<int> taps;
    static inline int tapsForgotten = 0;
    // Called at every poll with its number, before the keys are given.
    static inline std::function<void(int)> onPoll;

    static uint8_t* surface(PlatformSurface which)
    {
        return which == SURFACE_VISIBLE ? shown : hidden;
    }
    static void visibleChanged(int, int) { ++visibleChanges; }
    static void present()
    {
        std::swap(shown, hidden);
        ++presents;
    }
    static void presentUnchanged(int refreshes)
    {
        if (refreshes > 1) ++standingWaits;
        for (int i = 0; i < refreshes; ++i) {
            present();
            ++unchangedPresents;
        }
    }
    static void setPalette(const uint8_t rgb[768])
    {
        std::memcpy(livePalette.data(), rgb, 768);
        paletteSteps.push_back(livePalette);
    }
    static void getPalette(uint8_t rgb[768]) { std::memcpy(rgb, livePalette.data(), 768); }
    static int displayFailure() { return failure; }
    static uint32_t ticks() { return clock++; }
    static void idleUntil(uint32_t) {}
    static void pollKeyboard(uint8_t keys[256])
    {
        ++clock;
        if (onPoll) onPoll(polls);
        ++polls;
        std::memset(keys, 0, 256);
        const std::set<int>* down = &held;
        std::set<int> next;
        if (!script.empty()) {
            next = script.front();
            script.pop_front();
            down = &next;
        }
        for (int code : *down)
            keys[code] = 0x80;
        for (int code : taps)
            keys[code] = 0x80;
        taps.clear();
    }
    static void forgetKeyTaps()
    {
        taps.clear();
        ++tapsForgotten;
    }
    static bool quitRequested() { return quit; }
    static void requestQuit() { quit = true; }
    static void trace(const std::string& line) { traces.push_back(line); }

    static void install()
    {
        visible.assign(640 * 480, 0xEE);
        back.assign(640 * 480, 0xEE);
        shown = visible.data();
        hidden = back.data();
        livePalette.fill(0);
        paletteSteps.clear();
        traces.clear();
        presents = unchangedPresents = standingWaits = visibleChanges = failure = polls = 0;
        clock = 0;
        quit = false;
        script.clear();
        held.clear();
        taps.clear();
        tapsForgotten = 0;
        onPoll = nullptr;
        host = HostCalls{surface,     visibleChanged, present,        presentUnchanged,
                         setPalette,  getPalette,     displayFailure, ticks,
                         idleUntil,   pollKeyboard,   forgetKeyTaps,  quitRequested,
                         requestQuit, trace};
    }
    static void uninstall() { host = platformHostCalls(); }

    static uint8_t visiblePixel(int x, int y) { return shown[y * 640 + x]; }
    static uint8_t backPixel(int x, int y) { return hidden[y * 640 + x]; }
};

// A fixture with the fake machine, a ready display and a keyboard device.
class FakeHostTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        FakeHost::install();
        clearQuitForTests();
        display = new DisplayDevice();
        ASSERT_EQ(display->initFullScreen(640, 480, 8), 1);
        input = new InputDevice();
        input->createDevices(true, false, false);
        std::memset(previousKeys, 0, sizeof previousKeys);
        resetRandom();
    }
    void TearDown() override
    {
        shutdownGame();
        clearQuitForTests();
        FakeHost::uninstall();
    }
};
