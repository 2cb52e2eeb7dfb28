// selectionMenu.cpp -- the vertical list with a flashing cursor that every choice uses.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/quit.h"
#include "core/speech.h"
#include "display/display.h"
#include "input/input.h"
#include "platform/platform.h"
#include "sound/sound.h"
#include "widgets/widgets.h"

// Menu rows live in one shared text buffer. Callers fill rows 0 to count-1 through setMenuRow and
// then open the menu, which draws and speaks straight from that buffer. chooseFromMenu runs the
// key loop, and selectFromMenu around it tells the cursor callback when the menu ends. Opening a
// menu does not clear the buffer, so a row that was not rewritten shows its earlier text. The box
// stays on the screen afterwards, and redrawing what lay beneath is left to the caller.
char MenuTextBuffer[MENU_ROWS][MENU_ROW_BYTES];
void (*menuCursorMoved)(int row) = nullptr;

namespace {

constexpr int ROW_HEIGHT = 16;
constexpr int BYTE_WIDTH = 8;
constexpr int MARGIN = 10;
constexpr int BOX_COLOUR = 1;
constexpr unsigned FLASH_MS = 20;
constexpr int SOUND_OPEN = 3;
constexpr int SOUND_MOVE = 1;
constexpr int SOUND_CHOOSE = 4;

// A row that a caller left without its NUL still ends at the row's last byte.
int rowLength(int row)
{
    return static_cast<int>(strnlen(MenuTextBuffer[row], MENU_ROW_BYTES - 1));
}

void drawRow(int x, int y, int row, int colour)
{
    SpeakingForItself quiet;
    char text[MENU_ROW_BYTES];
    int length = rowLength(row);
    std::memcpy(text, MenuTextBuffer[row], length);
    text[length] = '\0';
    drawText(VISIBLE, x, y + ROW_HEIGHT * row, text, colour);
}

// "<row>, 2/5": the row under the cursor and where it stands in the list.
void speakRow(int row, int count, bool interrupt)
{
    char where[24];
    std::snprintf(where, sizeof where, ", %d/%d", row + 1, count);
    std::string text(MenuTextBuffer[row], rowLength(row));
    speak(text + where, interrupt);
}

} // namespace

void setMenuRow(int row, const std::string& text)
{
    setMenuRow(row, text.c_str());
}

int selectStandardMenu(int rows)
{
    return selectFromMenu(STANDARD_MENU_X, STANDARD_MENU_Y, rows, 15, 4);
}

void setMenuRow(int row, const char* text)
{
    if (row < 0 || row >= MENU_ROWS) return;
    char* out = MenuTextBuffer[row];
    // A null text counts as empty, so the row is blanked and keeps no earlier text.
    size_t length = text ? std::strlen(text) : 0;
    if (length > MENU_ROW_BYTES - 1) {
        length = MENU_ROW_BYTES - 1;
        // Do not leave the lead byte of a cut double-byte character behind.
        size_t lead = 0;
        // Walks from the start, because a trail byte can also be 0x81 or above and the last byte
        // alone does not tell. With 48 ASCII bytes and then a double-byte character, i = 48 is a
        // lead byte at the cut, so length drops from 49 to 48.
        for (size_t i = 0; i < length; ++i) {
            if (static_cast<unsigned char>(text[i]) >= 0x81) {
                if (i + 1 == length) lead = 1;
                ++i;
            }
        }
        length -= lead;
    }
    if (length) std::memcpy(out, text, length);
    out[length] = '\0';
}

namespace {

int chooseFromMenu(int x, int y, int count, int normalColour, int highlightColour);

void tellCursor(int row)
{
    if (menuCursorMoved) menuCursorMoved(row);
}

} // namespace

int selectFromMenu(int x, int y, int count, int normalColour, int highlightColour)
{
    int chosen = chooseFromMenu(x, y, count, normalColour, highlightColour);
    // Sent on each way out, even when the menu refused to open and no row was reported first.
    tellCursor(-1);
    return chosen;
}

namespace {

int chooseFromMenu(int x, int y, int count, int normalColour, int highlightColour)
{
    if (count < 1 || gameQuitting()) return -1;
    count = std::min(count, MENU_ROWS);
    playSound(SOUND_OPEN);

    int widest = 0;
    for (int row = 0; row < count; ++row)
        widest = std::max(widest, rowLength(row));
    // Each byte is 8 pixels wide: 10 bytes at x = 280 give a box from 270 to 370.
    drawBox(VISIBLE, x - MARGIN, y - MARGIN, x + BYTE_WIDTH * widest + MARGIN,
            y + ROW_HEIGHT * count + MARGIN, BOX_COLOUR);
    for (int row = 0; row < count; ++row)
        drawRow(x, y, row, normalColour);
    drawRow(x, y, 0, highlightColour);
    tellCursor(0);

    // What the screen says above the menu (its title, a price) comes first.
    sayDrawnTexts();
    if (speechOn) platformTrace("menu " + std::to_string(count));
    // The first row does not interrupt, so the texts above the menu are heard; later moves do.
    speakRow(0, count, false);
    int cursor = 0;
    for (;;) {
        KeyCode key = readKeyPress();
        if (gameQuitting()) return -1;
        loopDelay(FLASH_MS);
        drawRow(x, y, cursor, highlightColour);
        if (key == KEY_UP || key == KEY_DOWN) {
            drawRow(x, y, cursor, normalColour);
            cursor += key == KEY_UP ? -1 : 1;
            // The cursor wraps: with 5 rows, Up from 0 gives -1 and so 4, Down from 4 gives 5 and
            // so 0.
            if (cursor < 0) cursor = count - 1;
            if (cursor >= count) cursor = 0;
            drawRow(x, y, cursor, highlightColour);
            tellCursor(cursor);
            playSound(SOUND_MOVE);
            speakRow(cursor, count, true);
        }
        loopDelay(FLASH_MS);
        drawRow(x, y, cursor, normalColour);
        // Tested after the flash, so the row is left in its normal colour.
        if (key == KEY_ESC) return -1;
        if (key == KEY_ENTER) {
            playSound(SOUND_CHOOSE);
            return cursor;
        }
    }
}

} // namespace
