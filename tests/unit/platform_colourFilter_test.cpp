// The colour filters on the palette: each correction against its published
// simulation matrix, greys kept, the contrast filter's two entries, and the
// game's own palette untouched.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "platform/backend.h"

namespace {

using Rgb = std::array<int, 3>;

Rgb filtered(ColourFilter filter, Rgb colour, int entry = 1)
{
    uint8_t in[768] = {}, out[768];
    for (int c = 0; c < 3; ++c)
        in[3 * entry + c] = static_cast<uint8_t>(colour[c]);
    filterColours(filter, in, out);
    return {out[3 * entry], out[3 * entry + 1], out[3 * entry + 2]};
}

} // namespace

TEST(ColourFilter, CorrectionsMoveWhatIsLostWhereItIsSeen)
{
    // Worked by hand from c + shift * (c - loss * c), loss the kind's
    // simulation (Machado et al. 2009, severity 1), e.g. red under protan:
    // loss (38.8, 29.2, -1.0), so green 0.7 * 216.2 - 29.2 and blue
    // 0.7 * 216.2 + 1.0.
    struct Case {
        ColourFilter filter;
        Rgb in, out;
    } cases[] = {
        {ColourFilter::PROTAN, {255, 0, 0}, {255, 122, 152}},
        {ColourFilter::DEUTAN, {255, 0, 0}, {255, 42, 116}},
        {ColourFilter::PROTAN, {0, 255, 0}, {0, 122, 0}},
        {ColourFilter::TRITAN, {0, 0, 255}, {170, 87, 255}},
    };
    for (const Case& c : cases) {
        Rgb got = filtered(c.filter, c.in);
        for (int ch = 0; ch < 3; ++ch)
            EXPECT_NEAR(got[ch], c.out[ch], 1) << int(c.filter) << " channel " << ch;
    }
}

TEST(ColourFilter, GreysAndTheOffFilterLeaveColoursAsTheyAre)
{
    for (ColourFilter f : {ColourFilter::PROTAN, ColourFilter::DEUTAN, ColourFilter::TRITAN})
        for (int v : {0, 64, 128, 255}) {
            Rgb got = filtered(f, {v, v, v});
            for (int ch = 0; ch < 3; ++ch)
                EXPECT_NEAR(got[ch], v, 2) << int(f) << " grey " << v;
        }
    EXPECT_EQ(filtered(ColourFilter::OFF, {12, 200, 99}), (Rgb{12, 200, 99}));
}

TEST(ColourFilter, ContrastMakesTheMessageTextWhiteOnBlackOnly)
{
    EXPECT_EQ(filtered(ColourFilter::CONTRAST, {200, 180, 90}, 15), (Rgb{200, 200, 200}));
    EXPECT_EQ(filtered(ColourFilter::CONTRAST, {30, 40, 50}, 0), (Rgb{0, 0, 0}));
    EXPECT_EQ(filtered(ColourFilter::CONTRAST, {30, 40, 50}, 16), (Rgb{30, 40, 50}));
}

TEST(ColourFilter, TheGameReadsBackItsOwnPaletteWhileTheScreenShowsTheFiltered)
{
    uint8_t rgb[768] = {}, back[768], shown[768];
    rgb[3] = 255; // entry 1 red
    platformSetColourFilter(ColourFilter::PROTAN);
    platformSetPalette(rgb);
    platformGetPalette(back);
    platformShownPalette(shown);
    platformSetColourFilter(ColourFilter::OFF);
    EXPECT_EQ(back[3], 255);
    EXPECT_EQ(back[4], 0);
    EXPECT_NEAR(shown[4], 122, 1);
}
