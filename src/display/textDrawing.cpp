// textDrawing.cpp -- cp949 text in 8x16 and 16x16 glyphs, background left as it is.
#include "core/speech.h"
#include "display/canvas.h"
#include "display/font.h"

namespace {

void drawGlyph(Canvas& canvas, int x, int y, const unsigned char* rows, int bytesPerRow,
               uint8_t colour)
{
    for (int row = 0; row < 16; ++row) {
        for (int part = 0; part < bytesPerRow; ++part) {
            uint8_t bits = rows[row * bytesPerRow + part];
            for (int bit = 0; bit < 8; ++bit)
                if (bits & (0x80 >> bit)) canvas.put(x + part * 8 + bit, y + row, colour);
        }
    }
}

bool isLead(uint8_t b)
{
    return b >= FONT_LEAD_FIRST && b <= FONT_LEAD_LAST;
}
bool isTrail(uint8_t b)
{
    return b >= FONT_TRAIL_FIRST && b <= FONT_TRAIL_LAST;
}

} // namespace

void drawText(DrawTarget target, int x, int y, const char* text, int colour)
{
    if (!text || !*text) return;
    noteDrawnText(x, y, text);
    Canvas canvas(target);
    if (!canvas) return;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    uint8_t c = static_cast<uint8_t>(colour);
    while (*p) {
        if (isLead(p[0]) && isTrail(p[1])) {
            // A pair without a glyph still takes its two cells, so the rest
            // of the line stays where its author put it.
            if (const unsigned char* glyph = fullGlyph(p[0], p[1]))
                drawGlyph(canvas, x, y, glyph, 2, c);
            x += 16;
            p += 2;
        } else {
            drawGlyph(canvas, x, y, halfGlyph(p[0]), 1, c);
            x += 8;
            ++p;
        }
    }
}
