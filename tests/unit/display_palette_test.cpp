// Palette file, fades and rotation: exact arithmetic, one step per refresh.
#include <gtest/gtest.h>

#include "fakeHost.h"
#include "scratchDir.h"

namespace {

// Each test starts with a known palette and an empty step list; paletteSteps then gains one whole
// palette, as flat red, green, blue bytes, per step of an effect.
class PaletteTest : public FakeHostTest {
  protected:
    void SetUp() override
    {
        FakeHostTest::SetUp();
        uint8_t rgb[768];
        for (int i = 0; i < 768; ++i)
            rgb[i] = static_cast<uint8_t>(i % 253);
        rgb[0] = 252; // entry 0 red: the value the fade examples follow
        // Red equal to the entry's own number shows, after a rotation, which entry a colour came
        // from.
        for (int e = 139; e <= 143; ++e)
            rgb[3 * e] = static_cast<uint8_t>(e); // 139..143 in red
        display->createPalette(rgb);
        FakeHost::paletteSteps.clear();
    }
    std::vector<int> redOfEntry(int e) const
    {
        std::vector<int> out;
        for (const auto& step : FakeHost::paletteSteps)
            out.push_back(step[3 * e]);
        return out;
    }
};

} // namespace

TEST(PaletteFile, SixBitValuesScaleByFourAndMissingBytesStayBlack)
{
    std::vector<uint8_t> file(18 + 768, 0);
    file[18] = 63;
    file[19] = 1;
    uint8_t rgb[768];
    decodePaletteFile(file.data(), file.size(), rgb);
    EXPECT_EQ(rgb[0], 252);
    EXPECT_EQ(rgb[1], 4);
    EXPECT_EQ(rgb[2], 0);
    // Ten bytes end inside the 18-byte header; filling the buffer with 7 first proves that the
    // decoder itself writes the zeros.
    std::vector<uint8_t> shortFile(10, 63); // a palette of 10 bytes: all header
    std::fill(rgb, rgb + 768, 7);
    decodePaletteFile(shortFile.data(), shortFile.size(), rgb);
    EXPECT_EQ(std::count(rgb, rgb + 768, 0), 768);
}

TEST_F(PaletteTest, FadesFollowTheStoredColoursStepByStep)
{
    display->fadeOut();
    std::vector<int> out = redOfEntry(0);
    ASSERT_EQ(out.size(), 110u);
    // Counting k from 0, the values fit 252 * (110 - k) / 110 rounded down: 249 for k = 1, 247 for
    // k = 2 and 2 for k = 109, so the last step is not yet black.
    EXPECT_EQ((std::vector<int>{out[0], out[1], out[2]}), (std::vector<int>{252, 249, 247}));
    EXPECT_EQ(out.back(), 2);

    FakeHost::paletteSteps.clear();
    display->fadeIn();
    std::vector<int> in = redOfEntry(0);
    ASSERT_EQ(in.size(), 110u);
    EXPECT_EQ((std::vector<int>{in[0], in[1], in[2]}), (std::vector<int>{0, 2, 4}));
    // The rise also ends one step early: 252 * 109 / 110 gives 249, not the stored 252.
    EXPECT_EQ(in.back(), 249);

    FakeHost::paletteSteps.clear();
    display->fadeToWhite();
    ASSERT_EQ(FakeHost::paletteSteps.size(), 256u);
    EXPECT_EQ(std::count(FakeHost::livePalette.begin(), FakeHost::livePalette.end(), 255), 768);

    FakeHost::paletteSteps.clear();
    display->fadeFromWhite();
    ASSERT_EQ(FakeHost::paletteSteps.size(), 256u);
    for (int e = 0; e < 256; ++e) {
        EXPECT_EQ(FakeHost::livePalette[3 * e], display->storedPalette[e].red);
        EXPECT_EQ(FakeHost::livePalette[3 * e + 2], display->storedPalette[e].blue);
    }
    // Unlike paletteSteps, the traces are not cleared between the fades, so all four names stand
    // here in call order.
    EXPECT_EQ(FakeHost::traces,
              (std::vector<std::string>{"fade out", "fade in", "fade towhite", "fade fromwhite"}));
}

TEST_F(PaletteTest, RotationMovesColoursDownAndAFadeStartsUnrotated)
{
    for (int i = 0; i < 3; ++i)
        cyclePalette();
    ASSERT_EQ(FakeHost::paletteSteps.size(), 3u);
    // After three moves entry 139 shows the colour of 142, while 143 wraps round the five entries:
    // 143 + 3 - 5 = 141.
    EXPECT_EQ(FakeHost::livePalette[3 * 139], 142);
    EXPECT_EQ(FakeHost::livePalette[3 * 143], 141);
    EXPECT_EQ(FakeHost::livePalette[3 * 138], display->storedPalette[138].red);
    cyclePalette();
    cyclePalette();
    for (int e = 139; e <= 143; ++e)
        EXPECT_EQ(FakeHost::livePalette[3 * e], e);

    // One move on, entry 139 shows 140; the fade's first step has 139 again because it works from
    // the stored colours.
    cyclePalette();
    FakeHost::paletteSteps.clear();
    display->fadeOut();
    EXPECT_EQ(FakeHost::paletteSteps.front()[3 * 139], 139);
}

TEST_F(PaletteTest, EffectsNeedAPaletteAndStopAtAQuit)
{
    DisplayDevice fresh;
    ASSERT_EQ(fresh.initFullScreen(640, 480, 8), 1);
    fresh.fadeOut();
    fresh.rotatePalette(139, 143);
    EXPECT_TRUE(FakeHost::paletteSteps.empty());

    // The window is closed during a fade: the fade ends at its next step.
    FakeHost::quit = true;
    // The quit is already set when the fade begins, so not even its first step is recorded.
    display->fadeToWhite();
    EXPECT_TRUE(FakeHost::paletteSteps.empty());
}
