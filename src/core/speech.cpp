// speech.cpp -- the speech comfort's texts: converted, said, gathered from the screen.
#include "core/speech.h"

#include <map>
#include <utility>
#include <vector>

#include "core/text.h"
#include "platform/platform.h"

bool speechOn = false;
SpeechOutput speechOutput = platformSpeak;

namespace {

using Place = std::pair<int, int>; // y first: said top to bottom, then left to right

std::string said;                           // the last text said
std::map<Place, std::string> drawn;         // gathered since the last key read
std::map<Place, std::string> lastSaidDrawn; // what the last gathering held
int quietDepth = 0;

bool isSyllable(const std::string& s, size_t at)
{
    return at + 1 < s.size() && static_cast<unsigned char>(s[at]) >= 0xB0 &&
           static_cast<unsigned char>(s[at + 1]) >= 0xA1;
}

// The screen spaces its words to line them up ("공  격", "필 살 기", "개  떡:15냥");
// a voice would read each syllable alone. Said, a word spaced into single
// syllables is one word again, and a run of spaces is one space, or none
// between two syllables.
std::string spokenForm(const std::string& cp949)
{
    std::string out;
    bool singles = true;
    int tokens = 0;
    for (size_t i = 0; i < cp949.size();) {
        if (cp949[i] == ' ') {
            ++i;
            continue;
        }
        size_t end = cp949.find(' ', i);
        if (end == std::string::npos) end = cp949.size();
        singles = singles && end - i == 2 && isSyllable(cp949, i);
        ++tokens;
        i = end;
    }
    for (size_t i = 0; i < cp949.size(); ++i) {
        if (cp949[i] != ' ') {
            out += cp949[i];
            continue;
        }
        size_t end = cp949.find_first_not_of(' ', i);
        bool between = out.size() >= 2 && isSyllable(out, out.size() - 2) &&
                       end != std::string::npos && isSyllable(cp949, end);
        bool run = end == std::string::npos || end - i > 1;
        if (!(singles && tokens > 1) && !(run && between) && end != std::string::npos &&
            !out.empty())
            out += ' ';
        i = (end == std::string::npos ? cp949.size() : end) - 1;
    }
    return out;
}

} // namespace

void speak(const std::string& cp949, bool interrupt)
{
    if (!speechOn || cp949.empty()) return;
    said = spokenForm(cp949);
    speechOutput(toUtf8(said), interrupt);
}

void repeatLastSpoken()
{
    if (speechOn && !said.empty()) speechOutput(toUtf8(said), true);
}

const std::string& lastSpoken()
{
    return said;
}

void noteDrawnText(int x, int y, const char* cp949)
{
    if (!speechOn || !cp949) return;
    std::string text(cp949);
    if (text.find_first_not_of(' ') == std::string::npos) return;
    // The trace holds what was drawn beside what was said, so a check can
    // find a text shown and never spoken.
    platformTrace("text " + std::to_string(x) + " " + std::to_string(y) + " " + toUtf8(text));
    if (quietDepth == 0) drawn[{y, x}] = std::move(text);
}

namespace {

bool saidBefore(Place place, const std::string& line)
{
    auto then = lastSaidDrawn.find(place);
    return then != lastSaidDrawn.end() && then->second == line;
}

// The topmost text above one whose width overlaps it: its column's head,
// such as the hero's name over the hero's figures. Each byte is 8 pixels.
const std::pair<const Place, std::string>* columnHead(Place place, const std::string& line)
{
    int left = place.second, right = left + 8 * int(line.size());
    for (const auto& entry : drawn) {
        int headLeft = entry.first.second, headRight = headLeft + 8 * int(entry.second.size());
        if (entry.first.first < place.first && headLeft < right && left < headRight) return &entry;
    }
    return nullptr;
}

} // namespace

void sayDrawnTexts()
{
    if (!speechOn || drawn.empty()) return;
    // Column by column where texts stand in columns (a hero's name, then
    // the hero's figures), else top to bottom.
    std::map<Place, std::vector<Place>> columns; // head -> the texts under it
    std::vector<Place> heads;
    for (const auto& [place, line] : drawn) {
        const auto* head = columnHead(place, line);
        if (!head) heads.push_back(place);
        columns[head ? head->first : place].push_back(place);
    }
    // A head that changed (another hero's page, another list) makes a new
    // screen, said whole: only on a screen that stands are the figures that
    // did not change left out.
    bool newScreen = false;
    for (Place head : heads)
        newScreen = newScreen || !saidBefore(head, drawn[head]);
    std::string text;
    for (Place head : heads)
        for (Place place : columns[head]) {
            const std::string& line = drawn[place];
            if (!newScreen && saidBefore(place, line)) continue;
            if (!text.empty()) text += ", ";
            // A figure that changed under a head that did not is said with
            // it: "바우 HP :  70/ 90", not a bare "HP :  70/ 90".
            if (place != head && !newScreen) text += drawn[head] + " ";
            text += line;
        }
    lastSaidDrawn = std::move(drawn);
    drawn.clear();
    // After what a widget said (a menu's first row, a message page).
    speak(text, false);
}

SpeakingForItself::SpeakingForItself()
{
    ++quietDepth;
}

SpeakingForItself::~SpeakingForItself()
{
    --quietDepth;
}

void resetSpeech()
{
    speechOn = false;
    said.clear();
    drawn.clear();
    lastSaidDrawn.clear();
    quietDepth = 0;
    speechOutput = platformSpeak;
}
