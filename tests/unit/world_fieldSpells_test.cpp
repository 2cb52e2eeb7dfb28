// Casting defence spells outside battle, and learning spells and moves from the stocks.
#include "world_fixture.h"

using namespace storytest;
using Lines = std::vector<std::string>;

namespace {

// Starts from a zeroed record, so fields not named here stay 0. The casts narrow without a check:
// mpCost must fit in a signed byte, power and learnCost in 16 bits. learnCost defaults to 0
// because the casting tests spend mpCost alone.
DefenceSpellRecord defenceSpell(const char* name, int kind, int power, int mpCost,
                                int learnCost = 0)
{
    DefenceSpellRecord s{};
    std::snprintf(s.name, sizeof s.name, "%s", name);
    s.kind = static_cast<int8_t>(kind);
    s.power = static_cast<int16_t>(power);
    s.mpCost = static_cast<int8_t>(mpCost);
    s.learnCost = static_cast<int16_t>(learnCost);
    return s;
}

// A kind other than 0 is what makes a stock slot count as taken, so 1 is enough here. learnCost is
// a single byte in this record, unlike in the defence spells.
AttackSpellRecord attackSpell(const char* name, int learnCost)
{
    AttackSpellRecord s{};
    std::snprintf(s.name, sizeof s.name, "%s", name);
    s.kind = 1;
    s.learnCost = static_cast<int8_t>(learnCost);
    return s;
}

// The kind is a parameter here because it decides which job may learn the skill, as the 16 and 14
// cases below show.
SkillRecord skill(const char* name, int kind, int learnCost)
{
    SkillRecord s{};
    std::snprintf(s.name, sizeof s.name, "%s", name);
    s.kind = static_cast<int8_t>(kind);
    s.learnCost = static_cast<int8_t>(learnCost);
    return s;
}

class Cast : public StoryTest {
  protected:
    // A party of two.
    void SetUp() override
    {
        // The base version zeroes gameState and sets a party of one, so it must run before the
        // second hero is added. The 51 hit points are odd on purpose of the halving test and
        // differ from hero 0's 50.
        StoryTest::SetUp();
        gameState.partySize = 2;
        gameState.heroes[1] = heroRecord("second", 51);
    }
    // Hero 0 casts `spell` from its first slot with `mp` to spend.
    void castBy(const DefenceSpellRecord& spell, int mp, std::initializer_list<int> rows)
    {
        // The first two queued answers pick hero 0 and spell slot 0; `rows` then feeds whatever
        // the spell itself asks. Answers and log pile up between calls, so a test that casts twice
        // runs SetUp() again in between.
        gameState.heroes[0].defenceSpells[0] = spell;
        gameState.heroes[0].mp = static_cast<int16_t>(mp);
        answer({0, 0});
        answer(rows);
        castFieldSpell();
    }
    HeroRecord& caster() { return gameState.heroes[0]; }
    HeroRecord& other() { return gameState.heroes[1]; }
};

class Learn : public StoryTest {
  protected:
    // Returns a reference into the global gameState. It stays valid after a later SetUp(), but the
    // record behind it is then reset, so each new scenario calls this again.
    HeroRecord& learner(int job, int mp, int ap)
    {
        HeroRecord& h = gameState.heroes[0];
        h.job = static_cast<int8_t>(job);
        h.mp = static_cast<int16_t>(mp);
        h.ap = static_cast<int16_t>(ap);
        return h;
    }
};

} // namespace

TEST_F(Cast, ReviveWakesTheFaintedAtHalfAndHealsTheConscious)
{
    other().hp = 0;
    other().status = 3;
    castBy(defenceSpell("up", 5, 0, 4), 10, {1});
    // Half of the full 51, rounded down: 51 / 2 = 25. The cost of 4 leaves 10 - 4 = 6.
    EXPECT_EQ(int(other().hp), 25);
    EXPECT_EQ(int(other().status), 0);
    EXPECT_EQ(int(caster().mp), 6);
    EXPECT_EQ(int(caster().experience), 2);
    // The last number of the first and third menus follows the party size, 2 here; the 10 belongs
    // to the spell list.
    EXPECT_EQ(log(), (Lines{"note 096", "menu 280,100,2", "menu 280,100,10", "note 176",
                            "menu 280,100,2", "flash", "redraw"}));

    // Running SetUp() by hand rebuilds the world and empties the log and the answer queue, so the
    // second scenario starts afresh. The target is conscious at 40 and goes to the full 51, not to
    // half.
    SetUp();
    other().hp = 40;
    castBy(defenceSpell("up", 5, 0, 4), 10, {1});
    EXPECT_EQ(int(other().hp), 51);
}

TEST_F(Cast, HealingSkipsTheFaintedButStillCosts)
{
    // The status stays 0 here, so hit points of 0 alone are enough for the healing to pass this
    // hero by. The 3 points are still paid, which leaves exactly 0.
    other().hp = 0;
    castBy(defenceSpell("mend", 1, 20, 3), 3, {-1, 1}); // Esc on the target list is refused
    EXPECT_EQ(int(other().hp), 0);
    EXPECT_EQ(int(caster().mp), 0);
    EXPECT_EQ(int(caster().experience), 2);

    SetUp();
    // Kind 2 asks for no target, hence the empty answer list. 10 + 100 stops at hero 0's maximum
    // of 50, the other hero is already full, and 29999 + 2 experience stops at 30000.
    gameState.heroes[0].hp = 10;
    gameState.heroes[0].experience = 29999;
    castBy(defenceSpell("all", 2, 100, 1), 5, {});
    EXPECT_EQ(int(caster().hp), 50);
    EXPECT_EQ(int(other().hp), 51);
    EXPECT_EQ(int(caster().experience), 30000);
}

TEST_F(Cast, CureOnlyTouchesPoison)
{
    // Status 1 is cleared. The second half repeats the cast on status 2, which stays, though the 2
    // points are spent all the same.
    other().status = 1;
    castBy(defenceSpell("cure", 4, 0, 2), 2, {1});
    EXPECT_EQ(int(other().status), 0);
    SetUp();
    other().status = 2;
    castBy(defenceSpell("cure", 4, 0, 2), 2, {1});
    EXPECT_EQ(int(other().status), 2);
    EXPECT_EQ(int(caster().mp), 0);
}

TEST_F(Cast, TravelGoesToTheChosenTownOrCostsNothing)
{
    // A travel spell must leave the way back alone, so a recognisable value is planted and checked
    // after the move. The chosen row is not the map number: row 5 leads to map 9.
    gameState.returnMap = 12;
    castBy(defenceSpell("go", 3, 0, 5), 9, {5});
    EXPECT_EQ(gameState.mapNumber, 9);
    EXPECT_EQ(gameState.posX, 5);
    EXPECT_EQ(gameState.posY, 9);
    EXPECT_EQ(gameState.returnMap, 12);
    EXPECT_EQ(int(caster().mp), 4);
    // ASSERT stops the test here if the town list never opened, since the next lines index
    // menus[2].
    ASSERT_EQ(dialogueTap.menus.size(), 3u);
    EXPECT_EQ(dialogueTap.menus[2].size(), 10u);
    EXPECT_EQ(dialogueTap.menus[2][9], T("무당골"));

    SetUp();
    // Esc on the town list gives the spell up before anything is paid, so neither points nor
    // experience move.
    castBy(defenceSpell("go", 3, 0, 5), 9, {-1});
    EXPECT_EQ(int(caster().mp), 9);
    EXPECT_EQ(int(caster().experience), 0);
    EXPECT_EQ(gameState.mapNumber, 0);
}

TEST_F(Cast, RefusalsAndTheSpellList)
{
    // One point short, 7 against a cost of 8: the refusal comes before any target is asked, so no
    // further answer is queued.
    castBy(defenceSpell("dear", 1, 10, 8), 7, {});
    EXPECT_EQ(log().back(), "note 094");
    EXPECT_EQ(int(caster().mp), 7);
    EXPECT_EQ(dialogueTap.menus[1][0], "dear:8");

    SetUp(); // an empty spell slot ends the command
    // Slot 3 was zeroed by SetUp(). Picking it ends the command right after the list, with no
    // further note.
    answer({0, 3});
    castFieldSpell();
    EXPECT_EQ(log(), (Lines{"note 096", "menu 280,100,2", "menu 280,100,10"}));
}

TEST_F(Learn, EachJobLearnsFromItsOwnStockAndPaysItsCost)
{
    // 승려: defence spells for 도력, exactly enough.
    HeroRecord& monk = learner(2, 12, 0);
    // The casting cost 2 and the learning cost 12 differ, so the row "ward:12" and the drop from
    // 12 to 0 show that learning goes by learnCost.
    gameState.defenceSpellBag[0] = defenceSpell("ward", 1, 5, 2, 12);
    answer({0, 0});
    learnFromBag();
    EXPECT_EQ(fieldText(monk.defenceSpells[0].name, 14), "ward");
    EXPECT_EQ(int(monk.mp), 0);
    EXPECT_EQ(int(gameState.defenceSpellBag[0].kind), 0);
    EXPECT_EQ(dialogueTap.menus[1][0], "ward:12");

    // 도사: attack spells for 도력.
    SetUp();
    HeroRecord& sage = learner(4, 30, 0);
    gameState.attackSpellBag[0] = attackSpell("bolt", 10);
    answer({0, 0});
    learnFromBag();
    EXPECT_EQ(int(sage.attackSpells[0].kind), 1);
    EXPECT_EQ(int(sage.mp), 20);

    // 도둑 may not take kind 16, the 사냥꾼 may (and sees names alone).
    SetUp();
    // This job pays from ap, not mp. The refusal must leave the slot empty and all 40 points in
    // place; the hunter below pays 5 of them for the same skill.
    HeroRecord& thief = learner(3, 0, 40);
    gameState.skillBag[0] = skill("shot", 16, 5);
    answer({0, 0});
    learnFromBag();
    EXPECT_EQ(log().back(), "note 077");
    EXPECT_EQ(int(thief.skills[0].kind), 0);
    EXPECT_EQ(int(thief.ap), 40);
    SetUp();
    HeroRecord& hunter = learner(5, 0, 40);
    gameState.skillBag[0] = skill("shot", 16, 5);
    answer({0, 0});
    learnFromBag();
    EXPECT_EQ(int(hunter.skills[0].kind), 16);
    EXPECT_EQ(int(hunter.ap), 35);
    EXPECT_EQ(dialogueTap.menus[1][0], "shot");
    // ... and the 사냥꾼 may not take the thief's kinds.
    SetUp();
    learner(5, 0, 40);
    gameState.skillBag[0] = skill("stab", 14, 5);
    answer({0, 0});
    learnFromBag();
    EXPECT_EQ(log().back(), "note 077");
}

TEST_F(Learn, Refusals)
{
    // `tail` is what follows the opening note and hero menu. Every stock entry costs 12, so 11 is
    // one short, while the other pool holds 99 and would let the purchase through if the wrong one
    // were read. Jobs 1 and 7 are turned away before a stock list opens.
    const struct {
        int job, mp, ap;
        Lines tail;
    } cases[] = {
        {1, 99, 99, {"note 077"}},
        {2, 11, 99, {"menu 280,100,10", "note 078"}},
        {4, 11, 99, {"menu 280,100,10", "note 078"}},
        {3, 99, 11, {"menu 280,100,10", "note 080"}},
        {7, 99, 99, {"note 179"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("job " + std::to_string(c.job));
        SetUp();
        learner(c.job, c.mp, c.ap);
        // All three stocks are filled, so no refusal can come from an empty one.
        gameState.defenceSpellBag[0] = defenceSpell("ward", 1, 5, 2, 12);
        gameState.attackSpellBag[0] = attackSpell("bolt", 12);
        gameState.skillBag[0] = skill("stab", 3, 12);
        // Taken after the set-up and compared byte by byte below, so a refusal may not alter any
        // part of gameState.
        GameState before = gameState;
        answer({0, 0});
        learnFromBag();
        Lines expected = {"note 076", "menu 280,100,1"};
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(log(), expected);
        EXPECT_EQ(std::memcmp(&before, &gameState, sizeof before), 0);
    }
}

TEST_F(Learn, TakingTheThirdOfFiveClosesTheGap)
{
    learner(3, 0, 99);
    const char* names[] = {"a", "b", "c", "d", "e"};
    // Kinds run from 1 because 0 would mark the slot as empty.
    for (int i = 0; i < 5; ++i)
        gameState.skillBag[i] = skill(names[i], i + 1, 1);
    gameState.skillBag[9].learnCost = 77; // bytes beyond the name and kind are kept
    answer({0, 2});
    learnFromBag();
    Lines left;
    for (const SkillRecord& s : gameState.skillBag)
        left.push_back(fieldText(s.name, 10));
    // "d" and "e" move down one place and the last slot is renamed as empty. The slots between
    // were zeroed by the fixture, so their names stay blank.
    EXPECT_EQ(left, (Lines{"a", "b", "d", "e", "", "", "", "", "", T("없음")}));
    EXPECT_EQ(int(gameState.skillBag[9].kind), 0);
    EXPECT_EQ(int(gameState.skillBag[9].learnCost), 77);
    EXPECT_EQ(fieldText(gameState.heroes[0].skills[0].name, 10), "c");
}

TEST_F(Learn, AFullListReplacesTheChosenEntry)
{
    HeroRecord& sage = learner(4, 50, 0);
    // Every one of the ten slots gets kind 1, leaving no free place, so learning has to ask which
    // entry to give up.
    for (int i = 0; i < 10; ++i)
        sage.attackSpells[i] = attackSpell(("old" + std::to_string(i)).c_str(), 1);
    gameState.attackSpellBag[0] = attackSpell("new", 9);
    // The third answer picks the old entry to overwrite. 50 - 9 leaves 41.
    answer({0, 0, 3});
    learnFromBag();
    EXPECT_EQ(fieldText(sage.attackSpells[3].name, 14), "new");
    EXPECT_EQ(int(sage.mp), 41);
    EXPECT_EQ(int(gameState.attackSpellBag[0].kind), 0);
    EXPECT_EQ(log(), (Lines{"note 076", "menu 280,100,1", "menu 280,100,10", "note 079a",
                            "menu 280,100,10", "note 179"}));

    SetUp(); // Esc on the full list changes nothing
    HeroRecord& thief = learner(3, 0, 50);
    // Skills have five places where attack spells have ten, so the list of entries to replace must
    // show 5 rows.
    for (int i = 0; i < 5; ++i)
        thief.skills[i] = skill("old", 2, 1);
    gameState.skillBag[0] = skill("new", 3, 9);
    GameState before = gameState;
    answer({0, 0, -1});
    learnFromBag();
    EXPECT_EQ(log()[3], "note 081");
    EXPECT_EQ(dialogueTap.menus[2].size(), 5u);
    EXPECT_EQ(std::memcmp(&before, &gameState, sizeof before), 0);
}

TEST_F(Cast, AQuitWhileChoosingTheTargetCostsNothing)
{
    other().hp = 10;
    // Esc is refused on the target list, as in the healing test, but here no answer follows it.
    // The tap then reports quitting, and the cast must end without paying or healing.
    castBy(defenceSpell("mend", 1, 20, 3), 9, {-1});
    EXPECT_TRUE(dialogueTap.quitting);
    EXPECT_EQ(int(caster().mp), 9);
    EXPECT_EQ(int(other().hp), 10);
    EXPECT_EQ(log().back(), "menu 280,100,2");
}
