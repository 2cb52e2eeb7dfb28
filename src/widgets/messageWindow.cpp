// messageWindow.cpp -- the five-line message window and its dialogue file.
#include <string>
#include <vector>

#include "display/display.h"
#include "input/input.h"
#include "core/files.h"
#include "core/quit.h"
#include "widgets/widgets.h"

namespace {

constexpr int WINDOW_LEFT = 30;
constexpr int WINDOW_TOP = 342;
constexpr int WINDOW_RIGHT = 607;
constexpr int WINDOW_BOTTOM = 434;
constexpr int TEXT_X = 31;
constexpr int TEXT_Y = 352;
constexpr int LINE_HEIGHT = 16;
constexpr int PAGE_LINES = 5;
constexpr int TEXT_COLOUR = 15;
constexpr unsigned PAGE_PAUSE_MS = 1000;

void clearWindow()
{
    drawBox(VISIBLE, WINDOW_LEFT, WINDOW_TOP, WINDOW_RIGHT, WINDOW_BOTTOM, 0);
}

// A missing "say.txt" reads as an empty file: every message is then empty.
std::vector<std::string> dialogueEntry(MessageId id)
{
    std::vector<uint8_t> bytes;
    if (!readWholeFile(dataFile("say.txt"), bytes)) return {};
    return findTextEntry(std::string(bytes.begin(), bytes.end()), id);
}

// The one-second pause makes the player see a full page before a held key
// can turn it.
void pageWait()
{
    delay(PAGE_PAUSE_MS);
    waitAnyKey();
}

} // namespace

void showLines(const std::vector<std::string>& lines)
{
    if (gameQuitting()) return;
    clearWindow();
    int row = 0;
    for (const std::string& line : lines) {
        drawText(VISIBLE, TEXT_X, TEXT_Y + LINE_HEIGHT * row, line.c_str(), TEXT_COLOUR);
        if (++row < PAGE_LINES) continue;
        pageWait();
        if (gameQuitting()) return;
        clearWindow();
        row = 0;
    }
}

void showLinesThenWait(const std::vector<std::string>& lines)
{
    showLines(lines);
    if (gameQuitting()) return;
    pageWait();
    if (gameQuitting()) return;
    clearWindow();
}

void showMessage(MessageId id)
{
    showLines(dialogueEntry(id));
}

void showMessageThenWait(MessageId id)
{
    showLinesThenWait(dialogueEntry(id));
}
