// sdlSpeech.cpp -- the desktop's speech service for the speech comfort:
// speech-dispatcher, which the screen readers of the desktop use too, so
// the player's own voice, rate and output settings apply.
//
// The client library is loaded by name when speech is first asked for: a
// game without speech loads nothing of it, and a machine without it plays
// on silently.
#ifndef _WIN32

#include <dlfcn.h>
#include <libspeechd.h>

#include <cstdlib>

#include "platform/sdl/sdlBackend.h"

namespace {

struct SpeechCalls {
    decltype(&::spd_open2) open2 = nullptr;
    decltype(&::spd_say) say = nullptr;
    decltype(&::spd_cancel) cancel = nullptr;
    decltype(&::spd_set_language) setLanguage = nullptr;
} calls;

SPDConnection* connection = nullptr;

bool loadCalls(std::string& error)
{
    void* library = dlopen("libspeechd.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        error = "speech-dispatcher's library (libspeechd.so.2) is not installed";
        return false;
    }
    calls.open2 = reinterpret_cast<decltype(calls.open2)>(dlsym(library, "spd_open2"));
    calls.say = reinterpret_cast<decltype(calls.say)>(dlsym(library, "spd_say"));
    calls.cancel = reinterpret_cast<decltype(calls.cancel)>(dlsym(library, "spd_cancel"));
    calls.setLanguage =
        reinterpret_cast<decltype(calls.setLanguage)>(dlsym(library, "spd_set_language"));
    if (calls.open2 && calls.say && calls.cancel && calls.setLanguage) return true;
    error = "speech-dispatcher's library lacks the calls the game needs";
    return false;
}

} // namespace

bool sdlSpeechOpen(std::string& error)
{
    if (connection) return true;
    if (!calls.open2 && !loadCalls(error)) return false;
    char* why = nullptr;
    connection = calls.open2("ravmel", "main", nullptr, SPD_MODE_THREADED, nullptr, 1, &why);
    if (!connection) {
        error =
            std::string("speech-dispatcher did not answer") + (why ? ": " : "") + (why ? why : "");
        std::free(why);
        return false;
    }
    // The texts are Korean; voice, rate and volume stay the player's own.
    calls.setLanguage(connection, "ko");
    return true;
}

void sdlSpeak(const std::string& utf8, bool interrupt)
{
    if (!connection) return;
    if (interrupt) calls.cancel(connection);
    calls.say(connection, SPD_TEXT, utf8.c_str());
}

#endif
