// The field's per-frame work on the content pack: one field view, one round of
// wandering, and the dialogue scan every message makes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "display/display.h"
#include "platform/platform.h"
#include "shell/files.h"
#include "shell/gameState.h"
#include "shell/shell.h"
#include "widgets/widgets.h"
#include "world/world.h"

namespace {

// The headless machine with the content pack's sprites and its first town.
void openTown()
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
    gameState.mapNumber = 9;
    gameState.posX = 30;
    gameState.posY = 50;
    loadMap();
}

void drawOneFrame(benchmark::State& state)
{
    openTown();
    for (auto _ : state) drawFieldView();
}
BENCHMARK(drawOneFrame);

void wanderOnce(benchmark::State& state)
{
    openTown();
    for (auto _ : state) wanderNpcs();
}
BENCHMARK(wanderOnce);

void findLastDialogueEntry(benchmark::State& state)
{
    std::vector<uint8_t> bytes;
    readWholeFile(std::string(RAVMEL_DATA_DIR) + "/say.txt", bytes);
    std::string image(bytes.begin(), bytes.end());
    for (auto _ : state) benchmark::DoNotOptimize(findTextEntry(image, "179"));
}
BENCHMARK(findLastDialogueEntry);

}  // namespace
