// spriteSet.cpp -- sprite sets filled from .til files and back.pcx, drawn by opaque runs.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/files.h"
#include "display/display.h"
#include "platform/platform.h"

SpriteSet* landSprites = nullptr;
SpriteSet* characterSprites = nullptr;
SpriteSet* battleSprites = nullptr;
SpriteSet* frameSprites = nullptr;

namespace {

constexpr size_t TILE_HEADER_SIZE = 30;
constexpr size_t FRAME_HEADER_SIZE = 6;

int16_t readInt16(const uint8_t* p)
{
    return static_cast<int16_t>(p[0] | p[1] << 8);
}

// Finds the opaque runs of every row once, so drawing copies only those.
void findRuns(Sprite& sprite, uint8_t keyLow, uint8_t keyHigh)
{
    sprite.runs.clear();
    sprite.runStart.assign(1, 0);
    for (int row = 0; row < sprite.height; ++row) {
        const uint8_t* line = sprite.pixels.data() + size_t(row) * sprite.width;
        int col = 0;
        while (col < sprite.width) {
            while (col < sprite.width && line[col] >= keyLow && line[col] <= keyHigh)
                ++col;
            int start = col;
            while (col < sprite.width && (line[col] < keyLow || line[col] > keyHigh))
                ++col;
            if (col > start) {
                sprite.runs.push_back(static_cast<uint16_t>(start));
                sprite.runs.push_back(static_cast<uint16_t>(col - start));
            }
        }
        sprite.runStart.push_back(static_cast<uint32_t>(sprite.runs.size() / 2));
    }
}

bool fitsScreen(int width, int height)
{
    return width > 0 && height > 0 && width <= SCREEN_WIDTH && height <= SCREEN_HEIGHT;
}

// Where a sprite lands, or false when it does not lie wholly on the screen
// (sprites are never clipped: such a sprite is not drawn at all).
bool placeSprite(const Sprite& sprite, int x, int y, int& left, int& top)
{
    left = x - sprite.width / 2;
    top = y - sprite.height;
    return left >= 0 && top >= 0 && left + sprite.width <= SCREEN_WIDTH &&
           top + sprite.height <= SCREEN_HEIGHT;
}

const Sprite* drawableSprite(const SpriteSet* set, int n, uint8_t*& target)
{
    if (!set || !set->display) return nullptr;
    const Sprite* sprite = spriteAt(set, n);
    if (!sprite || sprite->pixels.empty()) return nullptr;
    target = set->display->surface(BACK);
    return target ? sprite : nullptr;
}

// Copies one opaque run. Runs are short (a ground tile's rows are 2 to 64
// pixels), where a call to memcpy costs more than the copy: overlapping
// fixed-size moves cover any length without a loop per byte.
inline void copyRun(uint8_t* to, const uint8_t* from, size_t length)
{
    auto move = [&](size_t at, auto chunk) {
        std::memcpy(&chunk, from + at, sizeof chunk);
        std::memcpy(to + at, &chunk, sizeof chunk);
    };
    if (length >= 16) {
        struct Sixteen {
            uint64_t low, high;
        };
        size_t at = 0;
        for (; at + 16 <= length; at += 16)
            move(at, Sixteen{});
        if (at < length) move(length - 16, Sixteen{});
    } else if (length >= 8) {
        move(0, uint64_t{});
        move(length - 8, uint64_t{});
    } else if (length >= 4) {
        move(0, uint32_t{});
        move(length - 4, uint32_t{});
    } else {
        for (size_t i = 0; i < length; ++i)
            to[i] = from[i];
    }
}

} // namespace

int decodeTileFile(SpriteSet* set, const uint8_t* bytes, size_t size, int frameCount)
{
    if (!set || !bytes || size < TILE_HEADER_SIZE) return 0;
    size_t at = TILE_HEADER_SIZE;
    int added = 0;
    for (; added < frameCount; ++added) {
        if (size - at < FRAME_HEADER_SIZE) break;
        Sprite sprite;
        sprite.width = readInt16(bytes + at);
        sprite.height = readInt16(bytes + at + 2);
        at += FRAME_HEADER_SIZE;
        if (sprite.width < 0 || sprite.height < 0) {
            // A negative size says the rest of the file cannot be trusted:
            // keep the frame's number, with nothing to draw, and stop.
            set->frames.push_back(std::move(sprite));
            ++added;
            break;
        }
        size_t wanted = size_t(sprite.width) * size_t(sprite.height);
        size_t present = std::min(wanted, size - at);
        // A frame larger than the screen could never be drawn; its bytes are
        // still consumed so that later frames keep their numbers.
        if (fitsScreen(sprite.width, sprite.height)) {
            sprite.pixels.assign(wanted, TRANSPARENT_INDEX);
            std::memcpy(sprite.pixels.data(), bytes + at, present);
            findRuns(sprite, TRANSPARENT_INDEX, TRANSPARENT_INDEX);
        }
        at += present;
        set->frames.push_back(std::move(sprite));
        if (present < wanted) {
            ++added;
            break;
        }
    }
    return added;
}

void loadTileFile(SpriteSet* set, const std::string& fileName, int frameCount)
{
    std::vector<uint8_t> bytes;
    if (!set || !readWholeFile(dataFile(fileName), bytes)) return;
    decodeTileFile(set, bytes.data(), bytes.size(), frameCount);
}

void loadPcxFrame(SpriteSet* set, const std::string& fileName, uint8_t keyLow, uint8_t keyHigh)
{
    std::vector<uint8_t> bytes;
    if (!set || !readWholeFile(dataFile(fileName), bytes)) return;
    Sprite sprite;
    sprite.width = SCREEN_WIDTH;
    sprite.height = SCREEN_HEIGHT;
    // Pixels a short file does not supply stay see-through.
    sprite.pixels.assign(size_t(SCREEN_WIDTH) * SCREEN_HEIGHT, keyLow);
    decodeRunLengthImage(bytes.data(), bytes.size(), sprite.pixels.data());
    findRuns(sprite, keyLow, keyHigh);
    set->frames.push_back(std::move(sprite));
}

const Sprite* spriteAt(const SpriteSet* set, int n)
{
    if (!set || n < 0 || size_t(n) >= set->frames.size()) return nullptr;
    return &set->frames[size_t(n)];
}

void drawSprite(const SpriteSet* set, int n, int x, int y)
{
    uint8_t* target = nullptr;
    const Sprite* sprite = drawableSprite(set, n, target);
    int left, top;
    if (!sprite || !placeSprite(*sprite, x, y, left, top)) return;
    // Held in locals: stores through a byte pointer could alias anything, so
    // the sprite's fields would otherwise be read again after every run.
    const uint16_t* runs = sprite->runs.data();
    const uint32_t* runStart = sprite->runStart.data();
    const uint8_t* source = sprite->pixels.data();
    const int width = sprite->width, height = sprite->height;
    uint8_t* line = target + size_t(top) * SCREEN_WIDTH + left;
    for (int row = 0; row < height; ++row, source += width, line += SCREEN_WIDTH)
        for (uint32_t k = runStart[row], end = runStart[row + 1]; k < end; ++k)
            copyRun(line + runs[2 * k], source + runs[2 * k], runs[2 * k + 1]);
}

void drawSpriteMirrored(const SpriteSet* set, int n, int x, int y)
{
    uint8_t* target = nullptr;
    const Sprite* sprite = drawableSprite(set, n, target);
    int left, top;
    if (!sprite || !placeSprite(*sprite, x, y, left, top)) return;
    const int last = sprite->width - 1;
    for (int row = 0; row < sprite->height; ++row) {
        const uint8_t* source = sprite->pixels.data() + size_t(row) * sprite->width;
        uint8_t* line = target + size_t(top + row) * SCREEN_WIDTH + left;
        for (uint32_t k = sprite->runStart[row]; k < sprite->runStart[row + 1]; ++k) {
            int start = sprite->runs[2 * k], end = start + sprite->runs[2 * k + 1];
            for (int col = start; col < end; ++col)
                line[last - col] = source[col];
        }
    }
}
