// widgets.h -- the message window, the selection menu and the story text pages.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "display/display.h"

using MessageId = const char*; // "094", "061a"

constexpr int MENU_ROWS = 20;
constexpr int MENU_ROW_BYTES = 50;
extern char MenuTextBuffer[MENU_ROWS][MENU_ROW_BYTES];

// The message window at the foot of the screen, and where its lines go.
constexpr int MESSAGE_WINDOW_LEFT = 30;
constexpr int MESSAGE_WINDOW_TOP = 342;
constexpr int MESSAGE_WINDOW_RIGHT = 607;
constexpr int MESSAGE_WINDOW_BOTTOM = 434;
constexpr int MESSAGE_TEXT_X = 31;
constexpr int MESSAGE_TEXT_Y = 352;
constexpr int MESSAGE_LINE_HEIGHT = 16;
// Blanks the message window on the visible surface.
void clearMessageWindow();

void showMessage(MessageId id);
void showMessageThenWait(MessageId id);
// A note (a message shown without a wait) is kept over the frames of the
// field and of the battle until a key goes down or another message comes:
// by the rules the next frame would wipe it before it could be read.
// True while the note is due to stay (nothing else was presented since).
bool noteToKeep();
// Draws the kept note's window and last page onto a frame about to be presented.
void drawKeptNote(DrawTarget target);
// After presenting a frame that holds the kept note.
void noteKeptThroughPresent();
// Tests only: no note is kept.
void forgetKeptNoteForTests();
// The same window for the engine's own texts (cp949 lines, not "say.txt").
void showLines(const std::vector<std::string>& lines);
void showLinesThenWait(const std::vector<std::string>& lines);
// Returns the chosen row 0..count-1, or -1 for Esc (and after a quit).
int selectFromMenu(int x, int y, int count, int normalColour, int highlightColour);
// Told the row under the cursor whenever it is drawn there, and -1 as the
// menu ends; null (the rules' menu) unless a caller sets it around one menu.
extern void (*menuCursorMoved)(int row);
void showDemoText(const char* key);

// Finds the text lines of an entry of "say.txt" or "demo.txt" in a file
// image, read through the 80-byte line rule (each returned line already has
// its last byte cut). Empty when the key is not found.
std::vector<std::string> findTextEntry(const std::string& fileImage, const char* key);
// Writes a cp949 text into a row of MenuTextBuffer, cut to 49 bytes without
// leaving half of a double-byte character: the one way to fill a menu row.
void setMenuRow(int row, const char* text);
void setMenuRow(int row, const std::string& text);
// The menu most commands open: its top left corner, then the menu itself in
// colours 15 and 4 (behind the field commands' seam: chooseStandardRow).
constexpr int STANDARD_MENU_X = 280;
constexpr int STANDARD_MENU_Y = 100;
int selectStandardMenu(int rows);
