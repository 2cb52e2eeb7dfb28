// Boxes, lines, panels and text: the pixel geometry the menus and panels are laid out on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/text.h"
#include "display/font.h"
#include "fakeHost.h"

namespace {

// Fills both surfaces with 200, an index that no test here draws with, so a pixel left untouched
// can be told from a painted one. The base SetUp has to run first because the display is used
// straight after it.
class DrawingTest : public FakeHostTest {
  protected:
    void SetUp() override
    {
        FakeHostTest::SetUp();
        // Each entry becomes the same grey except number 9, whose three bytes start at offset 27.
        // The ring of a box is then expected as 9, so a black fixed at index 0 would fail.
        std::memset(masterPalette, 0x80, sizeof masterPalette);
        masterPalette[3 * 9] = masterPalette[3 * 9 + 1] = masterPalette[3 * 9 + 2] =
            0; // black is 9
        display->clearSurface(VISIBLE, 200);
        display->clearSurface(BACK, 200);
    }
    void TearDown() override
    {
        std::memset(masterPalette, 0, sizeof masterPalette);
        FakeHostTest::TearDown();
    }
    static uint8_t at(int x, int y) { return FakeHost::visiblePixel(x, y); }
    // Leftmost and rightmost columns of row y holding `index`, or {-1, -1}.
    static std::pair<int, int> span(int y, uint8_t index)
    {
        // Only the outermost matches are kept, so a gap between them goes unnoticed: two separate
        // uprights give the same span as one solid row.
        int first = -1, last = -1;
        for (int x = 0; x < 640; ++x) {
            if (at(x, y) != index) continue;
            if (first < 0) first = x;
            last = x;
        }
        return {first, last};
    }
};

// The pixels a 3-wide line covers by its definition: a 3x3 square at every
// point of the thin line, clipped to the surface.
std::vector<uint8_t> squaresAlongTheLine(int x1, int y1, int x2, int y2)
{
    std::vector<uint8_t> covered(640 * 480, 0);
    int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    // Bresenham's line with dy held negative. `twice` is taken once per pass, so both axes may
    // step together: from 0,0 to 2,1 the error starts at 1 and the points are 0,0, then 1,1, then
    // 2,1.
    for (int error = dx + dy;;) {
        for (int y = y1 - 1; y <= y1 + 1; ++y)
            for (int x = x1 - 1; x <= x1 + 1; ++x)
                if (x >= 0 && y >= 0 && x < 640 && y < 480) covered[size_t(y) * 640 + x] = 1;
        // The end is tested after the square is marked, so a line of zero length still covers one
        // 3x3 square.
        if (x1 == x2 && y1 == y2) break;
        int twice = 2 * error;
        if (twice >= dy) error += dy, x1 += sx;
        if (twice <= dx) error += dx, y1 += sy;
    }
    return covered;
}

} // namespace

TEST_F(DrawingTest, BoxFillsInsideItsBlackRing)
{
    int changes = FakeHost::visibleChanges;
    drawBox(VISIBLE, 10, 10, 20, 20, 33);
    EXPECT_GT(FakeHost::visibleChanges, changes);
    // Right and bottom are exclusive: corners 10 and 20 paint pixels 10 to 19, with the ring on 10
    // and 19 and the fill on 11 to 18. The loops go one pixel further on each side to catch
    // spilling.
    for (int y = 9; y <= 20; ++y) {
        for (int x = 9; x <= 20; ++x) {
            bool outside = x < 10 || x > 19 || y < 10 || y > 19;
            bool ring = !outside && (x == 10 || x == 19 || y == 10 || y == 19);
            uint8_t expected = outside ? 200 : ring ? 9 : 33;
            ASSERT_EQ(at(x, y), expected) << x << "," << y;
        }
    }
}

TEST_F(DrawingTest, PanelBevelsSitAroundItsBox)
{
    // The outer lines run six pixels outside the given edges: 91 - 6 = 85, 191 + 6 = 197, 200 - 6
    // = 194 and 220 + 6 = 226. They are 15 at left and top and 0 at right and bottom; the inner
    // bevel swaps the two.
    drawPanel(VISIBLE, 91, 200, 191, 220, 5, 33);
    EXPECT_EQ(at(100, 205), 33);        // inside
    EXPECT_EQ(span(210, 15).first, 84); // outer left line on x = 85, 3 wide
    EXPECT_EQ(at(197, 210), 0);         // outer right line on x = 197
    EXPECT_EQ(at(198, 210), 0);
    EXPECT_EQ(at(199, 210), 200);
    EXPECT_EQ(at(120, 194), 15); // outer top on y = 194
    EXPECT_EQ(at(120, 226), 0);  // outer bottom on y = 226
    EXPECT_EQ(at(120, 227), 0);
    EXPECT_EQ(at(120, 228), 200);
    EXPECT_EQ(at(90, 210), 0);   // inner left, sunken
    EXPECT_EQ(at(192, 210), 15); // inner right
    EXPECT_EQ(at(150, 199), 0);  // inner top
    EXPECT_EQ(at(150, 221), 15); // inner bottom
}

TEST_F(DrawingTest, FrameLinesAreThreePixelsWideCentredOnTheirPoints)
{
    // Lines centred on x = 100 and x = 200 cover 99 to 101 and 199 to 201. Hence the span 99 to
    // 201 in every row, while columns 102 and 198 between the uprights keep the background.
    drawFrame(VISIBLE, 100, 100, 200, 150, 44);
    EXPECT_EQ(span(99, 44), (std::pair{99, 201}));
    EXPECT_EQ(span(101, 44), (std::pair{99, 201}));
    EXPECT_EQ(span(125, 44), (std::pair{99, 201}));
    EXPECT_EQ(at(102, 125), 200);
    EXPECT_EQ(at(198, 125), 200);
    EXPECT_EQ(span(102, 44).first, 99);
    // Lines running off the surface are clipped, not written out of bounds.
    drawLine(BACK, -50, -50, 700, 500, 44);
    drawFrame(VISIBLE, 630, 470, 660, 490, 44);
    EXPECT_EQ(at(639, 470), 44);
}

TEST_F(DrawingTest, LinesCoverExactlyTheSquaresAlongThemEvenOffTheSurface)
{
    // The cases include both directions of one line, single points, lines that enter or leave the
    // surface, and one wholly to its right, 700,10 to 720,30, which must change no pixel.
    const struct {
        int x1, y1, x2, y2;
    } lines[] = {
        {100, 100, 200, 100}, {200, 100, 100, 100}, {5, 0, 5, 479},       {-10, 240, 700, 240},
        {0, 0, 0, 0},         {639, 479, 639, 479}, {320, -5, 320, 3},    {-3, -3, 10, 7},
        {630, 20, 700, 90},   {10, 470, 60, 300},   {-50, 478, 690, 481}, {700, 10, 720, 30},
    };
    for (const auto& l : lines) {
        SCOPED_TRACE(std::to_string(l.x1) + "," + std::to_string(l.y1) + " to " +
                     std::to_string(l.x2) + "," + std::to_string(l.y2));
        display->clearSurface(VISIBLE, 200);
        drawLine(VISIBLE, l.x1, l.y1, l.x2, l.y2, 44);
        std::vector<uint8_t> covered = squaresAlongTheLine(l.x1, l.y1, l.x2, l.y2);
        int wrong = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                wrong += at(x, y) != (covered[size_t(y) * 640 + x] ? 44 : 200);
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(DrawingTest, BoxesAreClippedAndTakeTheirCornersInEitherOrder)
{
    // Boxes one pixel wide or high are all ring. The one from -5 to 4 shows its ring only at
    // column 3 and row 3, 200 to 190 paints 190 to 199, and the last has no width and paints
    // nothing.
    const struct {
        int left, top, right, bottom;
    } boxes[] = {{10, 10, 11, 11},     {30, 30, 31, 40},     {50, 50, 60, 51}, {-5, -5, 4, 4},
                 {635, 475, 650, 490}, {200, 200, 190, 190}, {70, 70, 70, 80}};
    for (const auto& b : boxes) {
        SCOPED_TRACE(std::to_string(b.left) + "," + std::to_string(b.top) + " to " +
                     std::to_string(b.right) + "," + std::to_string(b.bottom));
        display->clearSurface(VISIBLE, 200);
        drawBox(VISIBLE, b.left, b.top, b.right, b.bottom, 33);
        int left = std::min(b.left, b.right), right = std::max(b.left, b.right);
        int top = std::min(b.top, b.bottom), bottom = std::max(b.top, b.bottom);
        int wrong = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                bool inside = x >= left && x < right && y >= top && y < bottom;
                bool ring = x == left || x == right - 1 || y == top || y == bottom - 1;
                wrong += at(x, y) != (!inside ? 200 : ring ? 9 : 33);
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(DrawingTest, TextTakesEightPixelsPerByteAndHangulPairsSixteen)
{
    const char* text = T("가A"); // a Hangul pair, then one byte
    ASSERT_EQ(std::strlen(text), 3u);
    drawText(VISIBLE, 40, 60, text, 77);
    const unsigned char* hangul = fullGlyph(0xB0, 0xA1);
    ASSERT_NE(hangul, nullptr);
    for (int row = 0; row < 16; ++row) {
        for (int col = 0; col < 16; ++col) {
            // A full glyph has two bytes per row with the leftmost pixel in the top bit: column 9
            // is bit 0x40 of the second byte. Clear bits leave the background as it was.
            bool ink = hangul[row * 2 + col / 8] & (0x80 >> (col % 8));
            ASSERT_EQ(at(40 + col, 60 + row), ink ? 77 : 200) << row << "," << col;
        }
        for (int col = 0; col < 8; ++col) {
            bool ink = halfGlyph('A')[row] & (0x80 >> col);
            ASSERT_EQ(at(56 + col, 60 + row), ink ? 77 : 200) << row << "," << col;
        }
    }
    EXPECT_EQ(span(60 + 16, 77).first, -1); // 16 rows high
    // Three bytes from x = 40 take 24 pixels, so the last column is 63.
    EXPECT_LE(span(68, 77).second, 63);     // nothing past the third byte's cell

    int changes = FakeHost::visibleChanges;
    drawText(VISIBLE, 0, 0, "", 77);
    EXPECT_EQ(FakeHost::visibleChanges, changes); // an empty text draws nothing at all
}

TEST_F(DrawingTest, BackDrawingShowsOnlyAfterPresentAndVisibleDrawingGoesWithIt)
{
    // The two texts differ in colour and place, so row 5 alone tells which surface is in view
    // before and after the exchange.
    drawText(BACK, 0, 0, "X", 5);
    drawText(VISIBLE, 100, 0, "X", 6);
    EXPECT_EQ(span(5, 5).first, -1);
    EXPECT_NE(span(5, 6).first, -1);
    display->present();
    EXPECT_NE(span(5, 5).first, -1);
    EXPECT_EQ(span(5, 6).first, -1);

    // After shut-down there is no display: drawing does nothing and is safe.
    shutdownGame();
    // No pixel is checked from here on; the test passes if each call returns without a display to
    // draw on.
    drawText(VISIBLE, 0, 0, "X", 1);
    drawBox(VISIBLE, 0, 0, 10, 10, 1);
    drawPanel(BACK, 10, 10, 20, 20, 2, 1);
    showPicture("logo.dta");
}
