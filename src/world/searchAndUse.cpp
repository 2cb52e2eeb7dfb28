// searchAndUse.cpp -- searching the cell in front and using a carried item.
#include <algorithm>
#include <cstring>

#include "core/gameState.h"
#include "core/text.h"
#include "input/input.h"
#include "party/dialogue.h"
#include "party/party.h"
#include "world/world.h"

namespace {

void addMoney(int gain)
{
    gameState.money = cappedAdd(gameState.money, gain);
}

// Expects the map number and position to be set already. The redraw falls between the two fades,
// so the old picture goes dark before the new place appears.
void showNewPlace()
{
    reloadMap();
    fadeOutScreen();
    redrawField();
    fadeInScreen();
}

// The way back is kept first, because putAtPlaceEntry overwrites the very map and cell that it
// records.
void enterMap(int map)
{
    rememberWayBack();
    putAtPlaceEntry(map);
    showNewPlace();
}

void leaveMap()
{
    // A refused way back has moved nothing, so the note is enough and no reload or redraw follows.
    if (!takeWayBack()) return sayNote("118");
    showNewPlace();
}

struct Treasure {
    int code;
    StoryFlag flag;
    int item;
};
constexpr Treasure treasures[] = {
    {31, FLAG_SEARCHED_31, 22}, {33, FLAG_SEARCHED_33, 24}, {35, FLAG_SEARCHED_35, 27},
    {37, FLAG_SEARCHED_37, 29}, {39, FLAG_SEARCHED_39, 31}, {41, FLAG_SEARCHED_41, 33},
    {43, FLAG_SEARCHED_43, 35}, {45, FLAG_SEARCHED_45, 37}, {47, FLAG_SEARCHED_47, 39},
};

// The flag is tested before the item is given and set right after, so each spot pays out once. A
// code without a row does nothing.
void searchTreasure(int code)
{
    for (const Treasure& t : treasures) {
        if (t.code != code) continue;
        if (storyFlag(t.flag)) return sayLine("110");
        addItem(t.item);
        setStoryFlag(t.flag);
        sayLine("169");
        return;
    }
}

constexpr MessageId entranceNotes[] = {"100", "101", "102", "103", "103a",
                                       "104", "105", "106", "107", "108"};

} // namespace

// Undoes the code + 1 step of searchFront: map 9 gives code 8 and note "100", map 18 gives code 17
// and "108". Other maps give null, which also keeps the index inside the ten notes.
MessageId entranceNoteOf(int map)
{
    int code = map - 1;
    if (code < 8 || code > 17) return nullptr;
    return entranceNotes[code - 8];
}

void searchFront()
{
    int c = frontObject();
    if (c < 8 || c > 47) {
        sayNote("140");
    } else if (c <= 17) {
        sayNote(entranceNotes[c - 8]);
        enterMap(c + 1);
    } else if (c <= 23) {
        // Codes 18 to 23 lead to maps 19 to 24, without a note on the way in.
        enterMap(c + 1);
    } else if (c == 24) {
        // Must stand before the odd and even split below, since 32 is even but gets the plain
        // note, as 25 to 29 do.
        leaveMap();
    } else if (c <= 29 || c == 32) {
        sayNote("140");
    } else if (c % 2 == 0) {
        sayLine("109");
    } else {
        searchTreasure(c);
    }
}

namespace {

// Null means no hero was picked. Otherwise the pointer goes straight into the game state, so
// callers change the hero in place.
HeroRecord* chosenHero()
{
    int h = chooseHero();
    return h < 0 ? nullptr : &gameState.heroes[h];
}

// The sum arrives as an int, so it is capped before it is narrowed: 95 + 30 with a cap of 100
// gives 100.
int16_t raisedTo(int value, int cap)
{
    return static_cast<int16_t>(std::min(value, cap));
}

// Kinds 19, 21 and 23: only a conscious hero takes them.
void useTonic(int slot, bool onHp, MessageId done)
{
    // Read before removeItem, which closes the gap and may put another item in this slot.
    int value = gameState.inventory[slot].value;
    sayNote("115");
    HeroRecord* hero = chosenHero();
    // Returning here leaves the item in the bag; it is used up only once it has worked.
    if (!hero || hero->hp <= 0) return;
    if (onHp)
        hero->hp = raisedTo(hero->hp + value, hero->hpMax);
    else
        hero->ap = raisedTo(hero->ap + value, hero->apMax);
    removeItem(slot);
    flashScreen();
    sayNote(done);
}

void useStrength(int slot)
{
    int value = gameState.inventory[slot].value;
    sayNote("116");
    HeroRecord* hero = chosenHero();
    if (!hero) return;
    // No cap, but never round past the top of the field into a negative strength.
    hero->strength = static_cast<int16_t>(std::clamp(hero->strength + value, -32768, 32767));
    removeItem(slot);
    flashScreen();
    sayNote("174");
}

void useAntidote(int slot)
{
    sayNote("117");
    HeroRecord* hero = chosenHero();
    // A hero who is not poisoned keeps the party's antidote unspent, and no further note is said.
    if (!hero || hero->status != STATUS_POISONED) return;
    hero->status = STATUS_NORMAL;
    removeItem(slot);
    flashScreen();
    sayNote("172");
}

// Kind 24 answers to one hero only and is never used up.
void useNamedCharm()
{
    sayNote("117");
    HeroRecord* hero = chosenHero();
    if (!hero || fieldText(hero->name, sizeof hero->name) != T("바우")) return;
    hero->hp = raisedTo(hero->hp + 30 + randomBelow(5), hero->hpMax);
    flashScreen();
    sayNote("170");
}

// The flag set at the end changes what characters 73, 74 and 111 say in talkToCharacter, and stops
// 74 from handing over its gift.
void useAtCharacter111(int slot)
{
    if (frontObject() != 111) return sayNote("118");
    sayLine("057");
    removeItem(slot);
    addItem(20);
    addWeapon(16);
    addMoney(1000);
    setStoryFlag(FLAG_TRADE_AT_111);
}

void usePassage(int slot, bool inward)
{
    if (frontObject() != 7) return sayNote("118");
    sayLine("119");
    fadeOutScreen();
    if (inward) {
        rememberWayBack();
        putAtPlaceEntry(8);
    } else if (!takeWayBack()) {
        // The screen is already dark here, so it has to be brought back before the note. The item
        // is kept.
        fadeInScreen();
        return sayNote("118");
    }
    removeItem(slot);
    reloadMap();
    redrawField();
    fadeInScreen();
}

void useOre(int slot)
{
    if (frontObject() != 107) return sayNote("118");
    sayLine("070");
    HeroRecord* hero = chosenHero();
    // Weapon kind 0 is turned away with the ore unspent, though the line has already been said.
    if (!hero || hero->weapon.kind == 0) return;
    // power is a signed byte: it stops at its top instead of turning negative.
    int power = hero->weapon.power + 5 + randomBelow(3);
    hero->weapon.power = static_cast<int8_t>(std::min(power, 127));
    removeItem(slot);
}

// The jump lands three rows away; a landing off the map's view range or on
// an occupied cell is refused rather than leaving the hero inside a wall.
void useJump()
{
    int front = frontObject();
    if (front != 114 && front != 115) return;
    int posY = gameState.posY + (front == 114 ? -3 : 3);
    // The position is the view's origin and the hero stands 8 cells right of and below it. With
    // posY 10, object 114 leads to posY 7, so row 15 is tested.
    int column = gameState.posX + 8, row = posY + 8;
    // The range tests come first, so the layer is never indexed with a landing outside 0 to 50:
    // posY 2 minus 3 stops at the first test.
    bool free = posY >= 0 && posY <= 50 && gameState.posX >= 0 && gameState.posX <= 50 &&
                fieldMap.objectLayer[row * MAP_SIDE + column] == EMPTY_CELL;
    if (!free) return sayNote("118");
    sayLine("043");
    gameState.posY = static_cast<int8_t>(posY);
    redrawField();
}

void useToken(int slot)
{
    if (frontObject() != 70) return;
    sayLine("016");
    // From now on talkToCharacter70 takes its first branch, where the quest pieces can be handed
    // over.
    setStoryFlag(FLAG_TOKEN_SHOWN_70);
    removeItem(slot);
}

void useSecondToken(int slot)
{
    if (frontObject() != 84) return sayNote("118");
    sayLine("026");
    setStoryFlag(FLAG_TOKEN_GIVEN_84);
    removeItem(slot);
    addMoney(1000);
}

// The keys of the locked spots: kind k opens object k - 1 once.
struct LockedSpot {
    int kind;
    StoryFlag flag;
    MessageId line;
    int item;
};
// The flags of kinds 35, 37 and 39 are the three that talkToCharacter70 requires before it takes
// the quest pieces.
constexpr LockedSpot lockedSpots[] = {
    {31, FLAG_OPENED_30, "120", 21}, {33, FLAG_OPENED_32, "122", 23},
    {35, FLAG_OPENED_34, "123", 26}, {37, FLAG_OPENED_36, "124", 28},
    {39, FLAG_OPENED_38, "125", 30}, {41, FLAG_OPENED_40, "126", 40},
    {43, FLAG_OPENED_42, "126", 40}, {45, FLAG_OPENED_44, "126", 40},
    {47, FLAG_OPENED_46, "126", 40},
};

// True means the kind is a key, even when it was refused, so useSlot adds no second note. Kind 35
// works only facing object 34 and only while its flag is unset.
bool useKey(int slot, int kind)
{
    for (const LockedSpot& spot : lockedSpots) {
        if (spot.kind != kind) continue;
        if (frontObject() != kind - 1 || storyFlag(spot.flag)) {
            sayNote("121");
            return true;
        }
        sayLine(spot.line);
        setStoryFlag(spot.flag);
        removeItem(slot);
        addItem(spot.item);
        return true;
    }
    return false;
}

void useSlot(int slot)
{
    int kind = gameState.inventory[slot].kind;
    switch (kind) {
    case ITEM_HP_TONIC: return useTonic(slot, true, "170");
    case ITEM_STRENGTH: return useStrength(slot);
    case ITEM_AP_TONIC: return useTonic(slot, false, "173");
    case ITEM_ANTIDOTE: return useAntidote(slot);
    case ITEM_AP_ELIXIR: return useTonic(slot, false, "171");
    case ITEM_BAU_REMEDY: return useNamedCharm();
    case ITEM_TRADE_FOR_111: return useAtCharacter111(slot);
    case ITEM_PASSAGE_IN: return usePassage(slot, true);
    case ITEM_PASSAGE_OUT: return usePassage(slot, false);
    case ITEM_ORE: return useOre(slot);
    case ITEM_JUMP: return useJump();
    case ITEM_TOKEN_FOR_70: return useToken(slot);
    case ITEM_TOKEN_FOR_84: return useSecondToken(slot);
    case ITEM_QUEST_PIECE_1:
    case ITEM_QUEST_PIECE_2:
    case ITEM_QUEST_PIECE_3: return sayLine("118");
    default:
        if (!useKey(slot, kind)) sayNote("118");
    }
}

} // namespace

void useItem()
{
    for (int i = 0; i < INVENTORY_SLOTS; ++i)
        setMenuRow(i, fieldText(gameState.inventory[i].name, sizeof gameState.inventory[i].name));
    int slot = chooseRow(280, 30, INVENTORY_SLOTS);
    // Rows were filled one per slot, so the row is the slot index. A negative or too large answer
    // must stop here, before useSlot indexes the inventory with it.
    if (slot < 0 || slot >= INVENTORY_SLOTS) return;
    useSlot(slot);
}
