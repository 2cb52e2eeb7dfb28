// title.cpp -- the title sequence: logo, title menu, then a new game or a saved one.
#include <cstdio>

#include "core/files.h"
#include "core/quit.h"
#include "core/saveFiles.h"
#include "core/text.h"
#include "display/display.h"
#include "field/field.h"
#include "input/input.h"
#include "party/party.h"
#include "platform/platform.h"
#include "sequences/sequences.h"
#include "sound/sound.h"
#include "widgets/widgets.h"

uint8_t titleShown = 0;

namespace {

// The devices are gone once the game quits; the rest of a sequence must not use them.
void fadeOut()
{
    if (display) display->fadeOut();
}

void fadeIn()
{
    if (display) display->fadeIn();
}

// The title menu on its picture; true for a new game, false once a saved
// game has been loaded. Leaving the load menu, or a slot without a valid
// save, comes back here: there is no game to go on with yet.
bool chooseNewGame()
{
    while (!gameQuitting()) {
        setMenuRow(0, T("새로운 게임 시작"));
        setMenuRow(1, T("이어서 하기"));
        if (selectFromMenu(280, 350, 2, 15, 4) != 1) return true;
        if (loadGameMenu()) return false;
        // Put the picture back over what the slot menu left on it.
        showPicture("open2.dta");
    }
    return false;
}

// The starting party comes from "install.dta". Without the whole file there
// is none (a nameless hero of 0 HP is no start): the player is told in a
// message box, the terminal names the file, and the title menu comes back.
// "error.txt" is left to the display's set-up, which a launcher reads it for.
bool readStartingParty()
{
    std::string path = dataFile("install.dta");
    if (readGameState(path, false)) return true;
    std::fprintf(stderr, "ravmel: %s is missing or shorter than %d bytes: no new game\n",
                 path.c_str(), GAME_STATE_SIZE);
    platformMessageBox("ravmel", "install.dta 화일이 없거나 짧아서 새 게임을 시작할수 없습니다");
    return false;
}

void startNewGame()
{
    applyNewGameHeader();
    loadMap();
    fadeOut();
    showPicture("open1.dta");
    fadeIn();
    delay(500);
    showDemoText("open");
    delay(500);
    waitAnyKey();
}

} // namespace

void runTitleSequence()
{
    if (titleShown) return;
    titleShown = 1;

    playMusic("o.mid");
    loadMasterPalette();
    if (display) display->createPalette(masterPalette);

    // The logo goes up at full colours; the first step of the fade-in turns
    // the screen black before it comes up.
    showPicture("logo.dta");
    fadeIn();
    delay(500);
    waitAnyKey();

    fadeOut();
    showPicture("open2.dta");
    fadeIn();
    delay(1000);

    for (;;) {
        bool newGame = chooseNewGame();
        if (gameQuitting()) return;
        if (!newGame) break;
        if (readStartingParty()) {
            startNewGame();
            break;
        }
        showPicture("open2.dta");
    }
    if (gameQuitting()) return;

    fadeOut();
    drawFieldView();
    playMusic("t.mid");
    fadeIn();
}
