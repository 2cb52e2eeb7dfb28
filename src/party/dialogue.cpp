// dialogue.cpp -- the one seam between the field commands and the screen.
#include "party/dialogue.h"

#include <algorithm>
#include <cstring>

#include "core/gameState.h"
#include "core/quit.h"
#include "core/text.h"
#include "display/display.h"
#include "field/field.h"
#include "input/input.h"

// Sends messages, menus, fades, redraws, map loads and waits either to the real screen and input
// calls or into dialogueTap's log. The effect functions ask tapped: true means the event is
// already recorded and the real call must be skipped, false means it must be made. A menu takes
// two steps: its rows are written first, then chooseRow shows them and gives back a row or a
// negative number. In a tapped run the answers, front and quitting fields stand in for the player,
// and retry loops end by testing leaving.
DialogueTap dialogueTap;

const char* tapEventName(TapEvent event)
{
    switch (event) {
    case TapEvent::LINE: return "line";
    case TapEvent::NOTE: return "note";
    case TapEvent::TOLD: return "told";
    case TapEvent::MENU: return "menu";
    case TapEvent::FLASH: return "flash";
    case TapEvent::FADE_OUT: return "fade out";
    case TapEvent::FADE_IN: return "fade in";
    case TapEvent::REDRAW: return "redraw";
    case TapEvent::LOAD_MAP: return "load map";
    case TapEvent::WAIT: return "wait";
    case TapEvent::PANEL: return "panel";
    case TapEvent::TEXT: return "text";
    case TapEvent::BATTLE: return "battle";
    case TapEvent::INN: return "inn";
    case TapEvent::EQUIPMENT_SHOP: return "equipment shop";
    case TapEvent::TRAINING_HALL: return "training hall";
    case TapEvent::MAGIC_SHOP: return "magic shop";
    case TapEvent::ITEM_SHOP: return "item shop";
    case TapEvent::QUIT: return "quit";
    }
    // Reached only by a value outside the enum. With no default case, compilers that check enum
    // switches can warn when a new event has no name here.
    return "?";
}

bool tapped(TapEvent event, const std::string& detail)
{
    if (!dialogueTap.active) return false;
    std::string line = tapEventName(event);
    if (!detail.empty()) line += " " + detail;
    dialogueTap.log.push_back(line);
    return true;
}

void sayLine(MessageId id)
{
    if (!tapped(TapEvent::LINE, id)) showMessageThenWait(id);
}

void sayNote(MessageId id)
{
    if (!tapped(TapEvent::NOTE, id)) showMessage(id);
}

void sayEngineText(const std::vector<std::string>& utf8Lines)
{
    std::string joined;
    for (const std::string& line : utf8Lines)
        joined += (joined.empty() ? "" : " / ") + line;
    if (tapped(TapEvent::TOLD, joined)) return;
    // Conversion to cp949 waits until after the tap check, since the log takes the UTF-8 text and
    // only the screen needs the other form.
    std::vector<std::string> lines;
    for (const std::string& line : utf8Lines)
        lines.push_back(toCp949(line));
    showLinesThenWait(lines);
}

int chooseRow(int x, int y, int rows)
{
    // An empty menu is refused before the tap sees it, so it leaves no log line and uses up no
    // queued answer.
    if (rows < 1) return -1;
    rows = std::min(rows, MENU_ROWS);
    if (!dialogueTap.active) return selectFromMenu(x, y, rows, 15, 4);
    std::vector<std::string> shown;
    for (int i = 0; i < rows; ++i)
        shown.push_back(fieldText(MenuTextBuffer[i], MENU_ROW_BYTES));
    dialogueTap.menus.push_back(shown);
    tapped(TapEvent::MENU,
           std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(rows));
    if (dialogueTap.answers.empty()) {
        dialogueTap.quitting = true; // nobody left to answer: behave as after a quit
        return -1;
    }
    // The answer goes back as queued, without being compared with rows, so callers need their own
    // range checks. A queued -1 plays Esc.
    int answer = dialogueTap.answers.front();
    dialogueTap.answers.pop_front();
    return answer;
}

int chooseStandardRow(int rows)
{
    return chooseRow(STANDARD_MENU_X, STANDARD_MENU_Y, rows);
}

std::string fieldText(const char* field, size_t width)
{
    // strnlen stops at width, so a name that fills its field without a NUL is not read past the
    // end: "abcd" in a field of 4 gives 4 characters.
    return std::string(field, strnlen(field, width));
}

int chooseHero()
{
    int count = partyCount();
    for (int i = 0; i < count; ++i)
        setMenuRow(i, fieldText(gameState.heroes[i].name, sizeof gameState.heroes[i].name));
    return chooseStandardRow(count);
}

int chooseHeroUntilChosen()
{
    for (;;) {
        int hero = chooseHero();
        // Esc gives -1 and asks again. The other two tests keep the loop from running for ever,
        // because chooseHero returns -1 at once for an empty party and for a tap with no answers
        // left.
        if (hero >= 0 || leaving() || partyCount() == 0) return hero;
    }
}

int frontObject()
{
    return dialogueTap.active ? dialogueTap.front : objectInFront();
}

bool leaving()
{
    return dialogueTap.active ? dialogueTap.quitting : gameQuitting();
}

void flashScreen()
{
    // tapped comes before the display test, so a run without a display still logs the flash.
    if (tapped(TapEvent::FLASH) || !display) return;
    display->fadeToWhite();
    display->fadeFromWhite();
}

void fadeOutScreen()
{
    if (!tapped(TapEvent::FADE_OUT) && display) display->fadeOut();
}

void fadeInScreen()
{
    if (!tapped(TapEvent::FADE_IN) && display) display->fadeIn();
}

void redrawField()
{
    if (!tapped(TapEvent::REDRAW)) drawFieldView();
}

void reloadMap()
{
    if (!tapped(TapEvent::LOAD_MAP)) loadMap();
}

void pauseThenWaitKey(unsigned ms)
{
    if (tapped(TapEvent::WAIT, std::to_string(ms))) return;
    delay(ms);
    waitAnyKey();
}

void drawStatusPanel(int left, int top, int right, int bottom)
{
    if (!tapped(TapEvent::PANEL, std::to_string(left) + "," + std::to_string(top) + "," +
                                     std::to_string(right) + "," + std::to_string(bottom)))
        drawPanel(VISIBLE, left, top, right, bottom, 10, 8);
}

void drawStatusText(int x, int y, const std::string& text)
{
    if (!tapped(TapEvent::TEXT, std::to_string(x) + "," + std::to_string(y) + " " + text))
        drawText(VISIBLE, x, y, text.c_str(), 0);
}
