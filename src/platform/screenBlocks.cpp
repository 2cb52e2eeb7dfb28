// screenBlocks.cpp -- distinct eight-pixel runs of the shown image, coloured once per palette step.
#include "platform/screenBlocks.h"

#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void findBlocks(ShownBlocks& blocks, const uint8_t* image)
{
    // Open addressing at most half full: a probe or two per run.
    constexpr int SLOTS = 2 * MAX_DISTINCT_BLOCKS;
    // -1 marks a free slot. Run numbers reach 8191 at most, which fits int16_t; a much larger
    // MAX_DISTINCT_BLOCKS would not.
    std::vector<int16_t> slot(SLOTS, -1);
    blocks.count = 0;
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int b = 0; b < BLOCKS_PER_ROW; ++b) {
            uint64_t run;
            std::memcpy(&run, image + y * SCREEN_WIDTH + b * BLOCK_PIXELS, 8);
            // The shift keeps the top 14 bits of the product, 0 to 16383, which matches SLOTS
            // exactly. Change the shift along with the table size.
            uint32_t h = uint32_t((run * 0x9E3779B97F4A7C15ull) >> 50) % SLOTS;
            // The search always ends, because at most 8192 of the 16384 slots are ever taken.
            while (slot[h] >= 0 && blocks.pixels[slot[h]] != run)
                h = (h + 1) % SLOTS;
            if (slot[h] < 0) {
                if (blocks.count == MAX_DISTINCT_BLOCKS) {
                    // The tables are only partly filled at this point, so they may be used only
                    // when the state is KNOWN.
                    blocks.state = ShownBlocks::TOO_MANY;
                    return;
                }
                slot[h] = int16_t(blocks.count);
                blocks.pixels[blocks.count++] = run;
            }
            blocks.at[y][b] = uint16_t(slot[h]);
        }
    blocks.state = ShownBlocks::KNOWN;
    // The stored colours still belong to the runs of an earlier image, so the next colouring must
    // mark every run as moved.
    blocks.colouredAsShown = false;
}

void colourBlocks(ShownBlocks& blocks, const uint32_t colour[256])
{
    for (int k = 0; k < blocks.count; ++k) {
        uint64_t run = blocks.pixels[k];
        uint32_t* colours = blocks.colours[k];
        uint32_t differ = 0;
        for (int p = 0; p < BLOCK_PIXELS; ++p) {
            // On a little-endian machine the lowest byte is the leftmost pixel, so p counts from
            // left to right.
            uint32_t c = colour[(run >> (8 * p)) & 0xFF];
            // Gathers the differing bits of all eight pixels; it stays 0 only if every colour
            // equals the stored one.
            differ |= c ^ colours[p];
            colours[p] = c;
        }
        blocks.moved[k] = differ != 0 || !blocks.colouredAsShown;
    }
    blocks.colouredAsShown = true;
}

namespace {

// One run, `scale` pixels per pixel, into one window row.
inline void streamBlock(const uint32_t colours[BLOCK_PIXELS], uint8_t* to, int scale)
{
#if defined(__SSE2__)
    const __m128i* from = reinterpret_cast<const __m128i*>(colours);
    // Aligned loads work because the table is 16-byte aligned and each run takes 32 bytes.
    __m128i low = _mm_load_si128(from), high = _mm_load_si128(from + 1);
    __m128i* out = reinterpret_cast<__m128i*>(to);
    if (scale == 1) {
        _mm_stream_si128(out, low);
        _mm_stream_si128(out + 1, high);
    } else {
        // Unpacking a register with itself doubles its pixels: a b c d becomes a a b b, then c c d
        // d.
        _mm_stream_si128(out, _mm_unpacklo_epi32(low, low));
        _mm_stream_si128(out + 1, _mm_unpackhi_epi32(low, low));
        _mm_stream_si128(out + 2, _mm_unpacklo_epi32(high, high));
        _mm_stream_si128(out + 3, _mm_unpackhi_epi32(high, high));
    }
#else
    uint32_t* out = reinterpret_cast<uint32_t*>(to);
    for (int p = 0; p < BLOCK_PIXELS; ++p)
        for (int k = 0; k < scale; ++k)
            *out++ = colours[p];
#endif
}

} // namespace

void streamBlockRow(const ShownBlocks& blocks, int y, uint8_t* out, int pitch, int scale)
{
    // Runs go in pairs, 64 bytes at scale 1: a pair left alone spares the
    // memory a whole cache line.
    const uint16_t* at = blocks.at[y];
    const size_t bytes = size_t(4) * BLOCK_PIXELS * scale;
    // Stepping by two needs an even number of runs per row; 640 / 8 = 80.
    for (int b = 0; b < BLOCKS_PER_ROW; b += 2) {
        int first = at[b], second = at[b + 1];
        if (!blocks.moved[first] && !blocks.moved[second]) continue;
        for (int copy = 0; copy < scale; ++copy) {
            // At scale 2 a run is 64 bytes wide, so run 4 starts 256 bytes into both of its window
            // rows.
            uint8_t* to = out + size_t(copy) * pitch + b * bytes;
            streamBlock(blocks.colours[first], to, scale);
            streamBlock(blocks.colours[second], to + bytes, scale);
        }
    }
}
