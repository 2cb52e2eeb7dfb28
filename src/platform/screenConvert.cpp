// screenConvert.cpp -- palette conversion of the visible image, skipping rows that did not change.
#include "platform/screenConvert.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Which palette entries a row uses, found when first asked and kept until
// the row changes: a refresh after a palette step then costs a few tests a row.
const uint64_t* rowColours(ShownScreen& shown, int y)
{
    uint64_t* uses = shown.rowColours[y];
    if (shown.coloursKnown[y]) return uses;
    // Plain stores into a table of flags, folded into bits afterwards:
    // setting bits directly would chain every pixel on the one before.
    uint8_t seen[256] = {};
    const uint8_t* row = shown.image + y * SCREEN_WIDTH;
    for (int x = 0; x < SCREEN_WIDTH; ++x)
        seen[row[x]] = 1;
    for (int word = 0; word < 4; ++word) {
        uint64_t bits = 0;
        for (int bit = 0; bit < 64; ++bit)
            bits |= uint64_t(seen[word * 64 + bit]) << bit;
        uses[word] = bits;
    }
    shown.coloursKnown[y] = true;
    return uses;
}

bool rowChanged(ShownScreen& shown, const uint8_t* image, int y, int mayFirst, int mayEnd,
                bool paletteMoved, const uint64_t moved[4])
{
    if (y >= mayFirst && y < mayEnd &&
        std::memcmp(image + y * SCREEN_WIDTH, shown.image + y * SCREEN_WIDTH, SCREEN_WIDTH) != 0)
        return true;
    if (!paletteMoved) return false;
    const uint64_t* uses = rowColours(shown, y);
    return (uses[0] & moved[0]) | (uses[1] & moved[1]) | (uses[2] & moved[2]) |
           (uses[3] & moved[3]);
}

// The palette entries that differ between what is shown and `rgb`; false
// when none does.
bool movedColours(const ShownScreen& shown, const uint8_t rgb[768], uint64_t moved[4])
{
    moved[0] = moved[1] = moved[2] = moved[3] = 0;
    for (int i = 0; i < 256; ++i)
        if (std::memcmp(rgb + 3 * i, shown.rgb + 3 * i, 3) != 0) moved[i >> 6] |= 1ull << (i & 63);
    return (moved[0] | moved[1] | moved[2] | moved[3]) != 0;
}

// The shown image's distinct runs, found at the second palette step over
// it: one step alone (a colour rotation between two moves) is not worth it.
bool blocksReady(ShownScreen& shown)
{
    if (shown.blocks.state == ShownBlocks::UNKNOWN && shown.paletteSteps >= 1)
        findBlocks(shown.blocks, shown.image);
    return shown.blocks.state == ShownBlocks::KNOWN;
}

// Copies with streaming stores where the target allows (16-byte aligned).
void streamCopy(uint8_t* to, const uint32_t* from, size_t bytes)
{
#if defined(__SSE2__)
    if ((reinterpret_cast<uintptr_t>(to) | bytes) % 16 == 0) {
        const __m128i* in = reinterpret_cast<const __m128i*>(from);
        __m128i* out = reinterpret_cast<__m128i*>(to);
        for (size_t i = 0; i < bytes / 16; ++i)
            _mm_stream_si128(out + i, _mm_loadu_si128(in + i));
        return;
    }
#endif
    std::memcpy(to, from, bytes);
}

// Streaming stores are weakly ordered: make them visible before anyone reads.
void streamDone()
{
#if defined(__SSE2__)
    _mm_sfence();
#endif
}

} // namespace

void buildColourTable(const uint8_t rgb[768], uint32_t colour[256])
{
    for (int i = 0; i < 256; ++i)
        colour[i] = 0xFF000000u | uint32_t(rgb[3 * i]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 |
                    rgb[3 * i + 2];
}

void convertRows(const uint8_t* image, const uint32_t colour[256], uint8_t* pixels, int pitch,
                 int first, int end)
{
    // Plain 32-bit stores, one per pixel: the texture stays in the cache,
    // where streaming stores and stores gathered into pairs measured slower.
    for (int y = first; y < end; ++y) {
        uint8_t* out = pixels + (y - first) * pitch; // 32-bit aligned, as textures are
        const uint8_t* in = image + y * SCREEN_WIDTH;
        for (int x = 0; x < SCREEN_WIDTH; x += 8) {
            uint64_t eight;
            std::memcpy(&eight, in + x, 8);
            uint32_t* eightOut = reinterpret_cast<uint32_t*>(out + 4 * x);
            if (eight == (eight & 0xFF) * 0x0101010101010101ull) {
                // Eight pixels of one colour (borders, panels, sky) are common.
                uint32_t same = colour[eight & 0xFF];
                for (int k = 0; k < 8; ++k)
                    eightOut[k] = same;
                continue;
            }
            for (int k = 0; k < 8; ++k)
                eightOut[k] = colour[(eight >> (8 * k)) & 0xFF];
        }
    }
}

namespace {

// How one row goes out to the window: from registers where its rows start
// 16-byte aligned at scale 1 or 2, else through a line in the cache.
struct WindowRows {
    uint8_t* pixels; // row `first`
    int pitch, first, scale;
    bool registers;
};

WindowRows windowRows(uint8_t* pixels, int pitch, int first, int scale)
{
    scale = std::max(scale, 1);
#if defined(__SSE2__)
    bool aligned = (reinterpret_cast<uintptr_t>(pixels) | uintptr_t(pitch)) % 16 == 0;
    bool registers = scale <= 2 && aligned;
#else
    bool registers = false;
#endif
    return WindowRows{pixels, pitch, first, scale, registers};
}

#if defined(__SSE2__)
// Eight pixels, each SCALE (1 or 2) pixels wide, streamed from registers
// straight to the SCALE window rows at `out`: no line in between to store
// and load again. The scale is a constant so that the parts stay in registers.
// STREAM false: plain stores, for runs written here and there.
template <int SCALE, bool STREAM = true>
inline void streamEight(const uint8_t* in, const uint32_t colour[256], uint8_t* out, int pitch)
{
    constexpr int PARTS = 2 * SCALE;
    uint64_t eight;
    std::memcpy(&eight, in, 8);
    __m128i part[PARTS];
    if (eight == (eight & 0xFF) * 0x0101010101010101ull) {
        // Eight pixels of one colour (borders, panels, sky): one look-up.
        __m128i same = _mm_set1_epi32(int(colour[eight & 0xFF]));
        for (int p = 0; p < PARTS; ++p)
            part[p] = same;
    } else {
        auto c = [&](int k) { return int(colour[(eight >> (8 * k)) & 0xFF]); };
        if constexpr (SCALE == 1) {
            part[0] = _mm_set_epi32(c(3), c(2), c(1), c(0));
            part[1] = _mm_set_epi32(c(7), c(6), c(5), c(4));
        } else {
            for (int p = 0; p < 4; ++p)
                part[p] = _mm_set_epi32(c(2 * p + 1), c(2 * p + 1), c(2 * p), c(2 * p));
        }
    }
    for (int copy = 0; copy < SCALE; ++copy) {
        __m128i* to = reinterpret_cast<__m128i*>(out + size_t(copy) * pitch);
        for (int p = 0; p < PARTS; ++p)
            if constexpr (STREAM)
                _mm_stream_si128(to + p, part[p]);
            else
                _mm_store_si128(to + p, part[p]);
    }
}

// A row from registers. (Skipping the runs of pixels whose colours a palette
// step left alone does not pay here, where testing a run means testing its
// pixels; a palette step over a listed image does it run by run.)
template <int SCALE>
void streamRowAtScale(const uint8_t* in, const uint32_t colour[256], uint8_t* out, int pitch)
{
    for (int x = 0; x < SCREEN_WIDTH; x += 8)
        streamEight<SCALE>(in + x, colour, out + 4 * x * SCALE, pitch);
}

void streamRowFromRegisters(const uint8_t* in, const uint32_t colour[256], uint8_t* out, int pitch,
                            int scale)
{
    if (scale == 1)
        streamRowAtScale<1>(in, colour, out, pitch);
    else
        streamRowAtScale<2>(in, colour, out, pitch);
}

// Of a row, only the runs of eight pixels holding an entry in [low, high]:
// sixteen pixels tested at a time, the runs that hold none left alone.
template <int SCALE>
void writeRunsInRangeAtScale(const uint8_t* in, const uint32_t colour[256], uint8_t* out, int pitch,
                             uint8_t low, uint8_t high)
{
    const __m128i lowest = _mm_set1_epi8(char(low)), span = _mm_set1_epi8(char(high - low));
    for (int x = 0; x < SCREEN_WIDTH; x += 16) {
        __m128i above =
            _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x)), lowest);
        // Inside the range exactly where the distance above `low` is at most the span.
        int inside = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(above, span), above));
        if (inside & 0x00FF) streamEight<SCALE, false>(in + x, colour, out + 4 * x * SCALE, pitch);
        if (inside & 0xFF00)
            streamEight<SCALE, false>(in + x + 8, colour, out + 4 * (x + 8) * SCALE, pitch);
    }
}
#endif

// A row converted into a line that stays in the cache, then sent out `scale` times.
void streamRowThroughLine(const uint8_t* image, int y, const uint32_t colour[256], uint8_t* out,
                          int pitch, int scale)
{
    static std::vector<uint32_t> line;
    line.resize(size_t(SCREEN_WIDTH) * scale);
    if (scale == 1) {
        convertRows(image, colour, reinterpret_cast<uint8_t*>(line.data()), 0, y, y + 1);
    } else {
        const uint8_t* in = image + y * SCREEN_WIDTH;
        uint32_t* at = line.data();
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            uint32_t c = colour[in[x]];
            for (int k = 0; k < scale; ++k)
                *at++ = c;
        }
    }
    for (int copy = 0; copy < scale; ++copy)
        streamCopy(out + size_t(copy) * pitch, line.data(), line.size() * 4);
}

// Where row y starts in the window.
uint8_t* windowRow(const WindowRows& to, int y)
{
    return to.pixels + size_t(y - to.first) * to.scale * to.pitch;
}

#if defined(__SSE2__)
void writeRunsInRange(const WindowRows& to, const uint8_t* image, int y, const uint32_t colour[256],
                      uint8_t low, uint8_t high)
{
    const uint8_t* in = image + y * SCREEN_WIDTH;
    if (to.scale == 1)
        writeRunsInRangeAtScale<1>(in, colour, windowRow(to, y), to.pitch, low, high);
    else
        writeRunsInRangeAtScale<2>(in, colour, windowRow(to, y), to.pitch, low, high);
}
#endif

// The entries a palette step moved, when they lie close together (a colour
// rotation moves a handful): [low, high] holds them all.
bool movedFew(const uint64_t moved[4], uint8_t& low, uint8_t& high)
{
    constexpr int FEW = 32;
    int first = -1, last = -1;
    for (int i = 0; i < 256; ++i)
        if (moved[i >> 6] >> (i & 63) & 1) {
            if (first < 0) first = i;
            last = i;
        }
    if (first < 0 || last - first >= FEW) return false;
    low = uint8_t(first);
    high = uint8_t(last);
    return true;
}

// Row y into the window.
void streamRow(const WindowRows& to, const uint8_t* image, int y, const uint32_t colour[256])
{
    uint8_t* out = windowRow(to, y);
#if defined(__SSE2__)
    if (to.registers) {
        streamRowFromRegisters(image + y * SCREEN_WIDTH, colour, out, to.pitch, to.scale);
        return;
    }
#endif
    streamRowThroughLine(image, y, colour, out, to.pitch, to.scale);
}

} // namespace

// Streaming stores throughout: the window's pixels are read by the display
// server, not by us, and fetching them into our cache first (as plain stores
// would) measured a third slower.
void convertRowsScaled(const uint8_t* image, const uint32_t colour[256], uint8_t* pixels, int pitch,
                       int first, int end, int scale)
{
    WindowRows to = windowRows(pixels, pitch, first, scale);
    for (int y = first; y < end; ++y)
        streamRow(to, image, y, colour);
    streamDone();
}

void convertChangedScaled(ShownScreen& shown, const uint8_t* image, const uint8_t rgb[768],
                          const uint32_t colour[256], uint8_t* pixels, int pitch, int first,
                          int end, int scale, int mayFirst, int mayEnd)
{
    if (!shown.valid) {
        convertRowsScaled(image, colour, pixels, pitch, first, end, scale);
        return;
    }
    WindowRows to = windowRows(pixels, pitch, first, scale);
    uint64_t moved[4];
    bool paletteMoved = movedColours(shown, rgb, moved);
    bool onlyColours = paletteMoved && mayFirst >= mayEnd; // the image is the one shown
    // A rotation of a few entries (water) changes a few runs of pixels: those
    // are found and written. A fade moves every entry: each distinct run is
    // coloured once and copied wherever it is used.
    uint8_t low = 0, high = 0;
    bool fewRuns = onlyColours && to.registers && movedFew(moved, low, high);
    bool fromBlocks = onlyColours && !fewRuns && to.registers && blocksReady(shown);
    if (fromBlocks)
        colourBlocks(shown.blocks, colour);
    else
        shown.blocks.colouredAsShown = false; // the window moves on without them
    for (int y = first; y < end; ++y) {
        if (!rowChanged(shown, image, y, mayFirst, mayEnd, paletteMoved, moved)) continue;
#if defined(__SSE2__)
        if (fewRuns) {
            writeRunsInRange(to, image, y, colour, low, high);
            continue;
        }
#endif
        if (fromBlocks)
            streamBlockRow(shown.blocks, y, windowRow(to, y), to.pitch, to.scale);
        else
            streamRow(to, image, y, colour);
    }
    streamDone();
    if (onlyColours && shown.paletteSteps < 2) ++shown.paletteSteps; // two are all that is asked
}

void changedRows(ShownScreen& shown, const uint8_t* image, const uint8_t rgb[768], int mayFirst,
                 int mayEnd, int& first, int& end)
{
    first = 0;
    end = SCREEN_HEIGHT;
    if (!shown.valid) return;
    uint64_t moved[4];
    bool paletteMoved = movedColours(shown, rgb, moved);
    if (!paletteMoved) {
        // Only rows whose pixels may differ can have changed.
        first = std::max(first, mayFirst);
        end = std::min(end, mayEnd);
        if (first >= end) {
            first = end = 0;
            return;
        }
    }
    while (first < SCREEN_HEIGHT &&
           !rowChanged(shown, image, first, mayFirst, mayEnd, paletteMoved, moved))
        ++first;
    if (first == SCREEN_HEIGHT) {
        first = end = 0;
        return;
    }
    while (end - 1 > first &&
           !rowChanged(shown, image, end - 1, mayFirst, mayEnd, paletteMoved, moved))
        --end;
}

void markShown(ShownScreen& shown, const uint8_t* image, const uint8_t rgb[768], int first, int end)
{
    if (end > first)
        std::memcpy(shown.image + first * SCREEN_WIDTH, image + first * SCREEN_WIDTH,
                    size_t(end - first) * SCREEN_WIDTH);
    for (int y = first; y < end; ++y)
        shown.coloursKnown[y] = false;
    if (end > first) {
        shown.paletteSteps = 0;
        shown.blocks.state = ShownBlocks::UNKNOWN;
    }
    std::memcpy(shown.rgb, rgb, 768);
    shown.valid = true;
}
