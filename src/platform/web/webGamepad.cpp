// webGamepad.cpp -- game pads through the browser's Gamepad API, offered as
// the same keys as in the window (see webBackend.h).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstring>

#include "platform/web/webBackend.h"

namespace {

constexpr double STICK_ON = 16000.0 / 32767; // past this the stick walks
constexpr double STICK_OFF = 8000.0 / 32767; // and below this it stops again
constexpr double SAMPLE_EVERY_MS = 4;        // polls come faster than pads change

// Buttons of the Gamepad API's standard mapping.
enum WebPadButton {
    WEB_PAD_A = 0,
    WEB_PAD_B = 1,
    WEB_PAD_X = 2,
    WEB_PAD_Y = 3,
    WEB_PAD_LEFT_SHOULDER = 4,
    WEB_PAD_RIGHT_SHOULDER = 5,
    WEB_PAD_BACK = 8,
    WEB_PAD_START = 9,
    WEB_PAD_UP = 12,
    WEB_PAD_DOWN = 13,
    WEB_PAD_LEFT = 14,
    WEB_PAD_RIGHT = 15,
};

uint8_t padDown[256];
uint8_t padLatched[256];
double lastSample = -1e9;
bool supported = true;

void setKey(uint8_t now[256], int code, bool down)
{
    if (code >= 0 && down) now[code] = 1;
}

// Some slack between on and off, so a stick resting near the edge does not flicker.
bool stickHeld(double value, bool wasDown)
{
    return value >= STICK_ON || (wasDown && value > STICK_OFF);
}

void readPad(const EmscriptenGamepadEvent& pad, uint8_t now[256])
{
    for (int b = 0; b < pad.numButtons && b < 64; ++b)
        setKey(now, webPadButtonKeyCode(b), pad.digitalButton[b]);
    if (pad.numAxes < 2) return;
    double x = pad.axis[0], y = pad.axis[1];
    setKey(now, 203, stickHeld(-x, padDown[203]));
    setKey(now, 205, stickHeld(x, padDown[205]));
    setKey(now, 200, stickHeld(-y, padDown[200]));
    setKey(now, 208, stickHeld(y, padDown[208]));
    if (pad.numAxes < 4) return;
    // The right stick held towards a corner walks that diagonal.
    bool left = pad.axis[2] <= -STICK_ON, right = pad.axis[2] >= STICK_ON;
    bool up = pad.axis[3] <= -STICK_ON, down = pad.axis[3] >= STICK_ON;
    setKey(now, 199, up && left);    // Home
    setKey(now, 201, up && right);   // PgUp
    setKey(now, 207, down && left);  // End
    setKey(now, 209, down && right); // PgDn
}

void samplePads()
{
    if (!supported) return;
    double time = emscripten_get_now();
    if (time - lastSample < SAMPLE_EVERY_MS) return;
    lastSample = time;
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) {
        supported = false; // no Gamepad API in this browser
        return;
    }
    uint8_t now[256] = {};
    int count = emscripten_get_num_gamepads();
    for (int i = 0; i < count; ++i) {
        EmscriptenGamepadEvent pad;
        if (emscripten_get_gamepad_status(i, &pad) != EMSCRIPTEN_RESULT_SUCCESS || !pad.connected)
            continue;
        if (std::strcmp(pad.mapping, "standard") != 0) continue; // buttons unknown
        readPad(pad, now);
    }
    for (int code = 0; code < 256; ++code) {
        if (now[code] && !padDown[code]) padLatched[code] = 1;
        padDown[code] = now[code];
    }
}

} // namespace

int webPadButtonKeyCode(int button)
{
    switch (button) {
    case WEB_PAD_UP: return padButtonCode(PAD_UP);
    case WEB_PAD_DOWN: return padButtonCode(PAD_DOWN);
    case WEB_PAD_LEFT: return padButtonCode(PAD_LEFT);
    case WEB_PAD_RIGHT: return padButtonCode(PAD_RIGHT);
    case WEB_PAD_A: return padButtonCode(PAD_A);
    case WEB_PAD_B: return padButtonCode(PAD_B);
    case WEB_PAD_X: return padButtonCode(PAD_X);
    case WEB_PAD_Y: return padButtonCode(PAD_Y);
    case WEB_PAD_START: return padButtonCode(PAD_START);
    case WEB_PAD_BACK: return padButtonCode(PAD_BACK);
    case WEB_PAD_LEFT_SHOULDER: return padButtonCode(PAD_LEFT_SHOULDER);
    case WEB_PAD_RIGHT_SHOULDER: return padButtonCode(PAD_RIGHT_SHOULDER);
    default: return -1;
    }
}

void webPadKeys(uint8_t keys[256])
{
    samplePads();
    for (int code = 0; code < 256; ++code)
        if (padDown[code] || padLatched[code]) keys[code] = 0x80;
    std::memset(padLatched, 0, sizeof padLatched);
}

void webForgetPadTaps()
{
    std::memset(padLatched, 0, sizeof padLatched);
}

void webClosePads()
{
    std::memset(padDown, 0, sizeof padDown);
    std::memset(padLatched, 0, sizeof padLatched);
}
