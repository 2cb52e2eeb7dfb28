// messageWindow.cpp -- the five-line message window and its dialogue file.
#include <string>
#include <vector>

#include "core/files.h"
#include "core/quit.h"
#include "core/speech.h"
#include "display/display.h"
#include "input/input.h"
#include "widgets/widgets.h"

namespace {

constexpr int TEXT_X = MESSAGE_TEXT_X;
constexpr int TEXT_Y = MESSAGE_TEXT_Y;
constexpr int LINE_HEIGHT = MESSAGE_LINE_HEIGHT;
constexpr int PAGE_LINES = 5;
constexpr int TEXT_COLOUR = 15;
constexpr unsigned PAGE_PAUSE_MS = 1000;

// The last page a note left in the window, and when.
struct KeptNote {
    std::vector<std::string> page;
    bool up = false;
    uint32_t frame = 0;    // framesPresented() while it is on the screen
    uint32_t keyDowns = 0; // keyDownsSeen() when it was shown
} note;

void clearWindow(DrawTarget target = VISIBLE)
{
    drawBox(target, MESSAGE_WINDOW_LEFT, MESSAGE_WINDOW_TOP, MESSAGE_WINDOW_RIGHT,
            MESSAGE_WINDOW_BOTTOM, 0);
}

void drawPage(DrawTarget target, const std::vector<std::string>& page)
{
    SpeakingForItself quiet;
    for (size_t row = 0; row < page.size(); ++row)
        drawText(target, TEXT_X, TEXT_Y + LINE_HEIGHT * int(row), page[row].c_str(), TEXT_COLOUR);
}

// A missing "say.txt" reads as an empty file: every message is then empty.
std::vector<std::string> dialogueEntry(MessageId id)
{
    std::vector<uint8_t> bytes;
    if (!readWholeFile(dataFile("say.txt"), bytes)) return {};
    return findTextEntry(std::string(bytes.begin(), bytes.end()), id);
}

// A page is said whole as it stands, cutting off the page before it.
void speakPage(const std::vector<std::string>& page)
{
    std::string text;
    for (const std::string& line : page) {
        if (line.find_first_not_of(' ') == std::string::npos) continue;
        if (!text.empty()) text += ' ';
        text += line;
    }
    speak(text);
}

// The one-second pause makes the player see a full page before a held key
// can turn it.
void pageWait()
{
    delay(PAGE_PAUSE_MS);
    waitAnyKey();
}

} // namespace

void clearMessageWindow()
{
    clearWindow();
}

void showLines(const std::vector<std::string>& lines)
{
    note.up = false;
    if (gameQuitting()) return;
    clearWindow();
    std::vector<std::string> page;
    for (const std::string& line : lines) {
        page.push_back(line);
        {
            SpeakingForItself quiet;
            drawText(VISIBLE, TEXT_X, TEXT_Y + LINE_HEIGHT * int(page.size() - 1), line.c_str(),
                     TEXT_COLOUR);
        }
        if (page.size() < size_t(PAGE_LINES)) continue;
        speakPage(page);
        pageWait();
        if (gameQuitting()) return;
        clearWindow();
        page.clear();
    }
    speakPage(page);
    note = KeptNote{page, true, framesPresented(), keyDownsSeen()};
}

void showLinesThenWait(const std::vector<std::string>& lines)
{
    showLines(lines);
    note.up = false;
    if (gameQuitting()) return;
    pageWait();
    if (gameQuitting()) return;
    clearWindow();
}

bool noteToKeep()
{
    return note.up && note.frame == framesPresented() && note.keyDowns == keyDownsSeen() &&
           !gameQuitting();
}

void drawKeptNote(DrawTarget target)
{
    clearWindow(target);
    drawPage(target, note.page);
}

void noteKeptThroughPresent()
{
    note.frame = framesPresented();
}

void forgetKeptNoteForTests()
{
    note = KeptNote{};
}

void showMessage(MessageId id)
{
    showLines(dialogueEntry(id));
}

void showMessageThenWait(MessageId id)
{
    showLinesThenWait(dialogueEntry(id));
}
