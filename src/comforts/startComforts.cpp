// startComforts.cpp -- the comforts taken into a run.
#include "comforts/comforts.h"
#include "comforts/comfortsInside.h"
#include "core/comfortSettings.h"

void startComforts(const std::string& settingsFile)
{
    comfortsSettingsFile = settingsFile;
    if (!comfortsOffered) return; // a replay made before there were comforts
    PlatformComforts built;
    std::string problem;
    if (buildPlatformComforts(activeComforts, built, problem)) platformSetComforts(built);
    installComfortHost();
}
