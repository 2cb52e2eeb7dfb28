// display.h -- the display device, palette effects, sprite sets, pictures and text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr int PALETTE_CYCLE_FIRST = 139;
constexpr int PALETTE_CYCLE_LAST = 143;
constexpr int FADE_STEPS = 110;
constexpr uint8_t TRANSPARENT_INDEX = 255;

// Which surface a drawing goes to: the shown image or the next frame.
enum DrawTarget { VISIBLE, BACK };

struct PaletteEntry {
    uint8_t red, green, blue, flags;
};

// The screen: two 8-bit 640x480 surfaces exchanged by present, and the palette.
class DisplayDevice {
  public:
    DisplayDevice();
    ~DisplayDevice();
    // 1 on success; 0 after writing the reason to "error.txt".
    int initFullScreen(int width, int height, int bitsPerPixel);
    void clearSurface(DrawTarget target, uint8_t index);
    void present();
    // present() for a back surface known to hold the visible image already;
    // `refreshes` such presents in a row, waited for together.
    void presentUnchanged(int refreshes = 1);
    void copyPictureToBackBuffer(const uint8_t* image);
    void copyVisibleToBack();
    void createPalette(const uint8_t* rgb);
    int logError(const char* text);
    void releaseAll();
    // 640x480 pixels of a surface, or null when the device is not set up.
    uint8_t* surface(DrawTarget target);
    int pitch() const { return 640; }
    bool ready() const { return ready_; }

    void fadeOut();
    void fadeIn();
    void fadeToWhite();
    void fadeFromWhite();
    void rotatePalette(int first, int last);

    PaletteEntry storedPalette[256] = {};
    int width = 0, height = 0, bitsPerPixel = 0;

  private:
    void paletteStep(const PaletteEntry* table);
    bool paletteEffectsOn() const;
    // storedPalette with every channel times k / FADE_STEPS.
    void scaleStored(int k, PaletteEntry* table) const;
    bool ready_ = false;
    bool hasPalette_ = false;
};

// Changes whenever a surface may have been drawn on (its pixels were asked
// for) or exchanged, a device came or went, or a sprite set was made or
// freed: a drawing remembered from an earlier generation may be stale.
uint32_t displayGeneration();
void noteDisplayChange();
// Frames presented since start-up: what was drawn on the visible surface is
// still seen while this has not moved.
uint32_t framesPresented();

// One frame: its pixels, kept as they came, and the opaque runs of each row
// found once at load time so that drawing skips transparent pixels quickly.
struct Sprite {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // empty when the frame could not be made
    // Per row: pairs (start, length) of opaque runs, rows separated by
    // runStart[row]..runStart[row+1].
    std::vector<uint16_t> runs;
    std::vector<uint32_t> runStart;
};

// An ordered list of frames, numbered from 0 across every file loaded into it.
class SpriteSet {
  public:
    explicit SpriteSet(DisplayDevice* device) : display(device) { noteDisplayChange(); }
    ~SpriteSet() { noteDisplayChange(); }
    SpriteSet(const SpriteSet&) = delete;
    SpriteSet& operator=(const SpriteSet&) = delete;
    std::vector<Sprite> frames;
    DisplayDevice* display;
};

extern uint8_t masterPalette[768];

// The one display and the game's sprite sets, made by the shell at start-up
// and let go at shut-down (null before and after).
extern DisplayDevice* display;
extern SpriteSet* landSprites;
extern SpriteSet* characterSprites;
extern SpriteSet* battleSprites;
extern SpriteSet* frameSprites;

// Palette
void loadMasterPalette();
void cyclePalette();
// Reads the 768 palette bytes of a "112.pal" image (header skipped, scaled x4).
// Missing bytes stay black.
void decodePaletteFile(const uint8_t* bytes, size_t size, uint8_t* rgbOut);

// Sprite sets
void loadTileFile(SpriteSet* set, const std::string& fileName, int frameCount);
// Appends frames from a .til image in memory; returns the number appended.
int decodeTileFile(SpriteSet* set, const uint8_t* bytes, size_t size, int frameCount);
void loadPcxFrame(SpriteSet* set, const std::string& fileName, uint8_t keyLow, uint8_t keyHigh);
const Sprite* spriteAt(const SpriteSet* set, int n);
void drawSprite(const SpriteSet* set, int n, int x, int y);
void drawSpriteMirrored(const SpriteSet* set, int n, int x, int y);
// Decodes the run-length coding (128-byte header) into a 640x480 buffer;
// pixels the file does not supply are left as they were.
void decodeRunLengthImage(const uint8_t* bytes, size_t size, uint8_t* image);

// Pictures
void showPicture(const std::string& fileName);

// Text and boxes
void drawText(DrawTarget target, int x, int y, const char* text, int colour);
void drawBox(DrawTarget target, int left, int top, int right, int bottom, int colour);
void drawLine(DrawTarget target, int x1, int y1, int x2, int y2, int colour);
void drawFrame(DrawTarget target, int left, int top, int right, int bottom, int colour);
void drawPanel(DrawTarget target, int left, int top, int right, int bottom, int margin, int colour);
