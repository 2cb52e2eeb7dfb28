// The field view: the diamond's anchors, drawing order, characters, the hero's
// poses and the overlay, checked on chosen pixels of a small sprite world.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/gameState.h"
#include "fakeHost.h"
#include "field/field.h"

namespace {

struct Frame {
    int width, height;
    std::vector<uint8_t> pixels; // row by row; 255 is see-through
};

Frame solid(int width, int height, uint8_t colour)
{
    return {width, height, std::vector<uint8_t>(size_t(width) * height, colour)};
}

// A figure 3x2 whose left and right columns differ, so mirroring shows.
Frame figure(uint8_t left, uint8_t right)
{
    return {3, 2, {left, 255, right, left, 255, right}};
}

SpriteSet* makeSet(const std::vector<Frame>& frames)
{
    std::vector<uint8_t> file(30, 0);
    for (const Frame& f : frames) {
        const uint8_t header[6] = {uint8_t(f.width),
                                   uint8_t(f.width >> 8),
                                   uint8_t(f.height),
                                   uint8_t(f.height >> 8),
                                   0,
                                   0};
        file.insert(file.end(), header, header + 6);
        file.insert(file.end(), f.pixels.begin(), f.pixels.end());
    }
    auto* set = new SpriteSet(display);
    decodeTileFile(set, file.data(), file.size(), int(frames.size()));
    return set;
}

void setCell(int column, int row, int ground, int object = 0)
{
    fieldMap.groundLayer[row * MAP_SIDE + column] = static_cast<int8_t>(ground);
    fieldMap.objectLayer[row * MAP_SIDE + column] = static_cast<int8_t>(object);
}

void setNpc(int k, int id, int base, int pose)
{
    fieldMap.npcs[k].id = static_cast<int8_t>(id);
    fieldMap.npcs[k].spriteBase = static_cast<int8_t>(base);
    fieldMap.npcs[k].pose = static_cast<int8_t>(pose);
}

class FieldView : public FakeHostTest {
  protected:
    void SetUp() override
    {
        FakeHostTest::SetUp();
        std::memset(&gameState, 0, sizeof gameState);
        std::memset(&fieldMap, 0, sizeof fieldMap);
        // Ground: frame 0 is see-through, 1..4 single pixels, 5 a tall pillar.
        landSprites = makeSet({solid(1, 1, 255), solid(1, 1, 21), solid(1, 1, 22), solid(1, 1, 23),
                               solid(1, 1, 24), solid(1, 20, 25)});
        // Hero frames 0..3, then characters: 4 wide, 5 narrow, 6 never shown.
        characterSprites = makeSet({figure(30, 31), figure(32, 33), figure(34, 35), figure(36, 37),
                                    solid(5, 2, 60), figure(70, 71), solid(3, 2, 80)});
        Frame overlay = solid(640, 480, 255);
        overlay.pixels[187 * 640 + 64] = 99; // over the left corner
        frameSprites = makeSet({solid(1, 1, 1), solid(1, 1, 1), overlay});
        gameState.posX = 30; // a new game's view: the hero on (38, 58)
        gameState.posY = 50;
    }
    uint8_t pixel(int x, int y) const { return FakeHost::visiblePixel(x, y); }
};

} // namespace

TEST_F(FieldView, DiamondAnchorsOrderAndOverlay)
{
    setCell(30, 50, 1);    // top corner, view (0, 0)
    setCell(46, 50, 2);    // right corner, view (0, 16)
    setCell(46, 66, 3);    // bottom corner, view (16, 16): the layer's last row
    setCell(30, 66, 4);    // left corner, under the overlay's pixel
    setCell(31, 50, -100); // a ground byte of 128 or more
    // Two entries with one code on view (4, 4); one entry whose code is nowhere.
    setCell(34, 54, 0, 90);
    setNpc(0, 90, 4, 0);
    setNpc(1, 90, 5, 4); // pose 4: frame 5 mirrored
    setNpc(2, 91, 6, 0);
    // The tall ground of view (5, 5) is drawn after row 4 and covers its figure.
    setCell(35, 55, 5);
    drawFieldView();

    EXPECT_EQ(FakeHost::presents, 1);
    EXPECT_EQ(pixel(320, 59), 21);
    EXPECT_EQ(pixel(576, 187), 22);
    EXPECT_EQ(pixel(320, 315), 23);
    EXPECT_EQ(pixel(64, 187), 99); // the overlay is drawn last
    EXPECT_EQ(pixel(336, 67), 0);  // no ground tile: the cleared background
    // View (4, 4) anchors figures at (320, 122): the wide one shows at its
    // edges, the second entry (mirrored) over it, the pillar over both.
    EXPECT_EQ(pixel(318, 121), 60);
    EXPECT_EQ(pixel(319, 121), 71);
    EXPECT_EQ(pixel(321, 121), 70);
    EXPECT_EQ(pixel(320, 121), 25);
    EXPECT_EQ(pixel(322, 120), 60);
    for (uint8_t p : FakeHost::visible)
        ASSERT_NE(p, 80);
    for (uint8_t p : FakeHost::back)
        ASSERT_NE(p, 80);
}

TEST_F(FieldView, HeroPosesAndCoversACharacterOnHisCell)
{
    setCell(38, 58, 0, 95);
    setNpc(0, 95, 4, 0);
    struct Case {
        int facing;
        uint8_t left, right;
    };
    for (Case c : {Case{0, 30, 31}, Case{3, 36, 37}, Case{5, 33, 32}, Case{6, 35, 34}}) {
        gameState.facing = static_cast<int8_t>(c.facing);
        drawFieldView();
        // The hero stands at (320, 186), two pixels above his tile's anchor.
        EXPECT_EQ(pixel(319, 185), c.left) << c.facing;
        EXPECT_EQ(pixel(321, 184), c.right) << c.facing;
        EXPECT_EQ(pixel(318, 185), 60) << c.facing; // the character beneath him
        EXPECT_EQ(pixel(320, 185), 60) << c.facing; // shows through his see-through middle
        EXPECT_EQ(pixel(319, 186), 0) << c.facing;
    }
}

// Standing still, the field is drawn every pass; once both surfaces hold the
// frame it is exchanged as it is, and anything that could have changed either
// surface or the view makes it drawn again.
TEST_F(FieldView, AnUnchangedViewIsExchangedNotDrawnAgain)
{
    setCell(38, 58, 1);
    setCell(36, 56, 0, 90);
    setNpc(0, 90, 4, 0);
    drawFieldView();
    const std::vector<uint8_t> frame(FakeHost::shown, FakeHost::shown + 640 * 480);
    auto expectFrame = [&](const char* what) {
        EXPECT_TRUE(FakeHost::visible == frame) << what;
        EXPECT_TRUE(FakeHost::back == frame) << what;
    };
    drawFieldView();
    drawFieldView();
    drawFieldView();
    EXPECT_EQ(FakeHost::presents, 4);
    EXPECT_EQ(FakeHost::unchangedPresents, 3);
    expectFrame("standing still");

    struct Disturbance {
        const char* what;
        void (*apply)();
    };
    const Disturbance disturbances[] = {
        {"drawn on the back surface", [] { display->clearSurface(BACK, 7); }},
        {"drawn on the visible surface", [] { drawText(VISIBLE, 300, 150, "ab", 9); }},
        {"presented by someone else", [] { display->present(); }},
    };
    for (const Disturbance& d : disturbances) {
        d.apply();
        int unchanged = FakeHost::unchangedPresents;
        drawFieldView();
        EXPECT_EQ(FakeHost::unchangedPresents, unchanged) << d.what;
        drawFieldView();
        drawFieldView();
        EXPECT_EQ(FakeHost::unchangedPresents, unchanged + 2) << d.what;
        expectFrame(d.what);
    }

    // Out of sight a character may walk and turn: the frame stays as it is.
    setCell(5, 5, 0, 91);
    setNpc(3, 91, 4, 0);
    drawFieldView();
    setNpc(3, 91, 4, 2);
    setCell(5, 5, 0);
    setCell(6, 5, 0, 91);
    int unchanged = FakeHost::unchangedPresents;
    drawFieldView();
    EXPECT_EQ(FakeHost::unchangedPresents, unchanged + 1);

    setNpc(0, 90, 4, 1); // a character in view turns
    unchanged = FakeHost::unchangedPresents;
    drawFieldView();
    EXPECT_EQ(FakeHost::unchangedPresents, unchanged);
    EXPECT_FALSE(std::equal(frame.begin(), frame.end(), FakeHost::shown));
}

TEST_F(FieldView, NothingWithoutADisplay)
{
    DisplayDevice* saved = display;
    display = nullptr;
    drawFieldView();
    display = saved;
    EXPECT_EQ(FakeHost::presents, 0);
}
