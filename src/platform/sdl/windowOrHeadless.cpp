// windowOrHeadless.cpp -- the choice of the windowed program: SDL, or the headless machine for
// --headless.
#include "platform/backend.h"

const Backend& chooseBackend(bool headless)
{
    return headless ? HEADLESS_BACKEND : SDL_BACKEND;
}
