// sdlSpeechWindows.cpp -- the speech comfort on Windows: the system's own
// speech interface (SAPI), whose voice and rate are the player's settings.
// On the desktops of Linux, sdlSpeech.cpp speaks through speech-dispatcher.
#ifdef _WIN32

#include <windows.h>

#include <sapi.h>

#include <string>

#include "platform/sdl/sdlBackend.h"

namespace {

ISpVoice* voice = nullptr;

std::wstring wide(const std::string& utf8)
{
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
    if (n <= 0) return L"";
    std::wstring out(size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, out.data(), n);
    out.resize(size_t(n - 1));
    return out;
}

} // namespace

bool sdlSpeechOpen(std::string& error)
{
    if (voice) return true;
    // The game's thread may already be in COM (SDL's audio); either way is fine.
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    HRESULT result = CoCreateInstance(CLSID_SpVoice, nullptr, CLSCTX_ALL, IID_ISpVoice,
                                      reinterpret_cast<void**>(&voice));
    if (FAILED(result) || !voice) {
        voice = nullptr;
        error = "the system's speech (SAPI) is not available";
        return false;
    }
    return true;
}

void sdlSpeak(const std::string& utf8, bool interrupt)
{
    if (!voice) return;
    DWORD flags = SPF_ASYNC | SPF_IS_NOT_XML | (interrupt ? SPF_PURGEBEFORESPEAK : 0);
    voice->Speak(wide(utf8).c_str(), flags, nullptr);
}

#endif
