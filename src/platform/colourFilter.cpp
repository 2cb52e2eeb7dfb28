// colourFilter.cpp -- the shown palette for players who see colours otherwise.
//
// The corrections shift what a kind of colour blindness loses into the
// channels it keeps: simulate the loss with the kind's matrix, take the
// difference, and add it back where it can be seen (the usual daltonisation,
// folded into one 3x3 matrix per kind). Only the 256 palette entries pass
// through it, so it costs nothing per pixel. The contrast filter leaves every
// colour as it is but the message window's: its text (entry 15) becomes a
// grey as bright as that entry's brightest channel, its ground (entry 0) black.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/backend.h"

namespace {

using Matrix = float[3][3];

// Simulations of the full loss of one cone kind, in sRGB (Machado, Oliveira
// and Fernandes 2009, severity 1).
constexpr Matrix PROTAN_LOSS = {{0.152286f, 1.052583f, -0.204868f},
                                {0.114503f, 0.786281f, 0.099216f},
                                {-0.003882f, -0.048116f, 1.051998f}};
constexpr Matrix DEUTAN_LOSS = {{0.367322f, 0.860646f, -0.227968f},
                                {0.280085f, 0.672501f, 0.047413f},
                                {-0.011820f, 0.042940f, 0.968881f}};
constexpr Matrix TRITAN_LOSS = {{1.255528f, -0.076749f, -0.178779f},
                                {-0.078411f, 0.930809f, 0.147602f},
                                {0.004733f, 0.691367f, 0.303900f}};
// Where the lost difference goes: red-green losses into green and blue,
// the blue-yellow loss into red and green.
constexpr Matrix RED_GREEN_SHIFT = {{0, 0, 0}, {0.7f, 1, 0}, {0.7f, 0, 1}};
constexpr Matrix BLUE_YELLOW_SHIFT = {{1, 0, 0.7f}, {0, 1, 0.7f}, {0, 0, 0}};

constexpr int TEXT_ENTRY = 15;
constexpr int GROUND_ENTRY = 0;

// I + shift * (I - loss): the colour plus the part of it the eye would lose,
// moved where it is seen.
void correction(const Matrix loss, const Matrix shift, Matrix out)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            float sum = 0;
            for (int k = 0; k < 3; ++k)
                sum += shift[r][k] * ((k == c ? 1.0f : 0.0f) - loss[k][c]);
            out[r][c] = (r == c ? 1.0f : 0.0f) + sum;
        }
}

uint8_t clampChannel(float v)
{
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
}

void applyMatrix(const Matrix m, const uint8_t in[768], uint8_t out[768])
{
    for (int i = 0; i < 256; ++i) {
        const uint8_t* c = in + 3 * i;
        for (int r = 0; r < 3; ++r)
            out[3 * i + r] = clampChannel(m[r][0] * c[0] + m[r][1] * c[1] + m[r][2] * c[2]);
    }
}

void highContrast(const uint8_t in[768], uint8_t out[768])
{
    std::memcpy(out, in, 768);
    const uint8_t* t = in + 3 * TEXT_ENTRY;
    std::memset(out + 3 * TEXT_ENTRY, std::max({t[0], t[1], t[2]}), 3);
    std::memset(out + 3 * GROUND_ENTRY, 0, 3);
}

} // namespace

void colourFilterMatrix(ColourFilter filter, float out[3][3])
{
    const Matrix identity = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    switch (filter) {
    case ColourFilter::PROTAN: correction(PROTAN_LOSS, RED_GREEN_SHIFT, out); return;
    case ColourFilter::DEUTAN: correction(DEUTAN_LOSS, RED_GREEN_SHIFT, out); return;
    case ColourFilter::TRITAN: correction(TRITAN_LOSS, BLUE_YELLOW_SHIFT, out); return;
    default: std::memcpy(out, identity, sizeof identity); return;
    }
}

void filterColours(ColourFilter filter, const uint8_t in[768], uint8_t out[768])
{
    if (filter == ColourFilter::OFF) {
        std::memcpy(out, in, 768);
    } else if (filter == ColourFilter::CONTRAST) {
        highContrast(in, out);
    } else {
        Matrix m;
        colourFilterMatrix(filter, m);
        applyMatrix(m, in, out);
    }
}
