// Inns, shops and the training hall played with keys on a fake machine:
// what the window says, what is bought, and when the shop says farewell.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/gameState.h"
#include "core/text.h"
#include "towns/towns.h"
#include "townsScreenWatch.h"

using namespace townsTest;
using Seen = std::vector<std::string>;

namespace {

// Plays whole visits to the inn, the shops and the training hall from key presses queued
// beforehand, since a visit returns only when it is over. Three things are then checked: the order
// of the messages ScreenWatch saw, the money, bags and heroes in the global gameState, and whether
// KeyScript ran out of keys, which means a wait the test did not expect. The fixture writes its
// own data files, with names that tell table and record, so a bought piece can be traced back to
// its source.
const std::vector<std::string> TOWN_IDS = {"129", "130", "131", "132", "133", "134",
                                           "135", "136", "137", "138", "139", "141",
                                           "142", "165", "166", "167", "168"};

// Writes the structs' own bytes, so the file has exactly the layout the records have in memory.
// Record 3 of the weapon file is named "W3". Kind is set to 1 because a kind of 0 marks an empty
// entry in the bags.
template <typename Record> std::vector<uint8_t> recordFile(char letter, int count)
{
    std::vector<uint8_t> bytes;
    for (int n = 0; n < count; ++n) {
        Record r{};
        std::snprintf(r.name, sizeof r.name, "%c%d", letter, n);
        r.kind = 1;
        bytes.insert(bytes.end(), reinterpret_cast<uint8_t*>(&r),
                     reinterpret_cast<uint8_t*>(&r) + sizeof r);
    }
    return bytes;
}

// Gives each item a kind of its own, from 19 for I0 to 35 for I16 when 17 are written, so
// different items cannot be taken for one another.
std::vector<uint8_t> itemFile(int count)
{
    std::vector<uint8_t> bytes;
    for (int n = 0; n < count; ++n) {
        InventorySlot s{};
        std::snprintf(s.name, sizeof s.name, "I%d", n);
        s.kind = static_cast<int8_t>(19 + n);
        s.value = static_cast<int16_t>(n);
        s.count = 1;
        bytes.insert(bytes.end(), reinterpret_cast<uint8_t*>(&s),
                     reinterpret_cast<uint8_t*>(&s) + sizeof s);
    }
    return bytes;
}

// Sets up the same small world for every test: data files, a party of one and a watch that knows
// the town messages. Members go before the base class does, so KeyScript takes its poll hook off
// while the fixture's base still exists.
class TownFlow : public FakeHostTest {
  protected:
    void SetUp() override
    {
        // Has to come first: the watch and the keys hook into the fake machine that this installs.
        FakeHostTest::SetUp();
        watch.attach();
        keys.attach();
        writeText(dir, "say.txt", sayFile(TOWN_IDS));
        dir.write("awepon.dta", recordFile<WeaponRecord>('W', 15));
        dir.write("dwepon.dta", recordFile<ArmourRecord>('D', 25));
        dir.write("amagic.dta", recordFile<AttackSpellRecord>('A', 11));
        dir.write("dmagic.dta", recordFile<DefenceSpellRecord>('S', 13));
        dir.write("pilsal.dta", recordFile<SkillRecord>('K', 8));
        dir.write("item.dta", itemFile(17));
        // gameState is global and would otherwise carry money and bags over from the test before.
        std::memset(&gameState, 0, sizeof gameState);
        gameState.partySize = 1;
        // Learning draws each message on the back surface and keeps its pixels, so the machine
        // must already be up. The labels are the ids, which lets a test list ids as the messages
        // it expects.
        watch.learnMessages(TOWN_IDS);
    }
    ScratchDir dir;
    ScreenWatch watch;
    KeyScript keys;
};

// The name in the first entry of the bag a stock row fills.
std::string firstInBag(StockBag bag)
{
    const char* name = "";
    switch (bag) {
    case StockBag::WEAPON: name = gameState.weaponBag[0].name; break;
    case StockBag::ARMOUR: name = gameState.armourBag[0].name; break;
    case StockBag::SHIELD: name = gameState.shieldBag[0].name; break;
    case StockBag::HAT: name = gameState.hatBag[0].name; break;
    case StockBag::SHOES: name = gameState.shoesBag[0].name; break;
    case StockBag::ITEM: name = gameState.inventory[0].name; break;
    case StockBag::ATTACK_SPELL: name = gameState.attackSpellBag[0].name; break;
    case StockBag::DEFENCE_SPELL: name = gameState.defenceSpellBag[0].name; break;
    case StockBag::SKILL: name = gameState.skillBag[0].name; break;
    }
    // Reads ten bytes at most, so a name that fills its field without a terminator does not run on
    // into the next field.
    return std::string(name, strnlen(name, 10));
}

// Armour, shields, hats and shoes share the letter D because all four are filled from the one
// defence file.
char fileLetter(StockBag bag)
{
    switch (bag) {
    case StockBag::WEAPON: return 'W';
    case StockBag::ITEM: return 'I';
    case StockBag::ATTACK_SPELL: return 'A';
    case StockBag::DEFENCE_SPELL: return 'S';
    case StockBag::SKILL: return 'K';
    default: return 'D';
    }
}

} // namespace

TEST_F(TownFlow, InnNight)
{
    // The watch compares pixels exactly, and this line starts at x 30 where the messages start at
    // 31, so it is learned at its own place. A text the watch does not know is noted as "?" and
    // would fail the comparison of seen.
    watch.learn("price10", T("숙박료는 10냥입니다"), 30);
    gameState.mapNumber = 10;
    gameState.money = 10; // exactly the price
    gameState.heroes[0].hpMax = 40;
    gameState.heroes[0].status = 3;
    // Enter takes the first row, which is to stay the night; Space answers the message that
    // follows.
    keys.press(KEY_ENTER).press(KEY_SPACE);
    runInn();
    EXPECT_EQ(watch.seen, (Seen{"165", "price10", "130"}));
    EXPECT_TRUE(watch.windowEmpty());
    EXPECT_FALSE(keys.ranOut);
    // The unary plus makes a promoted copy, so a one-byte field is printed as a number and no
    // reference is bound to the record's field.
    EXPECT_EQ(+gameState.money, 0);
    EXPECT_EQ(+gameState.heroes[0].hp, 40);
    EXPECT_EQ(+gameState.heroes[0].status, 0);
}

TEST_F(TownFlow, InnRefusals)
{
    watch.learn("price5", T("숙박료는 5냥입니다"), 30);
    gameState.mapNumber = 9;
    gameState.money = 4;
    gameState.heroes[0].hpMax = 40;
    // A refused night must change nothing, so the whole state is kept and compared byte for byte.
    const GameState poor = gameState;

    keys.press(KEY_ENTER).press(KEY_SPACE); // one 냥 short
    runInn();
    EXPECT_EQ(watch.seen, (Seen{"165", "price5", "129"}));
    EXPECT_EQ(std::memcmp(&poor, &gameState, sizeof gameState), 0);

    watch.seen.clear();
    keys.press(KEY_DOWN).press(KEY_ENTER); // "그냥감"
    runInn();
    keys.press(KEY_ESC);
    runInn();
    // The same id twice means the window changed between the visits, because the watch notes a
    // text only when it differs from the one before. No price appears, as neither visit accepted
    // the night.
    EXPECT_EQ(watch.seen, (Seen{"165", "165"}));
    EXPECT_FALSE(keys.ranOut);

    watch.seen.clear();
    gameState.mapNumber = 5; // no inn on this map
    // Plenty of money, so that a lack of it cannot be the reason nothing happens.
    gameState.money = 1000;
    runInn();
    EXPECT_TRUE(watch.seen.empty());
    EXPECT_EQ(+gameState.money, 1000);
}

TEST_F(TownFlow, EveryPurchaseLandsInItsBag)
{
    // Pairs a shop with the function that lists its stock, so the test walks the real rows and
    // picks up any row added to them.
    struct Shop {
        std::span<const StockRow> (*stock)(int);
        void (*run)();
        int greeting;
    };
    const Shop shops[] = {{equipmentStock, runEquipmentShop, 167},
                          {itemStock, runItemShop, 166},
                          {magicStock, runMagicShop, 168}};
    for (const Shop& shop : shops) {
        // A shop with no stock on a map gives an empty span, and the inner loop then does nothing.
        for (int map = 9; map <= 17; ++map) {
            int row = 0;
            for (const StockRow& item : shop.stock(map)) {
                SCOPED_TRACE(std::string(item.menuText) + " on map " + std::to_string(map));
                std::memset(&gameState, 0, sizeof gameState);
                gameState.mapNumber = static_cast<int8_t>(map);
                // Exactly the price, so a purchase must bring the money to 0 and any other charge
                // shows.
                gameState.money = static_cast<int16_t>(item.price);
                watch.seen.clear();
                // Opens the buy menu, steps down to the row, buys it and answers the farewell. For
                // the third row, row is 2 and Down is pressed twice.
                keys.press(KEY_ENTER).press(KEY_DOWN, row++).press(KEY_ENTER).press(KEY_SPACE);
                shop.run();
                EXPECT_EQ(+gameState.money, 0);
                // The name proves both table and record: a weapon row with record 3 must leave
                // "W3" in the first entry of the weapon bag.
                EXPECT_EQ(firstInBag(item.bag), fileLetter(item.bag) + std::to_string(item.record));
                EXPECT_EQ(watch.seen, (Seen{std::to_string(shop.greeting), "141", "131"}));
                EXPECT_FALSE(keys.ranOut);
            }
        }
    }
}

// A purchase is paid for exactly when the piece is placed: laid over the
// entry a full bag gives up it is paid for even when the two are alike; a
// record the table lacks is not placed and costs nothing.
TEST_F(TownFlow, PaidForExactlyWhatIsPlaced)
{
    // These cases bring up three more messages. They must be in say.txt to be shown and learned by
    // the watch to be recognised.
    std::vector<std::string> ids = TOWN_IDS;
    ids.insert(ids.end(), {"112", "113", "118"});
    writeText(dir, "say.txt", sayFile(ids));
    watch.learnMessages({"112", "113", "118"});
    // Fills every entry with the name and kind of record 0, leaving no free place and making the
    // old piece look like the new one.
    auto fillWith = [](auto& bag, char letter) {
        for (auto& entry : bag) {
            entry = {};
            std::snprintf(entry.name, sizeof entry.name, "%c0", letter);
            entry.kind = 1;
        }
    };
    const struct {
        const char* what;
        void (*run)();
        std::function<void()> arrange;
        int price;
        Seen seen;
        bool paid;
    } cases[] = {
        {"a full weapon bag, the same weapon laid over one",
         runEquipmentShop,
         [&] { fillWith(gameState.weaponBag, 'W'); },
         50,
         {"167", "112", "141", "131"},
         true},
        {"a full spell bag, the same spell laid over one",
         runMagicShop,
         [&] { fillWith(gameState.attackSpellBag, 'A'); },
         30,
         {"168", "113", "141", "131"},
         true},
        {"a record the item table lacks",
         runItemShop,
         [&] { dir.write("item.dta", itemFile(16)); },
         5,
         {"166", "118", "131"},
         false},
    };
    // The files are not rewritten between cases, so item.dta stays one record short after the last
    // one. A case that needs record 16 has to come before it or write the file again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::memset(&gameState, 0, sizeof gameState);
        gameState.mapNumber = 9;
        gameState.money = 100;
        // Must follow the clearing above, which would empty the bags it fills.
        c.arrange();
        watch.seen.clear();
        keys.press(KEY_ENTER);                  // buy
        // The price of 5 also serves to pick out the item case. Its row refers to record 16, which
        // a file of 16 records, 0 to 15, does not have.
        if (c.price == 5) keys.press(KEY_DOWN); // the second row
        keys.press(KEY_ENTER);                  // the row
        // Only the full bags ask which entry to give up; the missing record never gets that far
        // and needs one key less.
        if (c.paid) keys.press(KEY_ENTER);      // the entry given up
        keys.press(KEY_SPACE);                  // the farewell
        c.run();
        EXPECT_EQ(watch.seen, c.seen);
        // The paid cases end with 100 - 50 = 50 and 100 - 30 = 70, the unpaid one with the full
        // 100.
        EXPECT_EQ(+gameState.money, c.paid ? 100 - c.price : 100);
        EXPECT_FALSE(keys.ranOut);
    }
}

TEST_F(TownFlow, ShortOfMoneyBuysNothing)
{
    gameState.mapNumber = 13;
    gameState.money = 69; // 산삼 costs 70
    // The second Enter tries to buy the first row; one Space is for the refusal and one for the
    // farewell.
    keys.press(KEY_ENTER).press(KEY_ENTER).press(KEY_SPACE).press(KEY_SPACE);
    runItemShop();
    EXPECT_EQ(watch.seen, (Seen{"166", "132", "131"}));
    EXPECT_EQ(+gameState.money, 69);
    EXPECT_EQ(+gameState.inventory[0].kind, 0);
}

TEST_F(TownFlow, BuyingAgainStacksAnItem)
{
    gameState.mapNumber = 9;
    // Enough for exactly two of the first row at 10 each.
    gameState.money = 20;
    keys.press(KEY_ENTER).press(KEY_ENTER).press(KEY_SPACE);
    runItemShop();
    keys.press(KEY_ENTER).press(KEY_ENTER).press(KEY_SPACE);
    runItemShop();
    EXPECT_EQ(+gameState.money, 0);
    // The second purchase raises the count of the first slot instead of taking a new one.
    EXPECT_EQ(+gameState.inventory[0].count, 2);
    EXPECT_EQ(+gameState.inventory[1].kind, 0);
}

TEST_F(TownFlow, WhenTheShopsSayFarewell)
{
    struct Case {
        const char* what;
        void (*run)();
        std::vector<int> keys;
        Seen seen;
    };
    // The equipment shop is silent when left from its first menu and says 131 once a menu below it
    // was opened, while the item and magic shops say it in both situations. The refused sale picks
    // an entry of an empty bag.
    const Case cases[] = {
        {"equipment: leave", runEquipmentShop, {KEY_DOWN, KEY_DOWN, KEY_ENTER}, {"167"}},
        {"equipment: Esc", runEquipmentShop, {KEY_ESC}, {"167"}},
        {"equipment: buy menu left",
         runEquipmentShop,
         {KEY_ENTER, KEY_ESC, KEY_SPACE},
         {"167", "131"}},
        {"equipment: sell refused",
         runEquipmentShop,
         {KEY_DOWN, KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_SPACE, KEY_SPACE},
         {"167", "137", "138", "139", "131"}},
        {"equipment: sell kind left",
         runEquipmentShop,
         {KEY_DOWN, KEY_ENTER, KEY_ESC, KEY_SPACE},
         {"167", "137", "131"}},
        {"items: leave", runItemShop, {KEY_DOWN, KEY_ENTER, KEY_SPACE}, {"166", "131"}},
        {"items: Esc", runItemShop, {KEY_ESC, KEY_SPACE}, {"166", "131"}},
        {"items: buy menu left", runItemShop, {KEY_ENTER, KEY_ESC, KEY_SPACE}, {"166", "131"}},
        {"magic: leave", runMagicShop, {KEY_DOWN, KEY_ENTER, KEY_SPACE}, {"168", "131"}},
        {"magic: Esc", runMagicShop, {KEY_ESC, KEY_SPACE}, {"168", "131"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::memset(&gameState, 0, sizeof gameState);
        gameState.mapNumber = 9;
        gameState.money = 500;
        watch.seen.clear();
        for (int key : c.keys)
            keys.press(key);
        c.run();
        EXPECT_EQ(watch.seen, c.seen);
        EXPECT_FALSE(keys.ranOut);
        // None of these visits completes a sale or a purchase, so the money must stay as it was.
        EXPECT_EQ(+gameState.money, 500);
        // Keys a visit left unread would otherwise be played into the next case.
        FakeHost::script.clear();
    }
}

TEST_F(TownFlow, SaleFromTheShop)
{
    gameState.mapNumber = 9;
    gameState.money = 100;
    ArmourRecord& hat = gameState.hatBag[1];
    std::snprintf(hat.name, sizeof hat.name, "cap");
    hat.kind = 1;
    hat.price = 75;
    // Copied before the sale so that both entries are occupied; with the price at 0, selling the
    // wrong one would not bring in the expected sum.
    gameState.hatBag[0] = hat;
    gameState.hatBag[0].price = 0;
    // Sell, hats, the second entry, then the farewell.
    keys.press(KEY_DOWN).press(KEY_ENTER).press(KEY_DOWN, 3).press(KEY_ENTER);
    keys.press(KEY_DOWN).press(KEY_ENTER).press(KEY_SPACE);
    runEquipmentShop();
    EXPECT_EQ(watch.seen, (Seen{"167", "137", "138", "142", "131"}));
    // Half the price, rounded down: 75 / 2 = 37, and 100 + 37 = 137.
    EXPECT_EQ(+gameState.money, 137);
    // The sold entry is emptied where it stands.
    EXPECT_EQ(+gameState.hatBag[1].kind, 0);
    EXPECT_EQ(+gameState.hatBag[0].price, 0);
}

TEST_F(TownFlow, TrainingHall)
{
    gameState.partySize = 2;
    std::snprintf(gameState.heroes[1].name, 10, "second");
    // Nine points are too few to train with, so choosing this hero leads to message 136 and leaves
    // the points alone.
    gameState.heroes[0].experience = 9;
    gameState.heroes[1].experience = 257;
    gameState.heroes[1].attack = 140;

    keys.press(KEY_ENTER).press(KEY_SPACE); // the first hero has too little
    runTrainingHall();
    EXPECT_EQ(watch.seen, (Seen{"133", "136"}));
    EXPECT_EQ(+gameState.heroes[0].experience, 9);

    watch.seen.clear();
    watch.seen.clear();
    keys.press(KEY_DOWN).press(KEY_ENTER).press(KEY_ESC); // attribute menu left
    runTrainingHall();
    EXPECT_EQ(watch.seen, (Seen{"133", "134"}));
    // Leaving the attribute menu with Esc costs no experience.
    EXPECT_EQ(+gameState.heroes[1].experience, 257);

    watch.seen.clear();

    // Second hero, then four rows down to the fifth attribute, which is attack.
    keys.press(KEY_DOWN).press(KEY_ENTER).press(KEY_DOWN, 4).press(KEY_ENTER).press(KEY_SPACE);
    runTrainingHall();
    EXPECT_EQ(watch.seen, (Seen{"133", "134", "135"}));
    EXPECT_FALSE(keys.ranOut);
    EXPECT_EQ(+gameState.heroes[1].attack, 150);
    // 250 of the 257 points are spent and 7 stay, while attack goes from 140 to 150.
    EXPECT_EQ(+gameState.heroes[1].experience, 7);
}

TEST_F(TownFlow, QuitInsideAnyMenuLeavesAtOnce)
{
    struct Case {
        const char* what;
        void (*run)();
        std::vector<int> keys; // the last one is F10
    };
    // F10 is pressed at different depths, since each nested menu has to pass the quit on to the
    // one that opened it.
    const Case cases[] = {
        {"inn", runInn, {KEY_F10}},
        {"equipment", runEquipmentShop, {KEY_F10}},
        {"equipment: buy", runEquipmentShop, {KEY_ENTER, KEY_F10}},
        {"equipment: sell piece", runEquipmentShop, {KEY_DOWN, KEY_ENTER, KEY_ENTER, KEY_F10}},
        {"items: buy", runItemShop, {KEY_ENTER, KEY_F10}},
        {"magic: buy", runMagicShop, {KEY_ENTER, KEY_F10}},
        {"hall: attribute", runTrainingHall, {KEY_ENTER, KEY_F10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::memset(&gameState, 0, sizeof gameState);
        gameState.mapNumber = 9;
        gameState.money = 500;
        gameState.partySize = 1;
        // Enough to get past the refusal and into the attribute menu.
        gameState.heroes[0].experience = 50;
        // Taken after the setup, so the comparison covers only what the visit itself does.
        const GameState before = gameState;
        for (int key : c.keys)
            keys.press(key);
        c.run();
        EXPECT_TRUE(gameQuitting());
        EXPECT_FALSE(keys.ranOut); // no wait after the quit
        EXPECT_EQ(std::memcmp(&before, &gameState, sizeof gameState), 0);
        // The quit released the devices: a new machine for the next case.
        FakeHost::script.clear();
        // The game and the fake host each keep a quit flag, and both must be down or the next case
        // would end at once.
        clearQuitForTests();
        FakeHost::quit = false;
        display = new DisplayDevice();
        display->initFullScreen(640, 480, 8);
        input = new InputDevice();
        input->createDevices(true, false, false);
        // Forgets the keys held at the last poll, so the next case starts as if none had been
        // down.
        std::memset(previousKeys, 0, sizeof previousKeys);
    }
}
