// headlessOnly.cpp -- the choice of a program linked without a window: every run is headless.
#include "platform/backend.h"

const Backend& chooseBackend(bool)
{
    return HEADLESS_BACKEND;
}
