// startComforts.cpp -- the comforts taken into a run.
#include "comforts/comforts.h"
#include "comforts/comfortsInside.h"
#include "core/comfortSettings.h"
#include "sound/sound.h"

void startComforts(const std::string& settingsFile)
{
    comfortsSettingsFile = settingsFile;
    if (!comfortsOffered) return; // a replay made before there were comforts
    PlatformComforts built;
    std::string problem;
    if (buildPlatformComforts(activeComforts, built, problem)) platformSetComforts(built);
    // The cues take their slots when the sound bank opens them, at start-up.
    if (comfortValue("cue_blocked") == "on") turnCueOn(Cue::BLOCKED);
    if (comfortValue("cue_facing") == "on") {
        turnCueOn(Cue::GATE);
        turnCueOn(Cue::PERSON);
    }
    applyColourFilter();
    installComfortHost();
    installSlotDetails();
    installBattleLines();
    installShopFigures();
}
