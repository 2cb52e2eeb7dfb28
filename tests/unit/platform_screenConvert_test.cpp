// The window refresh converts exactly the rows whose pixels or colours changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/screenConvert.h"

namespace {

struct Screen {
    std::vector<uint8_t> image = std::vector<uint8_t>(SCREEN_WIDTH * SCREEN_HEIGHT, 1);
    uint8_t rgb[768] = {};
    std::unique_ptr<ShownScreen> shown = std::make_unique<ShownScreen>();

    void put(int x, int y, uint8_t index) { image[size_t(y) * SCREEN_WIDTH + x] = index; }
    void showAll() { markShown(*shown, image.data(), rgb, 0, SCREEN_HEIGHT); }
    std::pair<int, int> band(int mayFirst = 0, int mayEnd = SCREEN_HEIGHT)
    {
        int first = -1, end = -1;
        changedRows(*shown, image.data(), rgb, mayFirst, mayEnd, first, end);
        return {first, end};
    }
};

TEST(ScreenConvert, ChangedRowsCoverPixelAndColourChangesOnly)
{
    Screen s;
    EXPECT_EQ(s.band(), std::make_pair(0, SCREEN_HEIGHT)) << "nothing shown yet";
    s.put(5, 200, 9);
    s.put(5, 300, 9);
    s.showAll();
    EXPECT_EQ(s.band().first, s.band().second) << "nothing changed";

    s.put(639, 100, 2);
    EXPECT_EQ(s.band(), std::make_pair(100, 101));
    s.showAll();

    s.rgb[3 * 9 + 1] = 77; // a colour used on rows 200 and 300 only
    EXPECT_EQ(s.band(), std::make_pair(200, 301));
    s.showAll();
    s.rgb[3 * 200] = 5; // a colour no pixel uses
    EXPECT_EQ(s.band().first, s.band().second);

    // A row that changed and then changed back uses its new colours.
    s.showAll();
    s.put(0, 479, 200);
    s.showAll();
    s.rgb[3 * 200] = 6;
    EXPECT_EQ(s.band(), std::make_pair(479, 480));

    // Outside the rows the caller says may differ only colours are compared:
    // a palette step still finds its rows, and no other pixel is read.
    s.showAll();
    s.put(3, 10, 50);
    s.put(3, 150, 50);
    s.rgb[3 * 9] = 1;
    EXPECT_EQ(s.band(100, 160), std::make_pair(150, 301));
    s.showAll();
    s.put(3, 20, 51);
    s.put(3, 40, 51);
    EXPECT_EQ(s.band(30, 45), std::make_pair(40, 41));
    EXPECT_EQ(s.band(0, 0).first, s.band(0, 0).second);
}

TEST(ScreenConvert, RowsGoThroughThePaletteIntoAnyPitch)
{
    Screen s;
    for (int x = 0; x < SCREEN_WIDTH; ++x)
        s.put(x, 3, uint8_t(x));
    for (int i = 0; i < 256; ++i) {
        s.rgb[3 * i] = uint8_t(i);
        s.rgb[3 * i + 1] = uint8_t(255 - i);
        s.rgb[3 * i + 2] = 7;
    }
    uint32_t colour[256];
    buildColourTable(s.rgb, colour);
    EXPECT_EQ(colour[16], 0xFF10EF07u);
    // Aligned and unaligned targets with spare bytes at the end of each row.
    for (size_t offset : {size_t(0), size_t(4)}) {
        const int pitch = SCREEN_WIDTH * 4 + 36;
        std::vector<uint8_t> out(size_t(pitch) * 3 + 32, 0xAB);
        convertRows(s.image.data(), colour, out.data() + offset, pitch, 2, 4);
        for (int x : {0, 7, 8, 255, 256, 639}) {
            uint32_t pixel;
            std::memcpy(&pixel, out.data() + offset + pitch + 4 * x, 4);
            EXPECT_EQ(pixel, colour[uint8_t(x)]) << "x " << x << " offset " << offset;
        }
        uint32_t blank;
        std::memcpy(&blank, out.data() + offset + 4 * 100, 4); // row 2 is one colour throughout
        EXPECT_EQ(blank, colour[1]);
        EXPECT_EQ(out[offset + SCREEN_WIDTH * 4], 0xAB) << "bytes past the row untouched";
        EXPECT_EQ(out[offset + pitch * 2], 0xAB) << "only the rows asked for";
    }
}

TEST(ScreenConvert, ScaledRowsRepeatEachPixelAndRow)
{
    Screen s;
    for (int x = 0; x < SCREEN_WIDTH; ++x)
        s.put(x, 1, uint8_t(x));
    uint32_t colour[256];
    for (int i = 0; i < 256; ++i)
        colour[i] = 0xFF000000u | uint32_t(i) * 0x010101u;
    // A window whose rows start 16-byte aligned is written from registers;
    // any other through a line in the cache.
    struct Case {
        int scale;
        bool aligned;
    };
    for (Case c : {Case{1, true}, Case{2, true}, Case{1, false}, Case{2, false}, Case{3, false}}) {
        const int pitch = SCREEN_WIDTH * c.scale * 4 + (c.aligned ? 16 : 8);
        std::vector<uint8_t> buffer(size_t(pitch) * c.scale + 48, 0xAB);
        size_t skew =
            16 + (16 - reinterpret_cast<uintptr_t>(buffer.data()) % 16) % 16 + (c.aligned ? 0 : 4);
        uint8_t* out = buffer.data() + skew;
        convertRowsScaled(s.image.data(), colour, out, pitch, 1, 2, c.scale);
        for (int row = 0; row < c.scale; ++row)
            for (int x : {0, 1, 7, 8, 200, 639})
                for (int k = 0; k < c.scale; ++k) {
                    uint32_t pixel;
                    std::memcpy(&pixel, out + row * pitch + 4 * (x * c.scale + k), 4);
                    EXPECT_EQ(pixel, colour[uint8_t(x)])
                        << c.scale << c.aligned << " " << row << " " << x;
                }
        for (int row = 0; row < c.scale; ++row)
            EXPECT_EQ(out[row * pitch + SCREEN_WIDTH * c.scale * 4], 0xAB)
                << "nothing past the row";
        EXPECT_EQ(out[size_t(pitch) * c.scale], 0xAB) << "only the rows asked for";
        EXPECT_EQ(out[-1], 0xAB) << "nothing before the row";
    }
}

// A window of `scale` whose rows start 16-byte aligned (or not), as the
// display server's shared image would be.
struct Window {
    int scale, pitch;
    std::vector<uint8_t> buffer;
    uint8_t* pixels;
    Window(int scale, bool aligned)
        : scale(scale), pitch(SCREEN_WIDTH * scale * 4 + (aligned ? 64 : 4)),
          buffer(size_t(pitch) * SCREEN_HEIGHT * scale + 64)
    {
        pixels = buffer.data() + (16 - reinterpret_cast<uintptr_t>(buffer.data()) % 16) % 16;
    }
    uint32_t at(int x, int y) const
    {
        uint32_t pixel;
        std::memcpy(&pixel, pixels + size_t(y) * pitch + 4 * x, 4);
        return pixel;
    }
};

// One refresh the way the window does it: the band, the changes in it, noted
// as shown (of the pixels only those in the rows vouched for).
void refresh(Screen& s, Window& w, int mayFirst = 0, int mayEnd = SCREEN_HEIGHT)
{
    int first = 0, end = 0;
    changedRows(*s.shown, s.image.data(), s.rgb, mayFirst, mayEnd, first, end);
    if (first == end) return;
    uint32_t colour[256];
    buildColourTable(s.rgb, colour);
    convertChangedScaled(*s.shown, s.image.data(), s.rgb, colour,
                         w.pixels + size_t(first) * w.scale * w.pitch, w.pitch, first, end, w.scale,
                         mayFirst, mayEnd);
    if (s.shown->valid) {
        first = std::max(first, mayFirst);
        end = std::max(first, std::min(end, mayEnd));
    }
    markShown(*s.shown, s.image.data(), s.rgb, first, end);
}

void expectShows(const Screen& s, const Window& w, const char* when)
{
    uint32_t colour[256];
    buildColourTable(s.rgb, colour);
    for (int y = 0; y < SCREEN_HEIGHT * w.scale; ++y)
        for (int x = 0; x < SCREEN_WIDTH * w.scale; ++x)
            ASSERT_EQ(w.at(x, y), colour[s.image[size_t(y / w.scale) * SCREEN_WIDTH + x / w.scale]])
                << when << ": scale " << w.scale << " x " << x << " y " << y;
}

} // namespace

TEST(ScreenConvert, TheWindowShowsEveryChangeAndRowsWithoutOneAreNotWritten)
{
    for (auto [scale, aligned] : {std::pair{1, true}, {2, true}, {1, false}, {3, true}}) {
        Screen s;
        for (int y = 0; y < SCREEN_HEIGHT; ++y)
            for (int x = 0; x < SCREEN_WIDTH; ++x)
                s.put(x, y, uint8_t(x / 40 + 16 * (y / 60))); // 16 x 8 blocks of colours
        for (int i = 0; i < 768; ++i)
            s.rgb[i] = uint8_t(i * 5);
        Window w(scale, aligned);
        refresh(s, w);
        expectShows(s, w, "first");

        // A palette step that moves a few colours, and pixels changed in two
        // rows far apart: of the rows between only those using a moved
        // colour are written.
        s.rgb[3 * 17] ^= 0x40;      // the second block of rows 60..119
        s.rgb[3 * 100 + 2] ^= 0x40; // no pixel uses it
        s.put(3, 10, 200);
        s.put(600, 400, 201);
        // A marker on row 300, where nothing changed, stays.
        uint8_t* row300 = w.pixels + size_t(300) * scale * w.pitch;
        const uint32_t marker = 0x12345678, kept = w.at(0, 300 * scale);
        std::memcpy(row300, &marker, 4);
        refresh(s, w);
        EXPECT_EQ(w.at(0, 300 * scale), marker)
            << "scale " << scale << ": a row with no change was written";
        std::memcpy(row300, &kept, 4);
        expectShows(s, w, "after the step");

        // A colour every row uses, with drawings vouched for in one band only.
        s.rgb[3 * 1] ^= 0x10;
        s.put(8, 130, 1);
        refresh(s, w, 120, 140);
        expectShows(s, w, "after a drawing");
    }
}

// A fade: palette steps over an image that stays, some colours moving at a
// step and some not, then a drawing and more steps, going back and forth.
// Pictures of few distinct runs of pixels and one of more than are worth
// listing both show right.
TEST(ScreenConvert, PaletteStepsOverAStillImageShowEveryColour)
{
    auto tiles = [](int x, int y) { return uint8_t((x / 8 + 3 * (y / 16)) % 40); };
    auto noise = [](int x, int y) {
        return uint8_t((x * 7919u + y * 104729u) * 2654435761u >> 24);
    };
    for (auto picture : {+tiles, +noise})
        for (auto [scale, aligned] : {std::pair{1, true}, {2, true}, {1, false}}) {
            Screen s;
            for (int y = 0; y < SCREEN_HEIGHT; ++y)
                for (int x = 0; x < SCREEN_WIDTH; ++x)
                    s.put(x, y, picture(x, y));
            uint8_t stored[768];
            for (int i = 0; i < 768; ++i)
                stored[i] = uint8_t(i * 7 + 40);
            std::memcpy(s.rgb, stored, 768);
            Window w(scale, aligned);
            refresh(s, w);
            auto step = [&](int k) {
                // Odd entries dim at every step, even ones every third.
                for (int i = 0; i < 768; ++i)
                    if ((i / 3) % 2 == 1 || k % 3 == 0) s.rgb[i] = uint8_t(stored[i] * k / 12);
                refresh(s, w, 0, 0); // nothing drawn: the image is the one shown
            };
            for (int k = 11; k >= 6; --k) {
                step(k);
                expectShows(s, w, "a fade step");
            }
            s.put(20, 200, 255);
            s.put(21, 201, 254);
            refresh(s, w, 200, 202);
            expectShows(s, w, "a drawing between the steps");
            // Back and forth: the colours of the last step before the
            // drawing come again while the window shows others.
            for (int k : {5, 6, 5, 3, 0}) {
                step(k);
                expectShows(s, w, "a step after the drawing");
            }
        }
}

// A rotation of a few entries (water) over a still image: every run of eight
// pixels holding one of them shows its new colour, runs holding none are
// left as the window has them (where its rows are aligned), drawings in
// between included.
TEST(ScreenConvert, ARotationOfAFewColoursWritesOnlyTheRunsThatUseThem)
{
    constexpr int FIRST = 139, LAST = 143;
    for (auto [scale, aligned] : {std::pair{1, true}, {2, true}, {1, false}}) {
        Screen s;
        for (int y = 0; y < SCREEN_HEIGHT; ++y)
            for (int x = 0; x < SCREEN_WIDTH; ++x)
                s.put(x, y, uint8_t((x / 8 + y) % 60)); // no water
        // Water at the row's ends, on both sides of a 16-pixel boundary, and
        // a diagonal river; entry 141 sits inside the range but never moves.
        for (int y = 100; y < 200; ++y) {
            s.put(0, y, FIRST);
            s.put(639, y, LAST);
            s.put(15, y, FIRST + 1);
            s.put(16, y, FIRST + 3);
            for (int x = 2 * y; x < 2 * y + 40; ++x)
                s.put(x, y, uint8_t(FIRST + (x + y) % 5));
        }
        for (int i = 0; i < 768; ++i)
            s.rgb[i] = uint8_t(i * 11 + 3);
        Window w(scale, aligned);
        refresh(s, w);
        const int markX = 100 * scale, markY = 150 * scale; // a run with no water
        const uint32_t marker = 0x12345678, kept = w.at(markX, markY);
        std::memcpy(w.pixels + size_t(markY) * w.pitch + 4 * markX, &marker, 4);
        auto rotate = [&]() {
            uint8_t first[3];
            std::memcpy(first, s.rgb + 3 * FIRST, 3);
            for (int i = FIRST; i < LAST; ++i)
                if (i != 141 && i + 1 != 141) std::memcpy(s.rgb + 3 * i, s.rgb + 3 * (i + 1), 3);
            std::memcpy(s.rgb + 3 * LAST, first, 3);
            refresh(s, w, 0, 0); // nothing drawn: the image is the one shown
        };
        for (int step = 0; step < 6; ++step) {
            rotate();
            // (A window whose rows are not aligned gets every changed row whole.)
            if (aligned) {
                EXPECT_EQ(w.at(markX, markY), marker)
                    << "scale " << scale << ": a dry run was written";
            }
            std::memcpy(w.pixels + size_t(markY) * w.pitch + 4 * markX, &kept, 4);
            expectShows(s, w, "a rotation");
            std::memcpy(w.pixels + size_t(markY) * w.pitch + 4 * markX, &marker, 4);
        }
        std::memcpy(w.pixels + size_t(markY) * w.pitch + 4 * markX, &kept, 4);
        s.put(300, 120, FIRST); // the river grows between two steps
        refresh(s, w, 120, 121);
        rotate();
        expectShows(s, w, "a rotation after a drawing");
    }
}
