// benchTown.h -- the headless machine opened on the free pack's first town, for benchmarks.
#pragma once

#include <cstdio>
#include <string>

#include "core/files.h"
#include "core/gameState.h"
#include "display/display.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "world/world.h"

// Opens it once per process: the pack's sprites, palette and map 9 with the
// hero at the new-game place, facing as given.
inline void openBenchTown(int facing)
{
    static bool open = false;
    if (open) return;
    open = true;
    std::string script = std::string(P_tmpdir) + "/ravmel-bench-script.txt";
    std::fclose(std::fopen(script.c_str(), "w"));
    PlatformOptions options;
    options.headless = true;
    options.scriptFile = script;
    std::string error;
    platformInit(options, error);
    setDataDirectory(RAVMEL_DATA_DIR);
    display = new DisplayDevice();
    display->initFullScreen(640, 480, 8);
    loadAssets();
    loadMasterPalette();
    display->createPalette(masterPalette);
    gameState.mapNumber = 9;
    gameState.posX = 30;
    gameState.posY = 50;
    gameState.facing = static_cast<int8_t>(facing);
    loadMap();
}
