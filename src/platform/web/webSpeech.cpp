// webSpeech.cpp -- the speech comfort in the page: the page's ravmelSpeech
// says each text through the browser's speech synthesis and puts it into a
// live region that a screen reader reads (ravmel-page.js).
#include <emscripten.h>

#include "platform/web/webBackend.h"

bool webSpeechOpen(std::string& error)
{
    if (EM_ASM_INT({ return Module.ravmelSpeech.ready() ? 1 : 0; }) == 0)
        // The live region still carries every text to a screen reader.
        error = "this browser has no speech synthesis; the texts go to the screen reader only";
    return true;
}

void webSpeak(const std::string& utf8, bool interrupt)
{
    EM_ASM({ Module.ravmelSpeech.say(UTF8ToString($0), $1 != 0); }, utf8.c_str(),
           interrupt ? 1 : 0);
}
