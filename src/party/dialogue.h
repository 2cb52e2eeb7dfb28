// dialogue.h -- what the field commands say, ask and show, through one seam.
//
// The story, item, spell and party commands reach the message window, the
// menus, the screen effects and the other subsystems' long operations only
// through these calls. A test can take the seam over (dialogueTap): every
// effect is then written into its log instead of performed, menus answer
// from a queue and the cell in front comes from the tap, so the rules can be
// followed without a screen.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "widgets/widgets.h"

struct DialogueTap {
    bool active = false;
    // "line 006", "note 118", "menu 280,100,3", "flash", "fade out", "fade in",
    // "redraw", "load map", "wait 500", "text 485,110 ...", "inn", "battle 22 1", "quit".
    std::vector<std::string> log;
    // The rows of every menu shown, in order (cp949).
    std::vector<std::vector<std::string>> menus;
    // Menu answers in order; once they run out the player has gone (a quit).
    std::deque<int> answers;
    int front = 0;
    bool quitting = false;
    bool battleWon = true; // how a tapped battle ends
};
extern DialogueTap dialogueTap;

// What the seam does; the tap logs each by its name, then its detail if any
// ("line 006", "redraw").
enum class TapEvent {
    LINE,
    NOTE,
    TOLD,
    MENU,
    FLASH,
    FADE_OUT,
    FADE_IN,
    REDRAW,
    LOAD_MAP,
    WAIT,
    PANEL,
    TEXT,
    BATTLE,
    INN,
    EQUIPMENT_SHOP,
    TRAINING_HALL,
    MAGIC_SHOP,
    ITEM_SHOP,
    QUIT,
};
const char* tapEventName(TapEvent event);
// True (and the event logged) when the tap is on and takes the effect over.
bool tapped(TapEvent event, const std::string& detail = {});

void sayLine(MessageId id); // showMessageThenWait
void sayNote(MessageId id); // showMessage
// The engine's own lines (UTF-8 in the source), shown and waited on as
// sayLine does; the tap logs "told <line> / <line>".
void sayEngineText(const std::vector<std::string>& utf8Lines);
// selectFromMenu over rows already written into MenuTextBuffer, colours 15 and 4.
int chooseRow(int x, int y, int rows);
// chooseRow at the standard menu's place (selectStandardMenu behind the seam).
int chooseStandardRow(int rows);
// The heroes' names as the standard menu; -1 for Esc.
int chooseHero();
// The same list asked again until a hero is chosen; -1 only once the game is quitting.
int chooseHeroUntilChosen();
int frontObject();  // objectInFront
bool leaving();     // gameQuitting
void flashScreen(); // fadeToWhite, then fadeFromWhite
void fadeOutScreen();
void fadeInScreen();
void redrawField(); // drawFieldView
void reloadMap();   // loadMap
void pauseThenWaitKey(unsigned ms);
// The status pages' panel and text on the visible screen, colour 8 and 0.
void drawStatusPanel(int left, int top, int right, int bottom);
void drawStatusText(int x, int y, const std::string& text);

// A fixed-width text field up to its NUL (or its full width).
std::string fieldText(const char* field, size_t width);
