// quit.cpp -- the quit flag every loop watches, and the release it runs first.
#include "core/quit.h"

#include "core/hostCalls.h"

namespace {

bool quitting = false;
void (*releaseDevices)() = nullptr;

} // namespace

void setQuitRelease(void (*release)())
{
    releaseDevices = release;
}

void quitGame()
{
    if (releaseDevices) releaseDevices();
    markGameQuitting();
}

void markGameQuitting()
{
    quitting = true;
    host.requestQuit();
}

bool gameQuitting()
{
    return quitting || host.quitRequested();
}

void clearQuitForTests()
{
    quitting = false;
}
