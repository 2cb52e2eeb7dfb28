// Searching the cell in front (doors, exits, locked spots, treasures) and using items.
#include "world_fixture.h"

using namespace storytest;
using Lines = std::vector<std::string>;
using Flags = std::vector<int>;

namespace {

class Search : public StoryTest {
  protected:
    // Sets the map and view position but not the cell in front: searches read that from
    // dialogueTap.front, which each test sets itself.
    void standAt(int map, int x, int y)
    {
        gameState.mapNumber = static_cast<int8_t>(map);
        gameState.posX = static_cast<int8_t>(x);
        gameState.posY = static_cast<int8_t>(y);
    }
};

class Use : public StoryTest {
  protected:
    // Puts an item of `kind` in slot 0 (a second, different item in slot 1)
    // and uses it, answering the menus after the slot choice with `rows`.
    void use(int kind, int value, std::initializer_list<int> rows = {})
    {
        // The second item is a marker: when slot 0 is used up the list closes the gap and value 99
        // moves into slot 0, which is what usedUp() looks for. No test may therefore use an item
        // of value 99 itself.
        gameState.inventory[0] = itemRecord(value, kind);
        gameState.inventory[1] = itemRecord(99, 40);
        answer({0});
        answer(rows);
        useItem();
    }
    bool usedUp() const { return gameState.inventory[0].value == 99; }
};

// The steps shared by every entrance; some codes put a note of their own before them.
const Lines enterSteps = {"load map", "fade out", "redraw", "fade in"};

// Takes `first` by value, so it can be extended and returned without touching the caller's list.
Lines with(Lines first, const Lines& rest)
{
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}

} // namespace

TEST_F(Search, WhatEachCodeInFrontDoes)
{
    // Codes that lead inside go to the map numbered one higher: 8 opens map 9 and 23 opens map 24.
    // The other rows stay on map 3, including the neighbours 7 and 25 and a negative code.
    const struct {
        int code;
        Lines events;
        int map;
    } cases[] = {
        {0, {"note 140"}, 3},
        {7, {"note 140"}, 3},
        {48, {"note 140"}, 3},
        {-3, {"note 140"}, 3},
        {25, {"note 140"}, 3},
        {29, {"note 140"}, 3},
        {32, {"note 140"}, 3},
        {30, {"line 109"}, 3},
        {46, {"line 109"}, 3},
        {8, with({"note 100"}, enterSteps), 9},
        {12, with({"note 103a"}, enterSteps), 13},
        {17, with({"note 108"}, enterSteps), 18},
        {18, enterSteps, 19},
        {23, enterSteps, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code));
        SetUp();
        standAt(3, 10, 20);
        // A stale way back, which an entrance must overwrite with map 3, the one being left.
        gameState.returnMap = 5;
        dialogueTap.front = c.code;
        searchFront();
        EXPECT_EQ(log(), c.events);
        EXPECT_EQ(gameState.mapNumber, c.map);
        if (c.map != 3) {
            // All the entrances tested arrive at the same position, wherever the hero searched
            // from.
            EXPECT_EQ(gameState.posX, 25);
            EXPECT_EQ(gameState.posY, 50);
            EXPECT_EQ(gameState.returnMap, 3);
        }
    }
}

TEST_F(Search, TheExitLeadsBackToWhereTheHeroSearchedFrom)
{
    // Code 12 enters map 13 and moves the hero to (25, 50); code 24 must then bring back both the
    // map and the exact spot, (10, 20).
    standAt(3, 10, 20);
    dialogueTap.front = 12;
    searchFront();
    dialogueTap.front = 24;
    searchFront();
    EXPECT_EQ(gameState.mapNumber, 3);
    EXPECT_EQ(gameState.posX, 10);
    EXPECT_EQ(gameState.posY, 20);
}

TEST_F(Search, AnExitWhoseWayBackLeadsOffTheMapsIsNotTaken)
{
    standAt(13, 25, 50);
    // Map 40 is out of range, so the exit is refused with a note and the hero stays where he is.
    gameState.returnMap = 40;
    dialogueTap.front = 24;
    searchFront();
    EXPECT_EQ(log(), (Lines{"note 118"}));
    EXPECT_EQ(gameState.mapNumber, 13);
}

TEST_F(Search, EachTreasureIsFoundOnce)
{
    // Columns are the code in front, the flag that records the find, and the item given.
    const int treasures[][3] = {{31, 4, 22},  {33, 7, 24},  {35, 11, 27},
                                {37, 13, 29}, {39, 15, 31}, {41, 17, 33},
                                {43, 19, 35}, {45, 21, 37}, {47, 23, 39}};
    for (const auto& t : treasures) {
        SCOPED_TRACE("treasure " + std::to_string(t[0]));
        SetUp();
        dialogueTap.front = t[0];
        searchFront();
        searchFront();
        EXPECT_EQ(log(), (Lines{"line 169", "line 110"}));
        EXPECT_EQ(flagsSet(), (Flags{t[1]}));
        EXPECT_EQ(holdings(), (Lines{"item " + std::to_string(t[2])}));
    }
}

TEST_F(Use, RemediesActOnTheChosenHeroOnlyWhenTheyCan)
{
    // The hero has hpMax 100 and apMax 50, so 90 + 50 stops at 100 and 35 + 30 at 50. Hit points
    // of 0 or below bar kinds 19 and 21, and kind 22 clears status 1 but not 2. Where nothing can
    // be done the item is kept and there is no flash.
    const struct {
        int kind, value, hp, ap, status;
        int hpAfter, apAfter, statusAfter;
        bool used;
        Lines events;
    } cases[] = {
        {19, 50, 90, 0, 0, 100, 0, 0, true, {"note 115", "menu 280,100,2", "flash", "note 170"}},
        {19, 5, 90, 0, 0, 95, 0, 0, true, {"note 115", "menu 280,100,2", "flash", "note 170"}},
        {19, 50, 0, 0, 3, 0, 0, 3, false, {"note 115", "menu 280,100,2"}},
        {21, 30, 10, 35, 0, 10, 50, 0, true, {"note 115", "menu 280,100,2", "flash", "note 173"}},
        {21, 30, -2, 35, 3, -2, 35, 3, false, {"note 115", "menu 280,100,2"}},
        {23, 5, 10, 35, 0, 10, 40, 0, true, {"note 115", "menu 280,100,2", "flash", "note 171"}},
        {22, 0, 10, 0, 1, 10, 0, 0, true, {"note 117", "menu 280,100,2", "flash", "note 172"}},
        {22, 0, 10, 0, 2, 10, 0, 2, false, {"note 117", "menu 280,100,2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " hp " + std::to_string(c.hp));
        SetUp();
        gameState.partySize = 2;
        gameState.heroes[1] = heroRecord("second", 100);
        HeroRecord& hero = gameState.heroes[1];
        hero.hp = static_cast<int16_t>(c.hp);
        hero.ap = static_cast<int16_t>(c.ap);
        hero.apMax = 50;
        hero.status = static_cast<int8_t>(c.status);
        // A copy of the hero who was not chosen, compared at the end to show that the remedy
        // touched no one else.
        HeroRecord first = gameState.heroes[0];
        use(c.kind, c.value, {1});
        EXPECT_EQ(log(), with({"menu 280,30,20"}, c.events));
        EXPECT_EQ(int(hero.hp), c.hpAfter);
        EXPECT_EQ(int(hero.ap), c.apAfter);
        EXPECT_EQ(int(hero.status), c.statusAfter);
        EXPECT_EQ(usedUp(), c.used);
        EXPECT_EQ(std::memcmp(&first, &gameState.heroes[0], sizeof first), 0);
    }
}

TEST_F(Use, StrengthHasNoCapButNeverWrapsRound)
{
    use(20, 7, {0});
    EXPECT_EQ(int(gameState.heroes[0].strength), 107);
    EXPECT_TRUE(usedUp());
    SetUp();
    // 32760 + 100 would be 32860, past the 16-bit maximum, so the sum must stop at 32767.
    gameState.heroes[0].strength = 32760;
    use(20, 100, {0});
    EXPECT_EQ(int(gameState.heroes[0].strength), 32767);
}

TEST_F(Use, TheCharmWorksForItsOneHeroAndIsKept)
{
    gameState.partySize = 2;
    // The charm goes by the hero's name, so the record is made blank and the exact name copied in.
    gameState.heroes[1] = heroRecord("", 100);
    std::strcpy(gameState.heroes[1].name, T("바우"));
    gameState.heroes[1].hp = 10;
    use(24, 0, {1});
    // The gain may be anything from 30 to 34, so the test checks bounds instead of one value.
    EXPECT_GE(int(gameState.heroes[1].hp), 40);
    EXPECT_LE(int(gameState.heroes[1].hp), 44);
    EXPECT_FALSE(usedUp());
    EXPECT_EQ(log().back(), "note 170");

    // The hero named "first" is not the right one: no flash, no closing note and no healing.
    SetUp();
    gameState.heroes[0].hp = 10;
    use(24, 0, {0});
    EXPECT_EQ(int(gameState.heroes[0].hp), 10);
    EXPECT_EQ(log(), (Lines{"menu 280,30,20", "note 117", "menu 280,100,1"}));
}

TEST_F(Use, TheOreStrengthensTheChosenHerosWeapon)
{
    gameState.partySize = 3;
    gameState.heroes[1] = heroRecord("second");
    gameState.heroes[2] = heroRecord("third");
    // Of the three heroes this one alone has a weapon, so the choice of row 2 must reach the third
    // record. The gain of 5 to 7 takes power 10 to 15..17.
    gameState.heroes[2].weapon = weaponRecord(10);
    dialogueTap.front = 107;
    use(28, 0, {2});
    EXPECT_GE(int(gameState.heroes[2].weapon.power), 15);
    EXPECT_LE(int(gameState.heroes[2].weapon.power), 17);
    EXPECT_TRUE(usedUp());

    SetUp(); // no weapon: nothing happens, the ore is kept
    dialogueTap.front = 107;
    use(28, 0, {0});
    EXPECT_EQ(log(), (Lines{"menu 280,30,20", "line 070", "menu 280,100,1"}));
    EXPECT_FALSE(usedUp());

    SetUp(); // power stops at the top of its byte
    // Even the smallest gain, 125 + 5 = 130, passes the signed byte's limit of 127.
    gameState.heroes[0].weapon = weaponRecord(125);
    dialogueTap.front = 107;
    use(28, 0, {0});
    EXPECT_EQ(int(gameState.heroes[0].weapon.power), 127);
}

TEST_F(Use, ItemsThatOnlyWorkInFrontOfTheirOne)
{
    // The odd kinds from 31 to 47 open the spot whose code is one lower: 31 works at 30, 33 at 32.
    // Success sets a flag, gives an item and spends the one used. At the wrong spot, or with the
    // flag already set, note 121 appears and the item stays.
    const struct {
        int kind, front;
        Flags before;
        Lines events;
        bool used;
        Flags after;
        Lines gained; // besides the untouched slot-1 item
    } cases[] = {
        {25, 111, {}, {"line 057"}, true, {2}, {"item 20", "weapon 16"}},
        {25, 70, {}, {"note 118"}, false, {}, {}},
        {30, 70, {}, {"line 016"}, true, {5}, {}},
        {30, 111, {}, {}, false, {}, {}},
        {32, 84, {}, {"line 026"}, true, {8}, {}},
        {32, 0, {}, {"note 118"}, false, {}, {}},
        {31, 30, {}, {"line 120"}, true, {3}, {"item 21"}},
        {31, 30, {3}, {"note 121"}, false, {3}, {}},
        {31, 32, {}, {"note 121"}, false, {}, {}},
        {33, 32, {}, {"line 122"}, true, {6}, {"item 23"}},
        {35, 34, {}, {"line 123"}, true, {10}, {"item 26"}},
        {37, 36, {}, {"line 124"}, true, {12}, {"item 28"}},
        {39, 38, {}, {"line 125"}, true, {14}, {"item 30"}},
        {41, 40, {}, {"line 126"}, true, {16}, {"item 40"}},
        {43, 42, {}, {"line 126"}, true, {18}, {"item 40"}},
        {45, 44, {}, {"line 126"}, true, {20}, {"item 40"}},
        {47, 46, {}, {"line 126"}, true, {22}, {"item 40"}},
        {47, 46, {22}, {"note 121"}, false, {22}, {}},
        {34, 70, {}, {"line 118"}, false, {}, {}},
        {38, 0, {}, {"line 118"}, false, {}, {}},
        {40, 0, {}, {"note 118"}, false, {}, {}},
        {18, 0, {}, {"note 118"}, false, {}, {}},
        {48, 0, {}, {"note 118"}, false, {}, {}},
        {0, 0, {}, {"note 118"}, false, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " at " + std::to_string(c.front));
        SetUp();
        // Flags go in after SetUp(), which would clear them, and before the item is used.
        setFlags(c.before);
        dialogueTap.front = c.front;
        use(c.kind, 7, {});
        EXPECT_EQ(log(), with({"menu 280,30,20"}, c.events));
        EXPECT_EQ(usedUp(), c.used);
        EXPECT_EQ(flagsSet(), c.after);
        // The item of kind 0 is not used up, yet holdings() skips it, so item 7 is not expected in
        // that case.
        Lines owned = c.used || c.kind == 0 ? Lines{"item 99"} : Lines{"item 7", "item 99"};
        owned.insert(owned.end(), c.gained.begin(), c.gained.end());
        // Used items close up the list and new ones land where there is room, so both lists are
        // sorted and compared by content alone.
        std::sort(owned.begin(), owned.end());
        Lines have = holdings();
        std::sort(have.begin(), have.end());
        EXPECT_EQ(have, owned);
    }
    // The token for character 84 pays its 1000 up to the cap.
    SetUp();
    // 29500 + 1000 would be 30500; the purse stops at 30000.
    gameState.money = 29500;
    dialogueTap.front = 84;
    use(32, 0);
    EXPECT_EQ(int(gameState.money), 30000);
}

TEST_F(Use, ThePassagesInAndOutOfTheHiddenPlace)
{
    // An unusual starting place, so the return below can be recognised as this very spot and not a
    // fixed arrival point.
    gameState.mapNumber = 4;
    gameState.posX = 12;
    gameState.posY = 40;
    dialogueTap.front = 7;
    use(26, 0);
    // Here the screen fades before the map is loaded, the reverse of the order in enterSteps.
    EXPECT_EQ(log(),
              (Lines{"menu 280,30,20", "line 119", "fade out", "load map", "redraw", "fade in"}));
    EXPECT_EQ(gameState.mapNumber, 8);
    EXPECT_EQ(gameState.posX, 25);
    EXPECT_EQ(gameState.posY, 50);
    EXPECT_TRUE(usedUp());

    // No SetUp() in between: the way back depends on what the first passage stored in gameState.
    use(27, 0);
    EXPECT_EQ(gameState.mapNumber, 4);
    EXPECT_EQ(gameState.posX, 12);
    EXPECT_EQ(gameState.posY, 40);

    dialogueTap.front = 8;
    // The world is carried on from the earlier steps, so the log is emptied by hand to show this
    // attempt alone. With 8 in front instead of 7 the passage is refused and the item kept.
    dialogueTap.log.clear();
    use(26, 0);
    EXPECT_EQ(log(), (Lines{"menu 280,30,20", "note 118"}));
    EXPECT_FALSE(usedUp());
}

TEST_F(Use, TheJumpLandsOnlyOnAFreeCellInsideTheMap)
{
    // Code 114 moves the hero three rows up and 115 three down: 20 becomes 17 or 23. From 2 the
    // jump would reach -1 and from 49 it would reach 52, so both are refused. A blockRow of -1
    // means no obstacle.
    const struct {
        int front, posY, blockRow;
        Lines events;
        int posYAfter;
    } cases[] = {
        {114, 20, -1, {"line 043", "redraw"}, 17},
        {115, 20, -1, {"line 043", "redraw"}, 23},
        {114, 2, -1, {"note 118"}, 2}, // would leave 0..50
        {115, 49, -1, {"note 118"}, 49},
        {115, 20, 31, {"note 118"}, 20}, // landing cell taken
        {70, 20, -1, {}, 20},            // elsewhere nothing happens
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("front " + std::to_string(c.front) + " posY " + std::to_string(c.posY));
        SetUp();
        gameState.posX = 10;
        gameState.posY = static_cast<int8_t>(c.posY);
        // The hero stands 8 cells right of and below the view position. With posX 10 that is
        // column 18, and a jump from 20 to 23 lands on row 23 + 8 = 31.
        if (c.blockRow >= 0) objectAt(18, c.blockRow) = 5;
        dialogueTap.front = c.front;
        use(29, 0);
        EXPECT_EQ(log(), with({"menu 280,30,20"}, c.events));
        EXPECT_EQ(gameState.posY, c.posYAfter);
        // The item is kept in every case, even after a jump that succeeds.
        EXPECT_FALSE(usedUp());
    }
}

TEST_F(Use, EscOnTheItemListChangesNothing)
{
    gameState.inventory[0] = itemRecord(1, 19);
    // Taken once the item is in place, so the byte comparison covers the inventory as well as the
    // heroes.
    GameState before = gameState;
    answer({-1});
    useItem();
    EXPECT_EQ(std::memcmp(&before, &gameState, sizeof before), 0);
}
