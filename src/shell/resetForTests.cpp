// resetForTests.cpp -- every mutable global of the game put back as the program starts.
#include <cstring>

#include "battle/battle.h"
#include "comforts/comforts.h"
#include "core/comfortHooks.h"
#include "core/comfortSettings.h"
#include "core/files.h"
#include "core/gameState.h"
#include "core/hostCalls.h"
#include "core/quit.h"
#include "core/speech.h"
#include "core/text.h"
#include "display/display.h"
#include "field/field.h"
#include "input/input.h"
#include "party/dialogue.h"
#include "platform/platform.h"
#include "sequences/sequences.h"
#include "shell/shell.h"
#include "sound/sound.h"
#include "widgets/widgets.h"

// Floor by floor from the top, so that nothing released below is still used
// by a floor above it. HACKING.md lists the globals and their owners; a new
// one belongs here too, or a test that runs after another sees what it left.
void resetGameForTests()
{
    stopComforts();
    activeComforts = ComfortSettings{};
    comfortsOffered = true;
    comfortHooks = ComfortHooks{};
    menuCursorMoved = nullptr;
    setReplayQuickState({}, false);
    platformSetComforts(PlatformComforts{});
    keyTickCounter = 0;
    wanderTickCounter = 0;
    setStartingState(nullptr, 0);
    titleShown = 0;
    std::memset(enemies, 0, sizeof enemies);
    battleUnderWay = false;
    battleOrders = nullptr;
    std::memset(battleGrid, 0, sizeof battleGrid);
    dialogueTap = DialogueTap{};
    std::memset(&fieldMap, 0, sizeof fieldMap);
    forgetLastFrameForTests();
    forgetKeptNoteForTests();
    std::memset(MenuTextBuffer, 0, sizeof MenuTextBuffer);
    shutdownGame(); // the sprite sets, the display and the keyboard
    delete soundBank;
    soundBank = nullptr;
    resetCues();
    std::memset(masterPalette, 0, sizeof masterPalette);
    forgetKeysForTests();
    resetRandom();
    std::memset(&gameState, 0, sizeof gameState);
    storyFlagsRead = nullptr;
    setDataDirectory("");
    setSaveDirectory("");
    injectWriteFault(WriteStep::NONE, 0);
    clearQuitForTests();
    resetSpeech();
    setSystemConverterForTests(true);
    host = platformHostCalls();
    platformShutdown();
    platformSetColourFilter(ColourFilter::OFF);
    platformStopMidi(); // the sound device stays open across runs, as in the program
    platformStopAllPcm();
}
