// speech.h -- the speech comfort: what the screen shows, said aloud.
//
// Off unless the player turns it on; while it is off every call here
// returns at once and nothing of the game changes. The widgets say their
// own texts (a message page, the row under a menu's cursor, a story line);
// every other text drawn on the screen (a status page, a shop's prices, the
// hit points in battle) is gathered as it is drawn and said at the next key
// read, less what stood at the same place when the texts were last said.
#pragma once

#include <string>

// True while the game speaks (the shell turns it on at start-up).
extern bool speechOn;
// Where the said texts go (UTF-8): the platform's speech; a test's recorder.
using SpeechOutput = void (*)(const std::string& utf8, bool interrupt);
extern SpeechOutput speechOutput;

// Says a cp949 text, cutting off what is being said (`interrupt`) or after it.
void speak(const std::string& cp949, bool interrupt = true);
// Says the last text again.
void repeatLastSpoken();
// What was said last (cp949), for the repeat key and for tests.
const std::string& lastSpoken();

// A text drawn at (x, y): kept to be said at the next key read (trace
// "text <x> <y> <text>", speech on only).
void noteDrawnText(int x, int y, const char* cp949);
// Says the texts drawn since the last call that were not there last time.
void sayDrawnTexts();
// While one lives, drawn texts are not gathered: its widget says them itself.
struct SpeakingForItself {
    SpeakingForItself();
    ~SpeakingForItself();
    SpeakingForItself(const SpeakingForItself&) = delete;
    SpeakingForItself& operator=(const SpeakingForItself&) = delete;
};
// Tests only: speech off, nothing gathered or remembered, the platform's output.
void resetSpeech();
