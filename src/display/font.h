// font.h -- the compiled-in glyph table (generated from Unifont at build time).
#pragma once

#include <cstdint>

constexpr int FONT_LEAD_FIRST = 0x81;
constexpr int FONT_LEAD_LAST = 0xFE;
constexpr int FONT_TRAIL_FIRST = 0x41;
constexpr int FONT_TRAIL_LAST = 0xFE;
constexpr int FONT_LEADS = FONT_LEAD_LAST - FONT_LEAD_FIRST + 1;
constexpr int FONT_TRAILS = FONT_TRAIL_LAST - FONT_TRAIL_FIRST + 1;

// 256 glyphs of 8x16: 16 bytes each, one per row, bit 7 the leftmost pixel.
extern const unsigned char FONT_HALF_GLYPHS[256 * 16 + 1];
// For each cp949 pair: 0 = no glyph, else 1 + its number in FONT_FULL_GLYPHS.
extern const uint16_t FONT_FULL_INDEX[FONT_LEADS * FONT_TRAILS];
// 16x16 glyphs: 32 bytes each, two per row (left half first).
extern const int FONT_FULL_COUNT;
extern const unsigned char FONT_FULL_GLYPHS[];

// The 8x16 glyph of a single byte.
inline const unsigned char* halfGlyph(uint8_t byte)
{
    return FONT_HALF_GLYPHS + byte * 16;
}

// The 16x16 glyph of a cp949 pair, or null when the pair has none.
inline const unsigned char* fullGlyph(uint8_t lead, uint8_t trail)
{
    if (lead < FONT_LEAD_FIRST || lead > FONT_LEAD_LAST) return nullptr;
    if (trail < FONT_TRAIL_FIRST || trail > FONT_TRAIL_LAST) return nullptr;
    uint16_t n =
        FONT_FULL_INDEX[(lead - FONT_LEAD_FIRST) * FONT_TRAILS + (trail - FONT_TRAIL_FIRST)];
    return n ? FONT_FULL_GLYPHS + (n - 1) * 32 : nullptr;
}
