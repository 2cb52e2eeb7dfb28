// mainLoop.cpp -- the idle loop and its one pass, gameTick.
#include "comforts/comforts.h"
#include "core/files.h"
#include "core/gameState.h"
#include "core/hostCalls.h"
#include "display/display.h"
#include "input/input.h"
#include "platform/platform.h"
#include "sequences/sequences.h"
#include "shell/shell.h"
#include "world/world.h"

int32_t keyTickCounter = 0;
int32_t wanderTickCounter = 0;

namespace {

// The field's rhythm in passes: keys are read every second, the characters
// wander and the colours rotate every fifth.
constexpr int32_t KEY_READ_PASSES = 2;
constexpr int32_t WANDER_PASSES = 5;

// The headless `state FILE` command: the whole state in the save layout.
bool dumpState(const std::string& path)
{
    return writeFileAtomically(path, &gameState, GAME_STATE_SIZE);
}

} // namespace

bool gameTick()
{
    runTitleSequence();
    if (gameQuitting()) return true;
    if (++keyTickCounter >= KEY_READ_PASSES) {
        keyTickCounter = 0;
        comfortsBeforeFieldRead();
        KeyCode key = readKey();
        // A quick load put the party elsewhere: the key was read for the old place.
        if (comfortsAfterFieldRead()) key = -1;
        if (key >= 0) dispatchFieldKey(key);
        if (gameQuitting()) return true;
        // Game over, and the player asked for the title again: the next pass shows it.
        if (!titleShown) return false;
    }
    if (++wanderTickCounter >= WANDER_PASSES) {
        wanderNpcs();
        wanderTickCounter = 0;
        cyclePalette();
    }
    // The next pass reads no key and moves nobody: over a view that stands
    // it would only present the frame again, so it is waited for with this
    // one (one wake-up instead of two), and counted as run. Not when this
    // pass goes on into the ending: that starts right after its present.
    bool nextPassIdle = keyTickCounter + 1 < KEY_READ_PASSES &&
                        wanderTickCounter + 1 < WANDER_PASSES && !storyFlag(FLAG_END_OF_GAME);
    if (drawFieldViewFor(nextPassIdle ? 2 : 1) == 2) {
        ++keyTickCounter;
        ++wanderTickCounter;
    }
    if (storyFlag(FLAG_END_OF_GAME)) {
        runEnding();
        quitGame();
        return true;
    }
    return false;
}

int runMainLoop()
{
    platformSetStateDumpHook(dumpState);
    initGame();
    // Does nothing without a starting state; with one it sets titleShown, so the first tick skips
    // the title.
    if (!gameQuitting()) continueFromStartingState();
    while (!gameQuitting())
        if (!platformPumpEvents()) gameTick();
    shutdownGame();
    return 0;
}
