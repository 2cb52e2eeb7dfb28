// boxes.cpp -- filled boxes, 3-pixel lines, frames and bevelled panels.
#include <cstdlib>
#include <utility>

#include "display/canvas.h"

namespace {

// The palette entry nearest to black, for the edge of every box.
uint8_t blackIndex()
{
    // The start value exceeds the largest possible distance, 3 * 255 * 255 = 195075, so some entry
    // is always chosen. Among equals the lowest index wins.
    int best = 0, bestDistance = 1 << 30;
    for (int e = 0; e < 256; ++e) {
        int r = masterPalette[3 * e], g = masterPalette[3 * e + 1], b = masterPalette[3 * e + 2];
        int distance = r * r + g * g + b * b;
        if (distance < bestDistance) {
            best = e;
            bestDistance = distance;
        }
    }
    return static_cast<uint8_t>(best);
}

// A line three pixels wide: a 3x3 square at every point of the thin line.
void thickLine(Canvas& canvas, int x1, int y1, int x2, int y2, uint8_t colour)
{
    // Bresenham's line with dy kept negative, so one error term serves every direction. From (0,0)
    // to (4,2) it visits (1,1), (2,1), (3,2) and (4,2).
    int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        for (int oy = -1; oy <= 1; ++oy)
            for (int ox = -1; ox <= 1; ++ox)
                canvas.put(x1 + ox, y1 + oy, colour);
        // Tested after drawing, so a line of no length still leaves one 3x3 square.
        if (x1 == x2 && y1 == y2) break;
        // Taken once for both tests, so that a single round can step in x and y together.
        int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x1 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y1 += sy;
        }
    }
}

} // namespace

void drawBox(DrawTarget target, int left, int top, int right, int bottom, int colour)
{
    Canvas canvas(target);
    if (!canvas) return;
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    uint8_t edge = blackIndex(), fill = static_cast<uint8_t>(colour);
    // Right and bottom are exclusive: 30 to 607 fills columns 30 to 606, and equal edges draw
    // nothing. A box one or two pixels wide is all edge.
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            bool ring = x == left || x == right - 1 || y == top || y == bottom - 1;
            canvas.put(x, y, ring ? edge : fill);
        }
    }
}

void drawLine(DrawTarget target, int x1, int y1, int x2, int y2, int colour)
{
    Canvas canvas(target);
    if (canvas) thickLine(canvas, x1, y1, x2, y2, static_cast<uint8_t>(colour));
}

// Unlike a box, a frame includes its right and bottom edges and spreads one pixel beyond them: 201
// to 241 covers columns 200 to 242. The sides can start or stop a pixel short because the thick
// lines still fill the corners.
void drawFrame(DrawTarget target, int left, int top, int right, int bottom, int colour)
{
    drawLine(target, left, top, right, top, colour);
    drawLine(target, left, top + 1, left, bottom, colour);
    drawLine(target, left + 1, bottom, right, bottom, colour);
    drawLine(target, right, top + 1, right, bottom - 1, colour);
}

void drawPanel(DrawTarget target, int left, int top, int right, int bottom, int margin, int colour)
{
    constexpr int LIGHT = 15, DARK = 0;
    // The fill goes first, since the bevel lines overlap its rim. For left 91, right 191 and
    // margin 5 it spans 86 to 196, with the outer lines centred on 85 and 197.
    drawBox(target, left - margin, top - margin, right + margin, bottom + margin, colour);
    int L = left - margin - 1, T = top - margin - 1, R = right + margin + 1,
        B = bottom + margin + 1;
    drawLine(target, L, T, L, B, LIGHT);
    drawLine(target, L, T, R, T, LIGHT);
    drawLine(target, L, B, R, B, DARK);
    drawLine(target, R, T, R, B, DARK);
    int l = left - 1, t = top - 1, r = right + 1, b = bottom + 1;
    // The colours are swapped against the outer bevel, so the panel looks raised and its inner
    // field sunken.
    drawLine(target, l, t, l, b, DARK);
    drawLine(target, l, t, r, t, DARK);
    drawLine(target, l, b, r, b, LIGHT);
    drawLine(target, r, t, r, b, LIGHT);
}
