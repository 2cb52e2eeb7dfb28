// webSpeech.cpp -- the speech comfort in the page: the browser's speech
// synthesis, and the same text in a live region that a screen reader reads.
#include <emscripten.h>

#include "platform/web/webBackend.h"

// clang-format off
EM_JS(int, webSpeechReady, (), {
    let region = document.getElementById('ravmel-speech');
    if (!region) {
        region = document.createElement('div');
        region.id = 'ravmel-speech';
        region.setAttribute('aria-live', 'assertive');
        region.setAttribute('role', 'status');
        // Read by screen readers, not shown.
        region.style.cssText = 'position:absolute;width:1px;height:1px;overflow:hidden;' +
                               'clip:rect(0 0 0 0);white-space:nowrap';
        document.body.appendChild(region);
    }
    return typeof speechSynthesis !== 'undefined' ? 1 : 0;
});

EM_JS(void, webSpeechSay, (const char* text, int interrupt), {
    const said = UTF8ToString(text);
    const region = document.getElementById('ravmel-speech');
    if (region) {
        if (interrupt) region.textContent = '';
        const line = document.createElement('p');
        line.textContent = said;
        region.appendChild(line);
        while (region.childNodes.length > 8) region.removeChild(region.firstChild);
    }
    if (typeof speechSynthesis === 'undefined') return;
    if (interrupt) speechSynthesis.cancel();
    const utterance = new SpeechSynthesisUtterance(said);
    utterance.lang = 'ko-KR';
    speechSynthesis.speak(utterance);
});
// clang-format on

bool webSpeechOpen(std::string& error)
{
    if (webSpeechReady()) return true;
    // The live region still carries every text to a screen reader.
    error = "this browser has no speech synthesis; the texts go to the screen reader only";
    return true;
}

void webSpeak(const std::string& utf8, bool interrupt)
{
    webSpeechSay(utf8.c_str(), interrupt ? 1 : 0);
}
