// webOnly.cpp -- the choice of the program built for the browser: every run is the page's.
#include "platform/backend.h"

const Backend& chooseBackend(bool)
{
    return WEB_BACKEND;
}
