// sdlController.cpp -- game controllers offered as keys: the d-pad and the
// left stick walk, the right stick walks the diagonals (Home, PgUp, End,
// PgDn), A is Enter, B is Esc, X and Start open the command menu (Space) that
// offers all eight field commands, Y talks (F1), the left shoulder searches
// (F2), the right shoulder opens the party menu (F8) and Back is Esc.
#include <SDL.h>

#include <cstring>

#include "platform/sdl/sdlBackend.h"

namespace {

constexpr int MAX_PADS = 4;
constexpr int STICK_ON = 16000; // of 32767: past this the stick walks
constexpr int STICK_OFF = 8000; // and below this it stops again

SDL_GameController* pads[MAX_PADS];
uint8_t padDown[256];
int rightX = 0, rightY = 0;
uint8_t padLatched[256];

void setKey(int code, bool down)
{
    if (code < 0) return;
    if (down && !padDown[code]) padLatched[code] = 1;
    padDown[code] = down;
}

void openPad(int index)
{
    if (!SDL_IsGameController(index)) return;
    for (SDL_GameController*& pad : pads)
        if (!pad) {
            pad = SDL_GameControllerOpen(index);
            return;
        }
}

void closePad(SDL_JoystickID id)
{
    for (SDL_GameController*& pad : pads)
        if (pad && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id) {
            SDL_GameControllerClose(pad);
            pad = nullptr;
        }
    std::memset(padDown, 0, sizeof padDown);
    rightX = rightY = 0;
}

} // namespace

int sdlButtonKeyCode(int button)
{
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return padButtonCode(PAD_UP);
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return padButtonCode(PAD_DOWN);
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return padButtonCode(PAD_LEFT);
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return padButtonCode(PAD_RIGHT);
    case SDL_CONTROLLER_BUTTON_A: return padButtonCode(PAD_A);
    case SDL_CONTROLLER_BUTTON_B: return padButtonCode(PAD_B);
    case SDL_CONTROLLER_BUTTON_X: return padButtonCode(PAD_X);
    case SDL_CONTROLLER_BUTTON_Y: return padButtonCode(PAD_Y);
    case SDL_CONTROLLER_BUTTON_START: return padButtonCode(PAD_START);
    case SDL_CONTROLLER_BUTTON_BACK: return padButtonCode(PAD_BACK);
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return padButtonCode(PAD_LEFT_SHOULDER);
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return padButtonCode(PAD_RIGHT_SHOULDER);
    default: return -1;
    }
}

void sdlPadButton(int button, bool down)
{
    setKey(sdlButtonKeyCode(button), down);
}

// The right stick held towards a corner walks that diagonal.
static void rightStick()
{
    bool left = rightX <= -STICK_ON, right = rightX >= STICK_ON;
    bool up = rightY <= -STICK_ON, down = rightY >= STICK_ON;
    setKey(199, up && left);    // Home
    setKey(201, up && right);   // PgUp
    setKey(207, down && left);  // End
    setKey(209, down && right); // PgDn
}

void sdlPadAxis(int axis, int value)
{
    if (axis == SDL_CONTROLLER_AXIS_RIGHTX || axis == SDL_CONTROLLER_AXIS_RIGHTY) {
        (axis == SDL_CONTROLLER_AXIS_RIGHTX ? rightX : rightY) = value;
        rightStick();
        return;
    }
    int less, more;
    if (axis == SDL_CONTROLLER_AXIS_LEFTX)
        less = 203, more = 205;
    else if (axis == SDL_CONTROLLER_AXIS_LEFTY)
        less = 200, more = 208;
    else
        return;
    // Some slack between on and off, so a stick resting near the edge does not flicker.
    if (value <= -STICK_ON || (padDown[less] && value < -STICK_OFF))
        setKey(less, true);
    else
        setKey(less, false);
    if (value >= STICK_ON || (padDown[more] && value > STICK_OFF))
        setKey(more, true);
    else
        setKey(more, false);
}

void sdlPadKeys(uint8_t keys[256])
{
    for (int code = 0; code < 256; ++code)
        if (padDown[code] || padLatched[code]) keys[code] = 0x80;
    std::memset(padLatched, 0, sizeof padLatched);
}

void sdlForgetPadTaps()
{
    std::memset(padLatched, 0, sizeof padLatched);
}

void sdlControllerEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: openPad(event.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: closePad(event.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        sdlPadButton(event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    case SDL_CONTROLLERAXISMOTION: sdlPadAxis(event.caxis.axis, event.caxis.value); break;
    default: break;
    }
}

void sdlOpenControllers()
{
    // No controller support is no loss: the keyboard still plays.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void sdlCloseControllers()
{
    for (SDL_GameController*& pad : pads) {
        if (pad) SDL_GameControllerClose(pad);
        pad = nullptr;
    }
    std::memset(padDown, 0, sizeof padDown);
    std::memset(padLatched, 0, sizeof padLatched);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}
