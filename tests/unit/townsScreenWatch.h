// townsScreenWatch.h -- a fake machine driven by key presses that notes which
// text the message window shows at every keyboard poll.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/text.h"
#include "display/display.h"
#include "fakeHost.h"
#include "input/input.h"
#include "scratchDir.h"

namespace townsTest {

constexpr int WINDOW_LEFT = 30, WINDOW_TOP = 342, WINDOW_RIGHT = 607, WINDOW_BOTTOM = 434;

inline std::vector<uint8_t> windowPixels(const uint8_t* surface)
{
    std::vector<uint8_t> pixels;
    for (int y = WINDOW_TOP; y < WINDOW_BOTTOM; ++y)
        pixels.insert(pixels.end(), surface + y * 640 + WINDOW_LEFT,
                      surface + y * 640 + WINDOW_RIGHT);
    return pixels;
}

// A say.txt whose entry for each id reads "m<id>", so the window tells which
// message is up.
inline std::string sayFile(const std::vector<std::string>& ids)
{
    std::string text;
    for (const std::string& id : ids)
        text += id + "\nm" + id + "\n.\n";
    return text;
}

// Notes, at every drawing on the visible screen, which known text the message
// window shows; `seen` lists each text once per appearance.
class ScreenWatch {
  public:
    // Call once the fake machine is installed.
    void attach()
    {
        current = this;
        host.visibleChanged = [](int first, int end) {
            FakeHost::visibleChanged(first, end);
            current->look();
        };
    }
    ~ScreenWatch() { current = nullptr; }
    // The window as it looks with `text` drawn at (x, 352) on a cleared window.
    void learn(const std::string& label, const std::string& text, int x = 31)
    {
        drawBox(BACK, WINDOW_LEFT, WINDOW_TOP, WINDOW_RIGHT, WINDOW_BOTTOM, 0);
        drawText(BACK, x, 352, text.c_str(), 15);
        known_.emplace_back(label, windowPixels(FakeHost::hidden));
    }
    void learnMessages(const std::vector<std::string>& ids)
    {
        learn("", "");
        for (const std::string& id : ids)
            learn(id, "m" + id);
    }
    void look()
    {
        std::vector<uint8_t> now = windowPixels(FakeHost::shown);
        label_ = "?";
        for (const auto& [name, pixels] : known_)
            if (pixels == now) label_ = name;
        if (label_ == "?" &&
            std::all_of(now.begin(), now.end(), [](uint8_t p) { return p == 0xEE; }))
            label_ = ""; // nothing drawn there yet
        if (label_ != last_ && !label_.empty()) seen.push_back(label_);
        last_ = label_;
    }
    bool windowEmpty() const { return label_.empty(); }
    std::vector<std::string> seen;

  private:
    static inline ScreenWatch* current = nullptr;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> known_;
    std::string label_, last_;
};

// Key presses for the fake machine: each key is down for one poll and up for
// the next. Once they are used up the machine asks to quit, so a wait the
// test did not foresee ends the run and is reported.
class KeyScript {
  public:
    // Call once the fake machine is installed.
    void attach()
    {
        FakeHost::onPoll = [this](int) {
            if (FakeHost::script.empty()) {
                ranOut = true;
                FakeHost::quit = true;
            }
        };
    }
    ~KeyScript() { FakeHost::onPoll = nullptr; }
    KeyScript& press(int key, int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            FakeHost::script.push_back({key});
            FakeHost::script.push_back({});
        }
        return *this;
    }
    bool ranOut = false;
};

inline void writeText(const ScratchDir& dir, const std::string& name, const std::string& text)
{
    dir.write(name, std::vector<uint8_t>(text.begin(), text.end()));
}

} // namespace townsTest
