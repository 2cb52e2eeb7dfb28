// speech.cpp -- the spoken texts of the speech comfort, traced for every backend.
#include "platform/backend.h"

namespace {
const Backend* speaking = nullptr; // the table whose speech opened
} // namespace

bool platformSpeechOpen(std::string& error)
{
    const Backend& backend = platformBackend();
    speaking = nullptr;
    // A scripted run says nothing aloud: the trace is all it keeps.
    if (backend.scripted) return true;
    if (!backend.speechOpen || !backend.speak) {
        error = "this build of the game has no speech";
        return false;
    }
    if (!backend.speechOpen(error)) return false;
    speaking = &backend;
    return true;
}

void platformSpeak(const std::string& utf8, bool interrupt)
{
    if (interrupt) platformWriteTrace("speak stop");
    platformWriteTrace("speak " + utf8);
    if (speaking) speaking->speak(utf8, interrupt);
}
