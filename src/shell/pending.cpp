// pending.cpp -- stand-ins for operations whose subsystems are still being
// written. Each is a weak definition: the real one, once linked in, wins.
// This file goes away when every subsystem has landed.
#include <string>
#include <vector>

#include "battle/battle.h"
#include "display/display.h"
#include "input/input.h"
#include "party/party.h"
#include "sequences/sequences.h"
#include "sound/sound.h"
#include "towns/towns.h"
#include "widgets/widgets.h"
#include "world/world.h"

#define PENDING __attribute__((weak))

// sound
PENDING bool parseWave(const uint8_t*, size_t, WaveData&, std::string& f) { f = "오류"; return false; }
PENDING bool isPlayableMidi(const uint8_t*, size_t) { return false; }
PENDING SoundBank::SoundBank() {}
PENDING void SoundBank::createSoundDevice() {}
// Keeps only the number, with a negative one taken as 0: -3 gives 0 and 4 gives 4. No sound
// storage is set up.
PENDING void SoundBank::allocateSlots(int n) { slotCount = n < 0 ? 0 : n; }
PENDING void SoundBank::loadWave(const std::string&, int) {}
PENDING void SoundBank::playSound(int) {}
PENDING void SoundBank::stopAllSounds() {}
PENDING void SoundBank::releaseSound() {}
PENDING bool SoundBank::startMusic() { return false; }
PENDING bool SoundBank::playMusic(const std::string&) { return false; }
PENDING void SoundBank::stopMusic() {}
PENDING bool SoundBank::loadAndPlaySegment(const std::string&, int) { return false; }
PENDING void playSound(int) {}
// Reports that no music started; the title and continueFromStartingState() ignore the result and
// go on in silence.
PENDING bool playMusic(const std::string&) { return false; }

// widgets
PENDING void showMessage(MessageId) {}
PENDING void showMessageThenWait(MessageId) {}
// chooseNewGame() takes any answer but 1 as a new game, so with -1 the title goes on at once
// instead of looping.
PENDING int selectFromMenu(int, int, int, int, int) { return -1; }
PENDING void showDemoText(const char*) {}
PENDING std::vector<std::string> findTextEntry(const std::string&, const char*) { return {}; }
PENDING void setMenuRow(int, const char*) {}
// Real storage, zero-filled at the start, so each row reads as an empty string; the setMenuRow()
// above leaves it that way.
PENDING char MenuTextBuffer[MENU_ROWS][MENU_ROW_BYTES];

// world
PENDING FieldMap fieldMap;
PENDING void loadMap() {}
PENDING int8_t objectInFront() { return 0; }
PENDING bool isCellFree(int, int) { return false; }
// Returns a reference, so it needs a real cell and cannot answer with a dummy value. The layer is
// stored row by row: column 2 of row 1 is at index MAP_SIDE + 2. Neither number is checked, so the
// caller must keep both on the map.
PENDING int8_t& objectAt(int c, int r) { return fieldMap.objectLayer[r * MAP_SIDE + c]; }
PENDING void drawFieldView() {}
PENDING void moveHero(int) {}
PENDING void wanderNpcs() {}
PENDING void fieldCommandMenu() {}
PENDING void talkToFront() {}
PENDING void searchFront() {}
PENDING void useItem() {}
PENDING void castFieldSpell() {}
PENDING void learnFromBag() {}

// party
PENDING void addItem(int) {}
PENDING void addWeapon(int) {}
PENDING void addArmour(int) {}
PENDING void addShield(int) {}
PENDING void addHat(int) {}
PENDING void addShoes(int) {}
PENDING void addAttackSpell(int) {}
PENDING void addDefenceSpell(int) {}
PENDING void addSkill(int) {}
PENDING void joinHero(int) {}
PENDING void removeItem(int) {}
PENDING void changeEquipment() {}
PENDING void changeJob() {}
PENDING void openPartyMenu() {}
// False tells chooseNewGame() that no save was loaded, so it would show the picture and the menu
// again.
PENDING bool loadGameMenu() { return false; }

// battle
PENDING void rollEncounter() {}
PENDING void runBattle(int8_t, int8_t) {}

// towns
PENDING void runInn() {}
PENDING void runEquipmentShop() {}
PENDING void buyEquipment() {}
PENDING void sellEquipment() {}
PENDING void runItemShop() {}
PENDING void runMagicShop() {}
PENDING void runTrainingHall() {}

// sequences
PENDING void runTitleSequence() {}
PENDING void runEnding() {}
PENDING void runGameOver() {}

// display
PENDING uint8_t masterPalette[768];
PENDING DisplayDevice::DisplayDevice() {}
PENDING DisplayDevice::~DisplayDevice() {}
PENDING int DisplayDevice::initFullScreen(int, int, int) { return 0; }
PENDING void DisplayDevice::clearSurface(DrawTarget, uint8_t) {}
PENDING void DisplayDevice::present() {}
PENDING void DisplayDevice::copyPictureToBackBuffer(const uint8_t*) {}
PENDING void DisplayDevice::createPalette(const uint8_t*) {}
PENDING int DisplayDevice::logError(const char*) { return 0; }
PENDING void DisplayDevice::releaseAll() {}
PENDING uint8_t* DisplayDevice::surface(DrawTarget) { return nullptr; }
PENDING void DisplayDevice::fadeOut() {}
PENDING void DisplayDevice::fadeIn() {}
PENDING void DisplayDevice::fadeToWhite() {}
PENDING void DisplayDevice::fadeFromWhite() {}
PENDING void DisplayDevice::rotatePalette(int, int) {}
PENDING void DisplayDevice::paletteStep(const PaletteEntry*) {}
PENDING void loadMasterPalette() {}
PENDING void cyclePalette() {}
PENDING void decodePaletteFile(const uint8_t*, size_t, uint8_t*) {}
PENDING void loadTileFile(SpriteSet*, const std::string&, int) {}
PENDING int decodeTileFile(SpriteSet*, const uint8_t*, size_t, int) { return 0; }
PENDING void loadPcxFrame(SpriteSet*, const std::string&, uint8_t, uint8_t) {}
PENDING const Sprite* spriteAt(const SpriteSet*, int) { return nullptr; }
PENDING void drawSprite(const SpriteSet*, int, int, int) {}
PENDING void drawSpriteMirrored(const SpriteSet*, int, int, int) {}
PENDING void decodeRunLengthImage(const uint8_t*, size_t, uint8_t*) {}
PENDING void showPicture(const std::string&) {}
PENDING void drawText(DrawTarget, int, int, const char*, int) {}
PENDING void drawBox(DrawTarget, int, int, int, int, int) {}
PENDING void drawLine(DrawTarget, int, int, int, int, int) {}
PENDING void drawFrame(DrawTarget, int, int, int, int, int) {}
PENDING void drawPanel(DrawTarget, int, int, int, int, int, int) {}

// input
PENDING InputDevice::InputDevice() {}
PENDING InputDevice::~InputDevice() {}
PENDING bool InputDevice::createDevices(bool, bool, bool) { return false; }
PENDING void InputDevice::pollKeys() {}
PENDING void InputDevice::pollKeyPresses() {}
PENDING void InputDevice::loadKeyDefinitions() {}
PENDING void foldKeypad(uint8_t*) {}
PENDING void decodeKeyDefinitions(const uint8_t*, size_t, uint8_t*, uint8_t*) {}
PENDING void delay(unsigned) {}
PENDING void waitAnyKey() {}
// gameTick() dispatches only keys of 0 or more, so -1 runs no command.
PENDING KeyCode readKey() { return -1; }
PENDING KeyCode readKeyPress() { return -1; }
// Does not block in spite of its name; a loop calling it until a real key arrives would spin for
// ever.
PENDING KeyCode waitKeyPress() { return -1; }
PENDING int nextRandom() { return 0; }
// 0 is in range for any positive limit, but each draw comes out the same.
PENDING int randomBelow(int) { return 0; }
PENDING void resetRandom(uint32_t) {}

// shell
#include "shell/files.h"
#include "shell/saveFiles.h"
#include "shell/shell.h"
#include "platform/platform.h"
// Null until something assigns it. The title and continueFromStartingState() test it before use,
// so they can run without a screen.
PENDING DisplayDevice* display;
PENDING InputDevice* input;
PENDING SoundBank* soundBank;
PENDING SpriteSet* landSprites;
PENDING SpriteSet* characterSprites;
PENDING SpriteSet* battleSprites;
PENDING SpriteSet* frameSprites;
PENDING bool initGame() { return false; }
PENDING void loadAssets() {}
// The tick in mainLoop.cpp also returns true when the game is ending.
PENDING bool gameTick() { return true; }
PENDING void shutdownGame() {}
PENDING void quitGame() {}
// Ends a while (!gameQuitting()) loop before its first pass, so runMainLoop() goes from initGame()
// straight to shutdownGame().
PENDING bool gameQuitting() { return true; }
PENDING void dispatchFieldKey(int) {}
PENDING int runMainLoop() { return 0; }
// The bare name is a path relative to the working directory, whatever data directory has been set.
PENDING std::string dataFile(const std::string& n) { return n; }
PENDING std::string saveFile(const std::string& n) { return n; }
// Leaves the vector as it was, while the one in files.cpp clears it first, so callers must go by
// the result and not by an empty vector.
PENDING bool readWholeFile(const std::string&, std::vector<uint8_t>&) { return false; }
PENDING bool readFileRange(const std::string&, long, void*, size_t) { return false; }
// startNewGame() accepts this failure and relies on applyNewGameHeader() for a start.
PENDING bool readGameState(const std::string&, bool) { return false; }
PENDING bool writeGameState(const std::string&) { return false; }
PENDING void applyNewGameHeader() {}
// The two zeros are fixed, so only a single digit gives a three-digit ending: 3 becomes save.003,
// while 12 would become save.0012.
PENDING std::string saveSlotPath(int s) { return "save.00" + std::to_string(s); }

// platform
PENDING bool platformInit(const PlatformOptions&, std::string& e) { e = "no backend"; return false; }
PENDING void platformShutdown() {}
PENDING int platformDisplayFailure() { return 1; }
PENDING bool platformQuitRequested() { return true; }
// Nothing needs recording, as platformQuitRequested() already answers true.
PENDING void platformRequestQuit() {}
PENDING bool platformPumpEvents() { return false; }
PENDING uint8_t* platformSurface(PlatformSurface) { return nullptr; }
PENDING void platformVisibleChanged() {}
PENDING void platformPresent() {}
PENDING void platformSetPalette(const uint8_t*) {}
PENDING void platformGetPalette(uint8_t*) {}
PENDING void platformWaitRefresh() {}
// The clock stands still at 0, so a loop that only waits for it to advance would not end.
PENDING uint32_t platformTicks() { return 0; }
PENDING void platformIdleUntil(uint32_t) {}
PENDING void platformPollKeyboard(uint8_t*) {}
// Fails without filling in the reason, unlike platformInit() above; the string stays as the caller
// left it.
PENDING bool platformAudioOpen(std::string&) { return false; }
PENDING void platformAllocatePcmSlots(int) {}
PENDING bool platformLoadPcm(int, const PcmFormat&, const uint8_t*, size_t, std::string&) { return false; }
PENDING void platformPlayPcm(int) {}
PENDING void platformStopAllPcm() {}
PENDING void platformReleaseAudio() {}
PENDING bool platformMusicOpen(std::string&) { return false; }
PENDING bool platformPlayMidi(const uint8_t*, size_t, int, const std::string&, std::string&) { return false; }
PENDING void platformStopMidi() {}
PENDING void platformMessageBox(const char*, const char*) {}
PENDING void platformTrace(const std::string&) {}
// Drops the hook, so dumpState() in mainLoop.cpp is not reached through it.
PENDING void platformSetStateDumpHook(StateDumpHook) {}
