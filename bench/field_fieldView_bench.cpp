// The field's per-frame work on the content pack: one field view, one round of
// wandering, and the dialogue scan every message makes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "benchTown.h"
#include "core/files.h"
#include "core/gameState.h"
#include "display/display.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "widgets/widgets.h"
#include "world/world.h"

namespace {

void openTown()
{
    openBenchTown(0);
}

void drawOneFrame(benchmark::State& state)
{
    openTown();
    for (auto _ : state) {
        noteDisplayChange(); // composed in full, not exchanged as it stands
        drawFieldView();
    }
}
BENCHMARK(drawOneFrame);

void wanderOnce(benchmark::State& state)
{
    openTown();
    for (auto _ : state)
        wanderNpcs();
}
BENCHMARK(wanderOnce);

void findLastDialogueEntry(benchmark::State& state)
{
    std::vector<uint8_t> bytes;
    readWholeFile(std::string(RAVMEL_DATA_DIR) + "/say.txt", bytes);
    std::string image(bytes.begin(), bytes.end());
    for (auto _ : state)
        benchmark::DoNotOptimize(findTextEntry(image, "179"));
}
BENCHMARK(findLastDialogueEntry);

} // namespace
