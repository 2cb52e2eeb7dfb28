// ending.cpp -- the four pages of the ending, and the game-over screen.
#include <string>

#include "core/comfortSettings.h"
#include "core/quit.h"
#include "display/display.h"
#include "input/input.h"
#include "sequences/sequences.h"
#include "sound/sound.h"
#include "widgets/widgets.h"

namespace {

void fadeOut()
{
    if (display) display->fadeOut();
}

void fadeIn()
{
    if (display) display->fadeIn();
}

// A picture with its story page; the key that ends it is taken only a second
// after the page is complete, so a key held from play cannot skip it.
void showStoryPage(const std::string& picture, const char* text)
{
    showPicture(picture);
    fadeIn();
    showDemoText(text);
    delay(1000);
    waitAnyKey();
}

} // namespace

void runEnding()
{
    fadeOut();
    playMusic("end.mid");
    for (int n = 1; n <= 4 && !gameQuitting(); ++n) {
        if (n > 1) fadeOut();
        std::string page = std::to_string(n);
        showStoryPage("end" + page + ".dta", ("happy" + page).c_str());
    }
}

void runGameOver()
{
    // The battle music goes on playing over the game-over screen.
    fadeOut();
    showStoryPage("dead.dta", "dead");
    // A comfort the player may turn on: the title again, rather than the end.
    if (comfortOn("title_after_game_over") && !gameQuitting()) {
        titleShown = 0;
        return;
    }
    quitGame();
}
