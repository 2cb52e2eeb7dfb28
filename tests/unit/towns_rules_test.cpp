// The inn's night, the buy-back of equipment and the training arithmetic.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "party/party.h"

#include "core/gameState.h"
#include "core/text.h"
#include "towns/towns.h"

namespace {

// Zeroes the one global gameState before each test, so a test starts with no money, an empty party
// and bags whose entries have kind 0, and sets only the fields its rule depends on.
class TownRules : public ::testing::Test {
  protected:
    void SetUp() override { std::memset(&gameState, 0, sizeof gameState); }
};

// Makes entry `index` count as occupied by giving it kind 1. Bytes not written here keep what an
// earlier step left in them.
void putWeapon(int index, const char* name, int price)
{
    WeaponRecord& w = gameState.weaponBag[index];
    std::snprintf(w.name, sizeof w.name, "%s", name);
    w.kind = 1;
    w.price = static_cast<int16_t>(price);
}

} // namespace

TEST_F(TownRules, InnPriceByMap)
{
    // Indexed by map - 9, so map 9 costs 5 and map 18 costs 14.
    const int prices[] = {5, 10, 12, 13, 20, 40, 35, 30, 30, 14};
    for (int map = 9; map <= 18; ++map)
        EXPECT_EQ(innPrice(map), prices[map - 9]) << map;
    // -1 means there is no inn. 8 and 19 are the maps just outside the range, which catches a
    // bound that is off by one.
    for (int map : {-1, 0, 8, 19, 26, 127})
        EXPECT_EQ(innPrice(map), -1) << map;
}

TEST_F(TownRules, NightSettlesEachHerosState)
{
    struct Case {
        int status, hp;
        int wantStatus, wantHp;
    };
    // hpMax 80 for all; mp and ap are not restored.
    const Case cases[] = {
        {0, 10, 0, 80}, // healthy: full hp
        {3, 0, 0, 80},  // fainted: gets up with full hp
        {1, 50, 3, 0},  // poisoned: does not survive the night
        {2, 5, 2, 80},  // asleep: stays asleep
    };
    // restForNight only treats the first partySize heroes, so the party has to be as large as the
    // table.
    gameState.partySize = 4;
    for (int i = 0; i < 4; ++i) {
        HeroRecord& h = gameState.heroes[i];
        h.status = static_cast<int8_t>(cases[i].status);
        h.hp = static_cast<int16_t>(cases[i].hp);
        h.hpMax = 80;
        // Far below mpMax, so a night that refilled mp would fail the check for 3 below.
        h.mp = 3;
        h.mpMax = 90;
    }
    restForNight();
    for (int i = 0; i < 4; ++i) {
        // The unary plus promotes the int8_t to int, so a failure prints a number and not a
        // character.
        EXPECT_EQ(+gameState.heroes[i].status, cases[i].wantStatus) << i;
        EXPECT_EQ(+gameState.heroes[i].hp, cases[i].wantHp) << i;
        EXPECT_EQ(+gameState.heroes[i].mp, 3) << i;
    }
}

TEST_F(TownRules, NightLeavesHeroesOutsideTheParty)
{
    // A party of one is hero 0 alone. Hero 1 has 1 of 50 hp, which would become 50 if the night
    // reached him.
    gameState.partySize = 1;
    gameState.heroes[1].hp = 1;
    gameState.heroes[1].hpMax = 50;
    restForNight();
    EXPECT_EQ(+gameState.heroes[1].hp, 1);
}

TEST_F(TownRules, SaleGivesHalfThePriceCapped)
{
    struct Case {
        int money, price, wantMoney;
    };
    // Half is rounded down: 75 gives 37, and a price of 1 gives 0 although the piece is still
    // sold. 29990 + 50 would be 30040 and stops at 30000; with the purse already full the piece
    // goes for nothing.
    const Case cases[] = {{0, 75, 37}, {100, 1, 100}, {29990, 100, 30000}, {30000, 1000, 30000}};
    for (const Case& c : cases) {
        gameState.money = static_cast<int16_t>(c.money);
        // The sale of the round before emptied entry 0, so it is filled again for each case.
        putWeapon(0, "a", c.price);
        EXPECT_TRUE(sellFromBag(StockBag::WEAPON, 0));
        EXPECT_EQ(+gameState.money, c.wantMoney) << c.money << " + " << c.price;
    }
}

TEST_F(TownRules, UnsellablePiecesChangeNothing)
{
    // Both weapons have kind 1, so it is the price alone, zero or negative, that makes them
    // unsellable.
    putWeapon(0, "free", 0);
    putWeapon(1, "broken", -40);
    gameState.money = 10;
    ArmourRecord& hat = gameState.hatBag[0];
    hat.kind = 1;
    hat.price = 0;
    gameState.armourBag[0].price = 300; // kind 0: an empty entry, whatever its price
    // Taken after the setup and compared byte for byte at the end, so a refused sale that touched
    // money or any bag would show.
    const GameState before = gameState;
    EXPECT_FALSE(sellFromBag(StockBag::WEAPON, 0));
    EXPECT_FALSE(sellFromBag(StockBag::WEAPON, 1));
    EXPECT_FALSE(sellFromBag(StockBag::WEAPON, 2)); // empty entry
    EXPECT_FALSE(sellFromBag(StockBag::HAT, 0));    // the hat bag's own entry is checked
    EXPECT_FALSE(sellFromBag(StockBag::ARMOUR, 0));
    EXPECT_FALSE(sellFromBag(StockBag::WEAPON, -1)); // Esc in the piece menu
    EXPECT_FALSE(sellFromBag(StockBag::ITEM, 0));
    EXPECT_EQ(std::memcmp(&before, &gameState, sizeof gameState), 0);
}

TEST_F(TownRules, SaleClosesTheGap)
{
    const char* names[] = {"w0", "w1", "w2", "w3", "w4"};
    for (int i = 0; i < 5; ++i)
        putWeapon(i, names[i], 10);
    // The unused entries carry the name of an empty one, so that name has to move up with them
    // when a gap is closed.
    for (int i = 5; i < 10; ++i)
        std::snprintf(gameState.weaponBag[i].name, 10, "%s", T("없음"));
    const GameState before = gameState;

    // Nothing occupied lies behind entry 4, so the four weapons before it must stay byte for byte
    // as they were.
    EXPECT_TRUE(sellFromBag(StockBag::WEAPON, 4)); // the last of five
    EXPECT_EQ(std::memcmp(gameState.weaponBag, before.weaponBag, 4 * sizeof(WeaponRecord)), 0);
    for (int i = 4; i < 10; ++i)
        EXPECT_EQ(+gameState.weaponBag[i].kind, 0) << i;

    // The bag now holds w0 to w3. Taking out entry 1 moves w2 and w3 up by one and leaves entry 3
    // empty.
    EXPECT_TRUE(sellFromBag(StockBag::WEAPON, 1)); // from the middle
    EXPECT_STREQ(gameState.weaponBag[1].name, "w2");
    EXPECT_STREQ(gameState.weaponBag[2].name, "w3");
    EXPECT_EQ(+gameState.weaponBag[3].kind, 0);
    EXPECT_STREQ(gameState.weaponBag[9].name, T("없음"));

    // An armour bag works the same way and leaves the others alone.
    for (int i = 0; i < 10; ++i) {
        gameState.shoesBag[i].kind = 1;
        gameState.shoesBag[i].price = 20;
        // Ten full entries named 'a' to 'j'. After the sale of entry 0 each name sits one place
        // lower, 'b' at 0 and 'j' at 8, and only entry 9 is emptied.
        gameState.shoesBag[i].name[0] = static_cast<char>('a' + i);
    }
    EXPECT_TRUE(sellFromBag(StockBag::SHOES, 0));
    EXPECT_EQ(+gameState.shoesBag[0].name[0], 'b');
    EXPECT_EQ(+gameState.shoesBag[8].name[0], 'j');
    EXPECT_EQ(+gameState.shoesBag[9].kind, 0);
    EXPECT_STREQ(gameState.shoesBag[9].name, T("없음"));
    EXPECT_EQ(+gameState.shoesBag[9].price, 20); // the emptied entry keeps its other bytes
}

// Selling from a full bag and using up the last piece of an item follow the
// one rule for emptying an entry: kind 0 and the name "없음", every other
// byte (here the price, power and weight, or value and count) kept.
TEST_F(TownRules, EveryRemovalEmptiesTheLastEntryAlike)
{
    // One way of removing something: `fill` prepares the full bag, `remove` takes one piece out,
    // `last` points at the raw bytes of the bag's last entry, and `kindAt` is the offset of the
    // kind byte in that record of `size` bytes.
    struct Case {
        const char* what;
        std::function<void()> fill, remove;
        std::function<const uint8_t*()> last;
        size_t size, kindAt;
    };
    auto fullBag = [](auto& bag) {
        for (auto& entry : bag) {
            // A non-zero pattern in every byte, so that one cleared by the removal can be told
            // from one that was kept.
            std::memset(&entry, 0x5A, sizeof entry);
            std::snprintf(entry.name, sizeof entry.name, "piece");
            entry.kind = 1;
            entry.price = 40;
        }
    };
    const Case cases[] = {
        {"weapon sold", [&] { fullBag(gameState.weaponBag); },
         [] { EXPECT_TRUE(sellFromBag(StockBag::WEAPON, 3)); },
         [] { return reinterpret_cast<const uint8_t*>(&gameState.weaponBag[9]); },
         sizeof(WeaponRecord), 10},
        {"hat sold", [&] { fullBag(gameState.hatBag); },
         [] { EXPECT_TRUE(sellFromBag(StockBag::HAT, 9)); },
         [] { return reinterpret_cast<const uint8_t*>(&gameState.hatBag[9]); },
         sizeof(ArmourRecord), 10},
        {"last piece used up",
         [] {
             for (auto& slot : gameState.inventory) {
                 std::memset(&slot, 0x5A, sizeof slot);
                 std::snprintf(slot.name, sizeof slot.name, "piece");
                 slot.kind = 19;
                 // With a count of 1, a single removeItem call uses the piece up and the slots
                 // have to close up.
                 slot.count = 1;
             }
         },
         [] { removeItem(0); },
         [] { return reinterpret_cast<const uint8_t*>(&gameState.inventory[19]); },
         sizeof(InventorySlot), 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::memset(&gameState, 0, sizeof gameState);
        c.fill();
        // A copy, since `last` points into gameState itself and the removal changes those bytes in
        // place.
        std::vector<uint8_t> before(c.last(), c.last() + c.size);
        c.remove();
        const uint8_t* last = c.last();
        const char* none = T("없음");
        // The length plus one takes in the terminating zero as well.
        EXPECT_EQ(std::memcmp(last, none, std::strlen(none) + 1), 0);
        EXPECT_EQ(+last[c.kindAt], 0);
        // Starts right behind the terminator, not at the end of the name field, so leftover bytes
        // of the old name must survive too. The kind byte is skipped because it has just been
        // checked to be 0.
        for (size_t i = std::strlen(none) + 1; i < c.size; ++i)
            if (i != c.kindAt) {
                EXPECT_EQ(+last[i], +before[i]) << "byte " << i;
            }
    }
}

TEST_F(TownRules, TrainingTurnsTensIntoPoints)
{
    struct Case {
        int attribute, value, experience;
        bool trained;
        int wantValue, wantExperience;
    };
    // Every full ten of experience becomes one point and the remainder stays: 257 gives 25 points
    // and leaves 7, so 100 rises to 125. From 140 the same 25 points would reach 165; the value
    // stops at 150 and the experience still drops to 7. A hero at or above the ceiling also pays
    // and counts as trained, without any gain.
    const Case cases[] = {
        {0, 100, 9, false, 100, 9}, // below ten: nothing
        {0, 100, -5, false, 100, -5}, {1, 100, 10, true, 101, 0}, {2, 100, 257, true, 125, 7},
        {4, 140, 257, true, 150, 7}, // ceiling 150: points past it are lost
        {3, 199, 30, true, 200, 0},  // ceiling 200
        {5, 150, 20, true, 150, 0},   {0, 320, 10, true, 320, 0}, // already above the ceiling: not
                                                                  // lowered
    };
    // Reads an attribute by its training number. The order has to match the switch below, which
    // writes the same fields.
    auto field = [](HeroRecord& h, int attribute) -> int {
        const int16_t values[] = {h.hpMax, h.mpMax, h.apMax, h.strength, h.attack, h.defence};
        return values[attribute];
    };
    for (const Case& c : cases) {
        HeroRecord hero{};
        int16_t value = static_cast<int16_t>(c.value);
        switch (c.attribute) {
        case 0: hero.hpMax = value; break;
        case 1: hero.mpMax = value; break;
        case 2: hero.apMax = value; break;
        case 3: hero.strength = value; break;
        case 4: hero.attack = value; break;
        default: hero.defence = value; break;
        }
        hero.experience = static_cast<int16_t>(c.experience);
        // Training hpMax must raise the maximum only; the current hp is checked to be 7 still.
        hero.hp = 7;
        EXPECT_EQ(trainHero(hero, c.attribute), c.trained) << c.experience;
        EXPECT_EQ(field(hero, c.attribute), c.wantValue) << c.experience;
        EXPECT_EQ(+hero.experience, c.wantExperience) << c.experience;
        EXPECT_EQ(+hero.hp, 7);
    }
    // Needs an entry for each of the TRAINING_ATTRIBUTES numbers, as the loop runs up to that
    // constant.
    const int ceilings[] = {300, 300, 300, 200, 150, 150};
    for (int a = 0; a < TRAINING_ATTRIBUTES; ++a)
        EXPECT_EQ(trainingCeiling(a), ceilings[a]);
    // The numbers just outside the valid range have a ceiling of 0.
    EXPECT_EQ(trainingCeiling(-1), 0);
    EXPECT_EQ(trainingCeiling(TRAINING_ATTRIBUTES), 0);
}
