// palette.cpp -- the master palette, the four fades and the colour rotation.
#include <cstring>
#include <vector>

#include "core/files.h"
#include "core/hostCalls.h"
#include "core/quit.h"
#include "display/display.h"

// Loads the master palette and animates the hardware colours without touching a pixel. Each effect
// builds a 256-entry table per step and sends it through paletteStep to the host. The effects do
// nothing until the device is ready in 8-bit mode and createPalette has filled storedPalette,
// which they read but never change.
uint8_t masterPalette[768];

namespace {

constexpr int PALETTE_FILE_HEADER = 18;
constexpr int WHITE_STEPS = 256;

void toEntries(const uint8_t* rgb, PaletteEntry* table)
{
    for (int e = 0; e < 256; ++e)
        table[e] = PaletteEntry{rgb[3 * e], rgb[3 * e + 1], rgb[3 * e + 2], 0};
}

// A fade that was cut short by a quit leaves at once: nobody sees the rest.
bool stopEffect()
{
    return gameQuitting();
}

// Nothing polls the keys during a fade; a key tapped then is not carried
// into the screen it brings up (one tap in the logo's fade skipped the logo).
void endOfFade()
{
    host.forgetKeyTaps();
}

} // namespace

void decodePaletteFile(const uint8_t* bytes, size_t size, uint8_t* rgbOut)
{
    std::memset(rgbOut, 0, 768);
    // Scaling by 4 takes 63 to 252; the cast keeps only the low eight bits, so larger inputs would
    // wrap.
    for (size_t i = 0; i < 768 && PALETTE_FILE_HEADER + i < size; ++i)
        rgbOut[i] = static_cast<uint8_t>(bytes[PALETTE_FILE_HEADER + i] * 4);
}

void loadMasterPalette()
{
    std::vector<uint8_t> bytes;
    // On a failed read masterPalette keeps its contents, which are all zero at start-up.
    if (!readWholeFile(dataFile("112.pal"), bytes, PALETTE_FILE_HEADER + 768)) return;
    decodePaletteFile(bytes.data(), bytes.size(), masterPalette);
}

bool DisplayDevice::paletteEffectsOn() const
{
    return ready_ && hasPalette_ && bitsPerPixel == 8;
}

void DisplayDevice::paletteStep(const PaletteEntry* table)
{
    uint8_t rgb[768];
    for (int e = 0; e < 256; ++e) {
        rgb[3 * e] = table[e].red;
        rgb[3 * e + 1] = table[e].green;
        rgb[3 * e + 2] = table[e].blue;
    }
    host.setPalette(rgb);
}

void DisplayDevice::fadeOut()
{
    if (!paletteEffectsOn()) return;
    host.trace("fade out");
    PaletteEntry table[256];
    // Ends at k = 1, not 0: a channel of 255 finishes at 2, and one below 110 at 0.
    for (int k = FADE_STEPS; k >= 1 && !stopEffect(); --k) {
        scaleStored(k, table);
        paletteStep(table);
    }
    endOfFade();
}

void DisplayDevice::fadeIn()
{
    if (!paletteEffectsOn()) return;
    host.trace("fade in");
    PaletteEntry table[256];
    // Starts at black and ends at k = 109, where a channel of 255 shows as 252.
    for (int k = 0; k < FADE_STEPS && !stopEffect(); ++k) {
        scaleStored(k, table);
        paletteStep(table);
    }
    endOfFade();
}

void DisplayDevice::scaleStored(int k, PaletteEntry* table) const
{
    for (int e = 0; e < 256; ++e) {
        const PaletteEntry& s = storedPalette[e];
        // Multiplying before dividing keeps the precision, and the int product cannot overflow:
        // 200 at k = 55 is 11000 / 110 = 100.
        table[e] = PaletteEntry{static_cast<uint8_t>(s.red * k / FADE_STEPS),
                                static_cast<uint8_t>(s.green * k / FADE_STEPS),
                                static_cast<uint8_t>(s.blue * k / FADE_STEPS), 0};
    }
}

void DisplayDevice::fadeToWhite()
{
    if (!paletteEffectsOn()) return;
    host.trace("fade towhite");
    uint8_t rgb[768];
    // Starts from the host's current palette, not storedPalette, so rotated colours fade from
    // where they are.
    host.getPalette(rgb);
    // A channel at 0 needs 255 steps to reach 255; brighter ones get there sooner and wait.
    for (int step = 0; step < WHITE_STEPS && !stopEffect(); ++step) {
        for (uint8_t& channel : rgb)
            if (channel < 255) ++channel;
        PaletteEntry table[256];
        toEntries(rgb, table);
        paletteStep(table);
    }
    endOfFade();
}

void DisplayDevice::fadeFromWhite()
{
    if (!paletteEffectsOn()) return;
    host.trace("fade fromwhite");
    PaletteEntry table[256];
    for (PaletteEntry& e : table)
        e = PaletteEntry{255, 255, 255, 0};
    for (int step = 0; step < WHITE_STEPS && !stopEffect(); ++step) {
        for (int e = 0; e < 256; ++e) {
            // Each channel stops at its own stored value: 200 is reached after 55 steps, 0 after
            // 255.
            if (table[e].red > storedPalette[e].red) --table[e].red;
            if (table[e].green > storedPalette[e].green) --table[e].green;
            if (table[e].blue > storedPalette[e].blue) --table[e].blue;
        }
        paletteStep(table);
    }
    endOfFade();
}

void DisplayDevice::rotatePalette(int first, int last)
{
    if (!paletteEffectsOn() || first < 0 || last > 255 || first > last) return;
    uint8_t rgb[768];
    host.getPalette(rgb);
    PaletteEntry table[256];
    toEntries(rgb, table);
    // Saved first because the loop overwrites it. For 139 to 143, entries 140 to 143 each move
    // down one and the old 139 lands at 143, so five calls restore the order.
    PaletteEntry kept = table[first];
    for (int i = first; i < last; ++i)
        table[i] = table[i + 1];
    table[last] = kept;
    paletteStep(table);
}

void cyclePalette()
{
    if (display) display->rotatePalette(PALETTE_CYCLE_FIRST, PALETTE_CYCLE_LAST);
}
