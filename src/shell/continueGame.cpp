// continueGame.cpp -- starting straight from a saved state, with no title.
#include <cstring>
#include <vector>

#include "core/gameState.h"
#include "core/saveFiles.h"
#include "display/display.h"
#include "field/field.h"
#include "sequences/sequences.h"
#include "shell/shell.h"
#include "sound/sound.h"

namespace {

std::vector<uint8_t> startingState;

} // namespace

bool setStartingState(const uint8_t* bytes, size_t size)
{
    startingState.clear();
    if (!isValidStateImage(bytes, size)) return false;
    startingState.assign(bytes, bytes + size);
    return true;
}

void continueFromStartingState()
{
    if (startingState.empty()) return;
    std::memcpy(&gameState, startingState.data(), GAME_STATE_SIZE);
    startingState.clear();
    titleShown = 1; // the title would only ask which game to play
    loadMap();
    loadMasterPalette();
    if (!display) return;
    display->createPalette(masterPalette);
    display->fadeOut();
    drawFieldView();
    playMusic("t.mid");
    if (display) display->fadeIn();
}
