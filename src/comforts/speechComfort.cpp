// speechComfort.cpp -- speech turned on and off, its two keys, and the colour filter.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "comforts/comforts.h"
#include "comforts/comfortsInside.h"
#include "core/comfortSettings.h"
#include "core/gameState.h"
#include "core/speech.h"
#include "world/world.h"

namespace {

bool wasDown[256];
bool serviceOpen = false; // the system's speech answered once this run

void sayWhereTheHeroIs()
{
    std::string text;
    for (const std::string& line : whereAmILines())
        text += (text.empty() ? "" : " ") + line;
    speak(text);
}

} // namespace

void takeSpeechKeys(uint8_t keys[256])
{
    if (!speechOn) return;
    for (int code : {WHERE_AM_I_KEY, REPEAT_KEY}) {
        bool down = keys[code] != 0;
        keys[code] = 0; // never the game's while speech is on
        if (down && !wasDown[code]) code == REPEAT_KEY ? repeatLastSpoken() : sayWhereTheHeroIs();
        wasDown[code] = down;
    }
}

void sayPlaceIfNew()
{
    static int lastMap = -1;
    int now = gameState.mapNumber;
    // A town's gate says its own line on the way in; every other change of
    // place (out to the field, over the field's edge, by an event) is said here.
    if (speechOn && lastMap >= 0 && now != lastMap && !entranceNoteOf(now))
        speak(placeName(now), false);
    lastMap = now;
}

void startSpeechIfOn()
{
    bool wanted = comfortValue("speech") == "on";
    if (!wanted || speechOn) {
        speechOn = wanted && speechOn;
        return;
    }
    std::string error;
    if (!serviceOpen && !platformSpeechOpen(error)) {
        std::fprintf(stderr, "ravmel: no speech: %s; the game plays on without it\n",
                     error.c_str());
        return;
    }
    if (!serviceOpen && !error.empty()) std::fprintf(stderr, "ravmel: %s\n", error.c_str());
    serviceOpen = true;
    std::fill(std::begin(wasDown), std::end(wasDown), false);
    speechOn = true;
}

void applyColourFilter()
{
    static const struct {
        const char* name;
        ColourFilter filter;
    } names[] = {{"protan", ColourFilter::PROTAN},
                 {"deutan", ColourFilter::DEUTAN},
                 {"tritan", ColourFilter::TRITAN},
                 {"contrast", ColourFilter::CONTRAST}};
    ColourFilter filter = ColourFilter::OFF;
    for (const auto& entry : names)
        if (comfortValue("colour_filter") == entry.name) filter = entry.filter;
    platformSetColourFilter(filter);
}
