// startup.cpp -- the devices and sprite sets: creating them, loading them, letting them go.
#include "display/display.h"
#include "input/input.h"
#include "shell/shell.h"
#include "sound/sound.h"

namespace {

// quitGame, which any floor may call, lets go of what start-up made.
const bool RELEASE_HANDED_DOWN = (setQuitRelease(shutdownGame), true);

struct TileFile {
    const char* name;
    int frames;
};

// The files go into one new set in list order; the caller owns the set and frees it with
// deleteSet.
SpriteSet* buildSet(std::initializer_list<TileFile> files)
{
    auto* set = new SpriteSet(display);
    for (const TileFile& file : files)
        loadTileFile(set, file.name, file.frames);
    return set;
}

// Takes the pointer by reference so that the global itself becomes null; deleting a null set does
// nothing.
void deleteSet(SpriteSet*& set)
{
    delete set;
    set = nullptr;
}

} // namespace

bool initGame()
{
    display = new DisplayDevice();
    if (!display->initFullScreen(640, 480, 8)) {
        // The reason is in "error.txt"; nothing else is created or loaded.
        delete display;
        display = nullptr;
        markGameQuitting();
        return false;
    }
    input = new InputDevice();
    input->createDevices(true, false, false);
    if (!soundBank) soundBank = new SoundBank();
    loadAssets();
    return true;
}

void loadAssets()
{
    // The old sets go first, so loading again does not leak them.
    deleteSet(landSprites);
    deleteSet(characterSprites);
    deleteSet(battleSprites);
    deleteSet(frameSprites);
    landSprites = buildSet({{"land.til", 44}});
    characterSprites =
        buildSet({{"hero.til", 16}, {"man1.til", 24}, {"man2.til", 24}, {"man3.til", 24}});
    battleSprites = buildSet({{"war1.til", 16},
                              {"war2.til", 16},
                              {"war3.til", 16},
                              {"war4.til", 16},
                              {"enemy1.til", 21},
                              {"enemy2.til", 18},
                              {"enemy3.til", 24},
                              {"enemy4.til", 3}});
    frameSprites = buildSet({{"fback.til", 2}});
    loadPcxFrame(frameSprites, "back.pcx", TRANSPARENT_INDEX, TRANSPARENT_INDEX);
    // Slots must be allocated before loading, because loadWave ignores a slot number outside 0..4
    // here. "1.wav" fills both slot 0 and slot 4.
    if (soundBank) {
        soundBank->allocateSlots(5);
        soundBank->loadWave("1.wav", 0);
        soundBank->loadWave("2.wav", 1);
        soundBank->loadWave("hit.wav", 2);
        soundBank->loadWave("m.wav", 3);
        soundBank->loadWave("1.wav", 4);
    }
}

void shutdownGame()
{
    // Every pointer is cleared, so a second shutdown (F10 during the
    // ending) releases nothing twice and nothing touches a freed set.
    deleteSet(landSprites);
    deleteSet(characterSprites);
    deleteSet(battleSprites);
    deleteSet(frameSprites);
    // The sets were built with this display, so it is deleted after them.
    delete display;
    display = nullptr;
    delete input;
    input = nullptr;
}
