// Records read by number into the inventory and the stocks; using up an item; a hero joining.
#include "world_fixture.h"

using namespace storytest;
using Lines = std::vector<std::string>;

namespace {

// Adds records to the inventory and the stocks by their number in a table file, and takes them out
// again. The add functions read the record from a table in the test's directory, then look for a
// place: items may join a stack, while weapons, shields and hats take an empty entry. When the
// list is full, a menu asks which entry to give up. A record that cannot be read leaves the state
// alone and logs note 118.
class Tables : public StoryTest {};

// Gives one number per slot, with -1 where kind is 0. An emptied slot keeps its old value, so the
// value alone would not tell that it is empty.
std::vector<int> values()
{
    std::vector<int> v;
    for (const InventorySlot& s : gameState.inventory)
        v.push_back(s.kind ? s.value : -1);
    return v;
}

} // namespace

TEST_F(Tables, AddItemStacksEqualKindAndValueAndFillsTheFirstEmptySlot)
{
    // Slots 0 to 4 hold items 1 to 5, so item 4 is found in slot 3 and stacks there, while item 9
    // has no equal and goes to slot 5.
    for (int i = 0; i < 5; ++i)
        gameState.inventory[i] = itemRecord(i + 1);
    std::strcpy(gameState.inventory[3].name, "other name"); // names are not compared
    addItem(4);
    EXPECT_EQ(int(gameState.inventory[3].count), 2);
    EXPECT_STREQ(gameState.inventory[3].name, "other name");
    addItem(9);
    EXPECT_EQ(int(gameState.inventory[5].value), 9);
    EXPECT_STREQ(gameState.inventory[5].name, "item9");

    // The walk stops at the first empty slot, before an equal one further on.
    SetUp();
    gameState.inventory[0] = itemRecord(1);
    gameState.inventory[4] = itemRecord(6);
    addItem(6);
    EXPECT_EQ(int(gameState.inventory[1].value), 6);
    EXPECT_EQ(int(gameState.inventory[4].count), 1);
    EXPECT_TRUE(log().empty());
}

TEST_F(Tables, AStackNeverPassesItsByte)
{
    gameState.inventory[0] = itemRecord(6);
    // The first add reaches 127, the most a signed byte holds. The second must not count on to a
    // negative number, so it starts a new stack in slot 1.
    gameState.inventory[0].count = 126;
    addItem(6);
    addItem(6);
    EXPECT_EQ(int(gameState.inventory[0].count), 127);
    EXPECT_EQ(int(gameState.inventory[1].value), 6);
    EXPECT_EQ(int(gameState.inventory[1].count), 1);
}

TEST_F(Tables, AFullListMustGiveUpAnEntry)
{
    for (int i = 0; i < INVENTORY_SLOTS; ++i)
        gameState.inventory[i] = itemRecord(100 + i);
    // Esc twice only brings the menu back, which is why three menus are logged; row 7 then gives
    // its place to the new item.
    answer({-1, -1, 7});
    addItem(3);
    EXPECT_EQ(log(), (Lines{"note 111", "menu 280,20,20", "menu 280,20,20", "menu 280,20,20"}));
    EXPECT_EQ(dialogueTap.menus[0][19], "item119");
    EXPECT_EQ(int(gameState.inventory[7].value), 3);

    const struct {
        bool (*add)(int);
        MessageId note;
        bool skills;
    } stocks[] = {{addWeapon, "note 112", false}, {addSkill, "note 114", true}};
    for (const auto& s : stocks) {
        SetUp();
        for (int i = 0; i < STOCK_ENTRIES; ++i) {
            gameState.weaponBag[i] = weaponRecord(50 + i);
            // A kind other than 0 is enough to make a skill entry count as taken, so the bag is
            // full.
            gameState.skillBag[i].kind = 1;
        }
        // Record 1 must exist in this table, or addSkill would stop with note 118 and never reach
        // the menu.
        std::vector<SkillRecord> moves(3);
        writeTable(dir / "pilsal.dta", moves);
        answer({-1, 2});
        s.add(1);
        EXPECT_EQ(log(), (Lines{s.note, "menu 280,20,10", "menu 280,20,10"}));
        if (!s.skills) {
            EXPECT_EQ(int(gameState.weaponBag[2].power), 1);
        }
    }
}

TEST_F(Tables, StocksFillTheFirstEmptyEntryAndNeverStack)
{
    addWeapon(5);
    addWeapon(5);
    gameState.hatBag[0] = armourRecord(9);
    addShield(3);
    addHat(4);
    EXPECT_EQ(int(gameState.weaponBag[0].power), 5);
    EXPECT_EQ(int(gameState.weaponBag[1].power), 5);
    EXPECT_EQ(int(gameState.shieldBag[0].power), 3); // bytes 45..59 of the armour table
    EXPECT_EQ(int(gameState.hatBag[1].power), 4);
    EXPECT_EQ(int(gameState.armourBag[0].kind), 0);
}

TEST_F(Tables, AMissingOrShortTableAddsNothingAndSaysSo)
{
    std::filesystem::remove(dir / "amagic.dta");
    // Two records, numbers 0 and 1, so 2 is the first number past the end and -1 lies before the
    // start.
    writeTable(dir / "item.dta", std::vector<InventorySlot>{itemRecord(0), itemRecord(1)});
    {
        std::ofstream cut(dir / "dwepon.dta", std::ios::binary);
        // A record is 15 bytes, so record 1 covers bytes 15 to 29 and only five of them are here.
        // A partly read record counts as missing.
        cut.write("0123456789abcdefghij", 20); // record 1 ends 10 bytes past the file
    }
    GameState before = gameState;
    addAttackSpell(0);
    addItem(2);
    addItem(-1);
    addArmour(1);
    EXPECT_EQ(log(), (Lines{"note 118", "note 118", "note 118", "note 118"}));
    EXPECT_EQ(std::memcmp(&before, &gameState, sizeof before), 0);
}

TEST_F(Tables, RemoveItemUsesUpOnePieceAndClosesTheGap)
{
    for (int i = 0; i < INVENTORY_SLOTS; ++i)
        gameState.inventory[i] = itemRecord(i);
    // The mark 55 follows the last entry through the shift: it ends in slot 18, and slot 19
    // becomes the empty one.
    gameState.inventory[19].value = 55;
    gameState.inventory[3].count = 3;
    // With three pieces only the count drops and nothing moves; slot 0 holds a single piece, so
    // removing it shifts the rest down.
    removeItem(3);
    EXPECT_EQ(int(gameState.inventory[3].count), 2);
    removeItem(0);
    std::vector<int> expected;
    for (int i = 1; i < 19; ++i)
        expected.push_back(i);
    expected.push_back(55);
    expected.push_back(-1);
    EXPECT_EQ(values(), expected);
    EXPECT_STREQ(gameState.inventory[19].name, T("없음"));
    EXPECT_EQ(int(gameState.inventory[19].value),
              55); // the rest of the emptied slot is left as it was

    InventorySlot kept[INVENTORY_SLOTS];
    std::memcpy(kept, gameState.inventory, sizeof kept);
    // Numbers just outside 0 to 19 are ignored.
    removeItem(-1);
    removeItem(20);
    EXPECT_EQ(std::memcmp(kept, gameState.inventory, sizeof kept), 0);
}

TEST_F(Tables, JoinHeroCopiesTheRecordAtTheEndOfTheParty)
{
    gameState.partySize = 2;
    // With a party of two, the first free place is index 2, so record 3 goes there.
    EXPECT_TRUE(tryJoinHero(3));
    EXPECT_EQ(fieldText(gameState.heroes[2].name, 10), "hero3");
    EXPECT_EQ(int(gameState.heroes[2].hp), 63);
    EXPECT_EQ(gameState.partySize, 2); // the caller raises it
}

TEST_F(Tables, AQuitDuringAChoiceThatCannotBeRefusedEndsItWithNothingAdded)
{
    for (int i = 0; i < INVENTORY_SLOTS; ++i)
        gameState.inventory[i] = itemRecord(100 + i);
    GameState before = gameState;
    // Esc alone reopens this menu, so the loop also has to end when the game is quitting, or it
    // would ask for ever.
    answer({-1}); // Esc, then the game quits
    addItem(3);
    EXPECT_TRUE(dialogueTap.quitting);
    EXPECT_EQ(std::memcmp(&before, &gameState, sizeof before), 0);
}
