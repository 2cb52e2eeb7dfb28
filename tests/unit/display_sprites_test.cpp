// Sprite sets from .til files, the run-length coding, and sprite placement.
#include <gtest/gtest.h>

#include "fakeHost.h"
#include "scratchDir.h"

namespace {

struct Frame {
    int16_t width, height;
    std::vector<uint8_t> pixels; // may be shorter than width x height
};

// A .til image: 30-byte header, then width, height, spare field and pixels per frame.
std::vector<uint8_t> tileFile(const std::vector<Frame>& frames)
{
    std::vector<uint8_t> bytes(30, 0xAA);
    for (const Frame& f : frames) {
        for (int16_t v : {f.width, f.height, int16_t{0}}) {
            bytes.push_back(static_cast<uint8_t>(v));
            bytes.push_back(static_cast<uint8_t>(v >> 8));
        }
        bytes.insert(bytes.end(), f.pixels.begin(), f.pixels.end());
    }
    return bytes;
}

Frame solid(int16_t w, int16_t h, uint8_t index)
{
    return {w, h, std::vector<uint8_t>(size_t(w) * h, index)};
}

std::vector<uint8_t> pictureHeader(int32_t lastColumn, int32_t lastRow)
{
    std::vector<uint8_t> bytes(128, 0);
    for (int i = 0; i < 4; ++i) {
        bytes[12 + i] = static_cast<uint8_t>(lastColumn >> (8 * i));
        bytes[16 + i] = static_cast<uint8_t>(lastRow >> (8 * i));
    }
    return bytes;
}

class SpritesTest : public FakeHostTest {
  protected:
    SpriteSet* set = nullptr;
    void SetUp() override
    {
        FakeHostTest::SetUp();
        set = new SpriteSet(display);
    }
    void TearDown() override
    {
        delete set;
        FakeHostTest::TearDown();
    }
    int add(const std::vector<Frame>& frames, int count)
    {
        std::vector<uint8_t> bytes = tileFile(frames);
        return decodeTileFile(set, bytes.data(), bytes.size(), count);
    }
    // Columns of row y on the back buffer that hold `index`.
    std::vector<int> columnsOf(int y, uint8_t index) const
    {
        std::vector<int> cols;
        for (int x = 0; x < 640; ++x)
            if (FakeHost::backPixel(x, y) == index) cols.push_back(x);
        return cols;
    }
};

} // namespace

TEST_F(SpritesTest, AnchorIsTheMiddleOfTheBottomEdgeAndNothingIsClipped)
{
    add({solid(33, 2, 7), solid(32, 2, 8), solid(10, 10, 9)}, 3);
    drawSprite(set, 0, 320, 100);
    EXPECT_EQ(columnsOf(98, 7).front(), 304);
    EXPECT_EQ(columnsOf(99, 7).back(), 336);
    EXPECT_TRUE(columnsOf(100, 7).empty());
    drawSprite(set, 1, 320, 200);
    EXPECT_EQ(columnsOf(199, 8).front(), 304);
    EXPECT_EQ(columnsOf(199, 8).back(), 335);

    // Any sprite not wholly on the screen is left out entirely.
    for (auto [x, y] : {std::pair{320, 9}, {4, 100}, {636, 100}, {320, 481}})
        drawSprite(set, 2, x, y);
    for (int y = 0; y < 480; ++y)
        ASSERT_TRUE(columnsOf(y, 9).empty()) << y;
    drawSprite(set, 2, 5, 10); // exactly in the corner: drawn
    EXPECT_EQ(columnsOf(0, 9), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

    drawSprite(set, -1, 320, 300);
    drawSprite(set, 3, 320, 300);
    EXPECT_EQ(spriteAt(set, 3), nullptr);
    EXPECT_NE(spriteAt(set, 2), nullptr);
}

TEST_F(SpritesTest, TransparentPixelsKeepTheBackgroundAndMirroringFlipsRows)
{
    //  row 0: 1 2 255 3    row 1: 255 255 4 255
    add({{4, 2, {1, 2, 255, 3, 255, 255, 4, 255}}}, 1);
    display->clearSurface(BACK, 50);
    drawSprite(set, 0, 2, 10);
    drawSpriteMirrored(set, 0, 12, 10);
    auto row = [](int y, int x0) {
        std::vector<int> v;
        for (int x = x0; x < x0 + 4; ++x)
            v.push_back(FakeHost::backPixel(x, y));
        return v;
    };
    EXPECT_EQ(row(8, 0), (std::vector<int>{1, 2, 50, 3}));
    EXPECT_EQ(row(9, 0), (std::vector<int>{50, 50, 4, 50}));
    EXPECT_EQ(row(8, 10), (std::vector<int>{3, 50, 2, 1}));
    EXPECT_EQ(row(9, 10), (std::vector<int>{50, 4, 50, 50}));
}

TEST_F(SpritesTest, LyingFrameSizesNeverReadPastTheFile)
{
    struct Case {
        const char* what;
        std::vector<Frame> frames;
        int asked, added;
    };
    const Case cases[] = {
        {"file shorter than asked", {solid(2, 2, 1)}, 5, 1},
        {"negative width", {{-4, 2, {1, 2, 3}}, solid(2, 2, 1)}, 2, 1},
        {"negative both", {{-2, -2, {1, 2, 3, 4}}}, 1, 1},
        {"huge", {{32767, 32767, {1, 2, 3}}, solid(2, 2, 1)}, 2, 1},
        {"pixels cut off", {{8, 8, {1, 2, 3}}}, 3, 1},
        {"empty frame", {{0, 0, {}}, solid(1, 1, 5)}, 2, 2},
    };
    for (const Case& c : cases) {
        set->frames.clear();
        EXPECT_EQ(add(c.frames, c.asked), c.added) << c.what;
        for (int n = 0; n < c.added; ++n)
            drawSprite(set, n, 320, 240);
    }
    // The cut-off frame keeps what was there; the rest is see-through.
    set->frames.clear();
    add({{8, 8, {1, 2, 3}}}, 1);
    display->clearSurface(BACK, 0);
    drawSprite(set, 0, 4, 8);
    EXPECT_EQ(columnsOf(0, 3), (std::vector<int>{2}));
    EXPECT_TRUE(columnsOf(1, 255).empty());
    // A header cut inside a frame record adds nothing.
    std::vector<uint8_t> bytes = tileFile({solid(2, 2, 1)});
    set->frames.clear();
    EXPECT_EQ(decodeTileFile(set, bytes.data(), 33, 1), 0);
    EXPECT_EQ(decodeTileFile(set, bytes.data(), 20, 1), 0);
}

TEST_F(SpritesTest, AMissingFileShiftsTheFramesAfterIt)
{
    ScratchDir dir;
    dir.write("man1.til", tileFile({solid(1, 1, 21), solid(1, 1, 22)}));
    loadTileFile(set, "hero.til", 16);
    loadTileFile(set, "man1.til", 24);
    ASSERT_EQ(set->frames.size(), 2u);
    EXPECT_EQ(spriteAt(set, 0)->pixels[0], 21);
}

TEST(RunLength, RunsStopAtTheBufferEndOrTheFileEnd)
{
    std::vector<uint8_t> image(640 * 480, 0xEE);
    std::vector<uint8_t> file = pictureHeader(639, 479);
    for (uint8_t b : {0x05, 0xC3, 0x07, 0xC0, 0x09, 0x0A, 0xC2})
        file.push_back(b);
    decodeRunLengthImage(file.data(), file.size(), image.data());
    EXPECT_EQ(
        std::vector<uint8_t>(image.begin(), image.begin() + 6),
        (std::vector<uint8_t>{5, 7, 7, 7, 0x0A, 0xEE})); // C0 stores nothing; C2 lacks its value

    // The last run is cut off where the 640x480 buffer ends.
    std::vector<uint8_t> full = pictureHeader(639, 479);
    for (int i = 0; i < 640 * 480 / 63; ++i)
        full.insert(full.end(), {0xFF, 0x01});
    full.insert(full.end(), {0xFF, 0x02, 0xFF, 0x03});
    std::fill(image.begin(), image.end(), 0);
    decodeRunLengthImage(full.data(), full.size(), image.data());
    EXPECT_EQ(image.back(), 2);

    // One long row or 640x480: the same pixels.
    std::vector<uint8_t> flat = full;
    flat[12] = 0xFF, flat[13] = 0xAF, flat[14] = 0x04, flat[16] = 0; // 307199, 0
    flat[17] = flat[18] = flat[19] = 0;
    std::vector<uint8_t> other(640 * 480, 0);
    decodeRunLengthImage(flat.data(), flat.size(), other.data());
    EXPECT_EQ(other, image);

    // A short or nonsensical header decodes nothing.
    std::fill(image.begin(), image.end(), 0xEE);
    decodeRunLengthImage(full.data(), 100, image.data());
    std::vector<uint8_t> negative = pictureHeader(-5, -5);
    negative.push_back(1);
    decodeRunLengthImage(negative.data(), negative.size(), image.data());
    EXPECT_EQ(image[0], 0xEE);
}

TEST_F(SpritesTest, BackdropFrameCoversTheScreenAndLetsKeyedPixelsThrough)
{
    ScratchDir dir;
    std::vector<uint8_t> pcx = pictureHeader(639, 479);
    pcx.insert(pcx.end(), {0x04, 0xFF, 0xFF}); // 4, then 63 transparent, then the file ends
    dir.write("back.pcx", pcx);
    loadPcxFrame(set, "back.pcx", 255, 255);
    ASSERT_EQ(set->frames.size(), 1u);
    display->clearSurface(BACK, 30);
    drawSprite(set, 0, 320, 480);
    EXPECT_EQ(FakeHost::backPixel(0, 0), 4);
    EXPECT_EQ(FakeHost::backPixel(1, 0), 30);
    EXPECT_EQ(FakeHost::backPixel(639, 479), 30); // not in the file: see-through
}

TEST_F(SpritesTest, OpaqueRunsOfEveryLengthAreCopiedExactly)
{
    // Row r holds an opaque run of r + 1 pixels (distinct values) that
    // starts at column r % 5 and is followed by see-through pixels, and in
    // the lower half a second run beside it: every copy size there is.
    const int width = 64, height = 48;
    Frame frame{width, height, std::vector<uint8_t>(size_t(width) * height, TRANSPARENT_INDEX)};
    for (int r = 0; r < height; ++r) {
        int start = r % 5, length = std::min(r + 1, width - start - 8);
        for (int k = 0; k < length; ++k)
            frame.pixels[size_t(r) * width + start + k] = uint8_t(1 + (r * 7 + k) % 250);
        if (r >= height / 2)
            for (int k = start + length + 1; k < width; k += 3)
                frame.pixels[size_t(r) * width + k] = uint8_t(200 + k % 50);
    }
    add({frame}, 1);
    display->clearSurface(BACK, 0);
    drawSprite(set, 0, 100 + width / 2, 50 + height);
    for (int r = 0; r < height; ++r)
        for (int c = -2; c < width + 2; ++c) {
            uint8_t source =
                c >= 0 && c < width ? frame.pixels[size_t(r) * width + c] : TRANSPARENT_INDEX;
            uint8_t expected = source == TRANSPARENT_INDEX ? 0 : source;
            ASSERT_EQ(FakeHost::backPixel(100 + c, 50 + r), expected)
                << "row " << r << " column " << c;
        }
}
