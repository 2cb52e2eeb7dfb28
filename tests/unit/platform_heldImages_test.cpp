// Two window images drawn into in turn: the window always shows the whole latest frame.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "platform/heldImages.h"

namespace {

// The window as the display server keeps it: bands of rows sent from
// either image land in it, nothing else does.
struct Window {
    int scale;
    size_t pitch = size_t(SCREEN_WIDTH) * scale * 4;
    std::vector<uint32_t> images[2], screen;
    std::unique_ptr<HeldImages> held = std::make_unique<HeldImages>();

    explicit Window(int s) : scale(s)
    {
        for (auto& image : images)
            image.assign(pitch / 4 * SCREEN_HEIGHT * scale, 0);
        screen.assign(images[0].size(), 0);
    }
    void send(int index, int first, int end)
    {
        std::copy(images[index].begin() + first * scale * (pitch / 4),
                  images[index].begin() + end * scale * (pitch / 4),
                  screen.begin() + first * scale * (pitch / 4));
    }
    // One refresh: the band to show, drawn into image `index`, and sent.
    // `whole`: the window painted again (exposed), and with `anew` in new
    // images of the same size (black), as after a change of size and back.
    void present(const std::vector<uint8_t>& image, const uint8_t rgb[768], int index, bool whole,
                 bool anew)
    {
        if (anew)
            for (auto& pixels : images)
                std::fill(pixels.begin(), pixels.end(), 0);
        if (whole) heldForget(*held);
        int first = 0, end = 0;
        if (!heldBandToShow(*held, image.data(), rgb, first, end)) return;
        uint32_t colour[256];
        buildColourTable(rgb, colour);
        heldDraw(*held, index, image.data(), rgb, colour,
                 reinterpret_cast<uint8_t*>(images[index].data()), int(pitch), scale, first, end);
        send(index, whole ? 0 : first, whole ? SCREEN_HEIGHT : end);
    }
    std::vector<uint32_t> expected(const std::vector<uint8_t>& image, const uint8_t rgb[768]) const
    {
        uint32_t colour[256];
        buildColourTable(rgb, colour);
        std::vector<uint32_t> out(screen.size());
        convertRowsScaled(image.data(), colour, reinterpret_cast<uint8_t*>(out.data()), int(pitch),
                          0, SCREEN_HEIGHT, scale);
        return out;
    }
};

// Frames as the game makes them: drawings on a few rows or a band (each
// told to the window, as the visible surface tells it), palette steps over
// an image that stays (a fade: every entry; a rotation: a few), or both;
// each refresh drawn into either image as the server happens to have read
// them, now and then the whole window again (an exposure, a new size).
TEST(HeldImages, EveryRefreshShowsTheWholeLatestFrame)
{
    for (int scale : {1, 2}) {
        std::mt19937 random(1234 + scale);
        auto below = [&](int n) { return int(random() % unsigned(n)); };
        Window window(scale);
        std::vector<uint8_t> image(SCREEN_WIDTH * SCREEN_HEIGHT, 0);
        uint8_t rgb[768];
        for (int i = 0; i < 768; ++i)
            rgb[i] = uint8_t(i * 7);
        for (int frame = 0; frame < 400; ++frame) {
            int kind = below(4);
            if (kind != 2) { // pixels drawn
                int rows = kind == 0 ? 1 + below(3) : 1 + below(200);
                int first = below(SCREEN_HEIGHT - rows + 1);
                for (int y = first; y < first + rows; ++y)
                    for (int x = below(8); x < SCREEN_WIDTH; x += 1 + below(64))
                        image[size_t(y) * SCREEN_WIDTH + x] = uint8_t(below(256));
                heldMayChange(*window.held, first, first + rows);
            }
            if (kind >= 2) { // the palette moved: a fade step or a rotation of a few
                bool fade = below(2) == 0;
                for (int i = 0; i < 256; ++i)
                    if (fade || (i >= 32 && i < 40)) rgb[3 * i + below(3)] += uint8_t(1 + below(9));
            }
            int index = below(3) == 0 ? 1 - window.held->latest : window.held->latest;
            bool whole = below(40) == 0;
            window.present(image, rgb, index, whole, whole && below(2) == 0);
            ASSERT_EQ(window.screen, window.expected(image, rgb))
                << "scale " << scale << ", frame " << frame << " (kind " << kind << ")";
        }
    }
}

} // namespace
