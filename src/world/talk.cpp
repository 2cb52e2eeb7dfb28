// talk.cpp -- talking to the one in front: the story table of characters 62..121.
#include <string>

#include "battle/battle.h"
#include "core/gameState.h"
#include "party/dialogue.h"
#include "party/party.h"
#include "towns/towns.h"
#include "world/world.h"

namespace {

// The hero is copied in before the party grows; the map reload then takes
// the character off (its flag is set). A hero that could not come in leaves
// everything as it was, so no stale record ever becomes a member.
void joinParty(int record, StoryFlag joinedFlag)
{
    if (!tryJoinHero(record)) return;
    setStoryFlag(joinedFlag);
    ++gameState.partySize;
    reloadMap();
    redrawField();
}

// Character 70 takes one piece of each quest item, wherever they stand.
// Walking from the last slot down keeps the removal's gap-closing from
// skipping a slot.
void handOverQuestPieces()
{
    for (int slot = INVENTORY_SLOTS - 1; slot >= 0; --slot) {
        int kind = gameState.inventory[slot].kind;
        if (kind == ITEM_QUEST_PIECE_1 || kind == ITEM_QUEST_PIECE_2 || kind == ITEM_QUEST_PIECE_3)
            removeItem(slot);
    }
}

// The scripted fight; true only when it took place and was won.
bool battleWon(int enemyType, int count)
{
    if (tapped(TapEvent::BATTLE, std::to_string(enemyType) + " " + std::to_string(count)))
        return dialogueTap.battleWon;
    return runBattle(static_cast<int8_t>(enemyType), static_cast<int8_t>(count)) == BattleEnd::WON;
}

void talkToCharacter70()
{
    if (storyFlag(FLAG_TOKEN_SHOWN_70)) {
        if (storyFlag(FLAG_OPENED_34) && storyFlag(FLAG_OPENED_38) && storyFlag(FLAG_OPENED_36) &&
            !storyFlag(FLAG_HANDED_OVER)) {
            handOverQuestPieces();
            sayLine("017");
            addWeapon(15);
            setStoryFlag(FLAG_HANDED_OVER);
        } else {
            sayLine("013");
        }
    } else if (storyFlag(FLAG_MET_70)) {
        sayLine("014");
    } else {
        sayLine("015");
        setStoryFlag(FLAG_MET_70);
    }
}

void moveWithinMap(int posY)
{
    gameState.posY = static_cast<int8_t>(posY);
    redrawField();
}

void openKeeper(TapEvent keeper, void (*run)())
{
    if (!tapped(keeper)) run();
}

// Characters whose row is a single line, whatever the story flags say.
struct PlainLine {
    int code;
    MessageId line;
};
constexpr PlainLine plainLines[] = {
    {65, "008"},  {66, "009"},  {67, "007"},   {71, "018"},  {72, "019"},  {75, "049"},
    {76, "050"},  {78, "053"},  {79, "054"},   {82, "027"},  {83, "028"},  {85, "029"},
    {86, "030"},  {87, "031"},  {88, "032"},   {90, "035"},  {91, "036"},  {97, "060"},
    {98, "061"},  {99, "061a"}, {100, "061b"}, {101, "062"}, {102, "063"}, {103, "064"},
    {104, "066"}, {105, "067"}, {106, "068"},  {107, "069"}, {108, "071"}, {109, "072"},
    {110, "073"}, {114, "042"}, {115, "042"},
};

bool sayPlainLine(int code)
{
    for (const PlainLine& row : plainLines) {
        if (row.code == code) {
            sayLine(row.line);
            return true;
        }
    }
    return false;
}

void talkToCharacter(int code)
{
    switch (code) {
    case 62: sayLine(storyFlag(FLAG_HANDED_OVER) ? "001" : "002"); break;
    case 63:
        if (storyFlag(FLAG_GIFT_OF_63)) {
            sayLine("005");
        } else {
            sayLine("006");
            addItem(17);
            setStoryFlag(FLAG_GIFT_OF_63);
        }
        break;
    case 64: sayLine(storyFlag(FLAG_HANDED_OVER) ? "003" : "004"); break;
    case 68:
        sayLine("010");
        joinParty(1, FLAG_JOINED_68);
        break;
    case 69: sayLine(storyFlag(FLAG_MET_70) ? "011" : "012"); break;
    case 70: talkToCharacter70(); break;
    case 73: sayLine(storyFlag(FLAG_TRADE_AT_111) ? "044" : "045"); break;
    case 74:
        if (storyFlag(FLAG_TRADE_AT_111) || storyFlag(FLAG_GIFT_OF_74)) {
            sayLine("047");
        } else {
            sayLine("048");
            addItem(18);
            setStoryFlag(FLAG_GIFT_OF_74);
        }
        break;
    case 77:
        if (storyFlag(FLAG_GIFT_OF_77)) {
            sayLine("051");
        } else {
            sayLine("052");
            addItem(19);
            setStoryFlag(FLAG_GIFT_OF_77);
        }
        break;
    case 80:
        sayLine("023");
        joinParty(2, FLAG_JOINED_80);
        break;
    case 81:
        if (storyFlag(FLAG_TOLD_BY_81)) {
            sayLine("020");
        } else if (storyFlag(FLAG_MET_70)) {
            sayLine("021");
            setStoryFlag(FLAG_TOLD_BY_81);
        } else {
            sayLine("022");
        }
        break;
    case 84: sayLine(storyFlag(FLAG_TOKEN_GIVEN_84) ? "024" : "025"); break;
    case 89:
        if (storyFlag(FLAG_MET_70)) {
            sayLine("033");
            putAtPlaceEntry(26);
            reloadMap();
            redrawField();
        } else {
            sayLine("034");
        }
        break;
    case 92:
        sayLine("037");
        sayLine("038");
        moveWithinMap(20);
        break;
    case 93:
        sayLine("038");
        moveWithinMap(20);
        break;
    case 94:
        sayLine("039");
        moveWithinMap(24);
        break;
    case 95:
        if (storyFlag(FLAG_GIFT_OF_95)) {
            sayLine("040");
        } else {
            sayLine("041");
            setStoryFlag(FLAG_GIFT_OF_95);
            addItem(25);
        }
        break;
    case 96:
        if (storyFlag(FLAG_HANDED_OVER)) {
            sayLine("058");
            rememberWayBack();
            putAtPlaceEntry(25);
            fadeOutScreen();
            reloadMap();
            redrawField();
            fadeInScreen();
        } else {
            sayLine("059");
        }
        break;
    case 111: sayLine(storyFlag(FLAG_TRADE_AT_111) ? "055" : "056"); break;
    case 112:
        if (storyFlag(FLAG_GIFT_OF_112)) {
            sayLine("075");
        } else {
            sayLine("074");
            addArmour(25);
            addItem(15);
            setStoryFlag(FLAG_GIFT_OF_112);
        }
        break;
    case 113:
        sayLine("128");
        // Won: the main loop plays the ending after this tick. A lost battle
        // has already ended the game, and a battle that could not be set up
        // was no fight: neither is followed by the ending.
        if (battleWon(22, 1) && !leaving()) setStoryFlag(FLAG_END_OF_GAME);
        break;
    case 116: openKeeper(TapEvent::INN, runInn); break;
    case 117: openKeeper(TapEvent::EQUIPMENT_SHOP, runEquipmentShop); break;
    case 118: openKeeper(TapEvent::TRAINING_HALL, runTrainingHall); break;
    case 119: openKeeper(TapEvent::MAGIC_SHOP, runMagicShop); break;
    case 120: openKeeper(TapEvent::ITEM_SHOP, runItemShop); break;
    case 121:
        sayLine("065");
        joinParty(3, FLAG_JOINED_121);
        break;
    default: sayPlainLine(code); break;
    }
}

} // namespace

void talkToFront()
{
    int code = frontObject();
    if (code < 62 || code > 121) {
        sayLine("127");
        return;
    }
    talkToCharacter(code);
}
