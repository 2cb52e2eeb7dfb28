// storyText.cpp -- the centred story lines of "demo.txt", one every fifth of a second.
#include <cstring>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/quit.h"
#include "core/speech.h"
#include "display/display.h"
#include "input/input.h"
#include "platform/platform.h"
#include "widgets/widgets.h"

namespace {

constexpr int TOP = 40;
constexpr int LINE_SPACING = 20;
constexpr int BYTE_WIDTH = 8;
constexpr int SHADOW_COLOUR = 0;
constexpr int TEXT_COLOUR = 10;
constexpr unsigned LINE_PAUSE_MS = 200;

} // namespace

void showDemoText(const char* key)
{
    std::vector<uint8_t> bytes;
    if (gameQuitting() || !readWholeFile(dataFile("demo.txt"), bytes)) return;
    std::vector<std::string> lines = findTextEntry(std::string(bytes.begin(), bytes.end()), key);
    for (size_t i = 0; i < lines.size(); ++i) {
        const char* text = lines[i].c_str();
        int x = (SCREEN_WIDTH - BYTE_WIDTH * static_cast<int>(std::strlen(text))) / 2;
        int y = TOP + LINE_SPACING * static_cast<int>(i);
        {
            // The dark copy one pixel lower right gives the bright text its shadow.
            SpeakingForItself quiet;
            drawText(VISIBLE, x, y, text, SHADOW_COLOUR);
            drawText(VISIBLE, x - 1, y - 1, text, TEXT_COLOUR);
        }
        // Each line after the one before, as the page fills.
        speak(lines[i], i == 0);
        delay(LINE_PAUSE_MS);
        if (gameQuitting()) return;
    }
}
