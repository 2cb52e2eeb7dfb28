// Changing equipment against the job, the weight and the two-handed rule; changing jobs.
#include "world_fixture.h"

using namespace storytest;
using Lines = std::vector<std::string>;

namespace {

// Changes a hero's equipment and job through scripted menu choices and checks what the rules
// allow. A test prepares hero 0 and the stock bags, queues its menu rows, then runs
// changeEquipment or changeJob. The rows must be queued before the call, since the menus take them
// in order. Results are read from the hero record, from the stock entry that took part in the
// trade, and from the log, whose last line is a refusal note or a menu.
class Equip : public StoryTest {
  protected:
    HeroRecord& hero() { return gameState.heroes[0]; }
    // Hero 0 takes stock entry `entry` of equipment kind `kind`.
    void take(int kind, int entry)
    {
        // The rows answer three menus in turn: the hero, the kind of equipment (0 weapon, 2
        // shield, 3 hat), then the stock entry.
        answer({0, kind, entry});
        changeEquipment();
    }
    // Skips the five characters of "note " so that "note 084" gives "084"; another last line gives
    // an empty string. The pointer leads into the log's last line, so copy it before anything more
    // is logged. The log must not be empty.
    MessageId refusal() const
    {
        return log().back().rfind("note 08", 0) == 0 ? log().back().c_str() + 5 : "";
    }
};

} // namespace

TEST_F(Equip, WeaponClassesByJob)
{
    const struct {
        int job, weaponKind;
        bool allowed;
    } cases[] = {
        {1, 1, true},  {1, 2, true},  {1, 3, true},  {1, 4, false}, {1, 5, false},
        {2, 4, true},  {2, 1, false}, {3, 2, true},  {3, 3, false}, {4, 3, true},
        {4, 5, false}, {5, 5, true},  {5, 4, false}, {9, 4, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("job " + std::to_string(c.job) + " kind " + std::to_string(c.weaponKind));
        // A fresh state per case: otherwise the weapon an allowed case put in the hand would make
        // the next refused case look allowed.
        SetUp();
        hero().job = static_cast<int8_t>(c.job);
        gameState.weaponBag[0] = weaponRecord(7, c.weaponKind);
        take(0, 0);
        EXPECT_EQ(hero().weapon.kind != 0, c.allowed);
        EXPECT_EQ(std::string(refusal()), c.allowed ? "" : "084");
    }
}

TEST_F(Equip, TheWholeEquipmentMayNotOutweighStrength)
{
    // The worn pieces weigh 8 + 5 + 2 + 2 = 17. The weapon of weight 4 makes 21 and is refused,
    // the one of weight 3 makes exactly 20 and passes, so equal to strength is still allowed.
    hero().strength = 20;
    hero().armour = armourRecord(1, 8);
    hero().shield = armourRecord(1, 5);
    hero().hat = armourRecord(1, 2);
    hero().shoes = armourRecord(1, 2);
    gameState.weaponBag[0] = weaponRecord(1, 1, 4);
    gameState.weaponBag[1] = weaponRecord(2, 1, 3);
    take(0, 0);
    EXPECT_EQ(std::string(refusal()), "085");
    EXPECT_EQ(int(hero().weapon.kind), 0);
    take(0, 1);
    EXPECT_EQ(int(hero().weapon.power), 2);
    // A lighter hat in place of the old one counts the new weight only.
    gameState.hatBag[0] = armourRecord(3, 1);
    // The sum is now 8 + 5 + 3 + 2 + 1 = 19. With the old hat still counted it would be 21, and
    // the trade would be refused.
    take(3, 0);
    EXPECT_EQ(int(hero().hat.power), 3);
}

TEST_F(Equip, PiecesTradePlacesWithTheStockEntry)
{
    gameState.weaponBag[4] = weaponRecord(6);
    take(0, 4);
    EXPECT_EQ(int(hero().weapon.power), 6);
    EXPECT_EQ(int(gameState.weaponBag[4].kind), 0); // the empty hand went into the stock
    hero().hat = armourRecord(1);
    gameState.hatBag[2] = armourRecord(2);
    take(3, 2);
    EXPECT_EQ(int(hero().hat.power), 2);
    EXPECT_EQ(int(gameState.hatBag[2].power), 1);
    // Row 2 of the last menu shows the stock before the trade, so it names arm2 although the entry
    // now holds the old hat.
    EXPECT_EQ(dialogueTap.menus.back()[2], T("arm2:1근"));
}

TEST_F(Equip, NoShieldWithATwoHandedWeapon)
{
    hero().job = 5;
    hero().weapon = weaponRecord(1, 5, 1);
    gameState.shieldBag[0] = armourRecord(1, 1);
    gameState.shieldBag[1] = armourRecord(1, 120);
    take(2, 0);
    EXPECT_EQ(std::string(refusal()), "086");
    // This shield breaks both rules and gets note 085, so weight is checked before the two-handed
    // rule.
    take(2, 1);
    EXPECT_EQ(std::string(refusal()), "085");
    EXPECT_EQ(int(hero().shield.kind), 0);
}

TEST_F(Equip, EndsQuietlyForAFaintedHeroAnEmptyEntryOrEsc)
{
    GameState before;
    // The runs stop one step later each time: a hero with no hp, then Esc (-1) at the hero, the
    // kind and the stock menu, and last entry 5, which is empty because only entry 1 is filled.
    const std::vector<std::pair<int, std::vector<int>>> runs = {
        {0, {0}}, {1, {-1}}, {1, {0, -1}}, {1, {0, 0, -1}}, {1, {0, 0, 5}}};
    for (const auto& [hp, rows] : runs) {
        SetUp();
        gameState.weaponBag[1] = weaponRecord(1);
        hero().hp = static_cast<int16_t>(hp);
        before = gameState;
        dialogueTap.answers.assign(rows.begin(), rows.end());
        changeEquipment();
        EXPECT_EQ(std::memcmp(&before, &gameState, sizeof before), 0);
        EXPECT_EQ(log().back().rfind("menu", 0), 0u);
    }
}

TEST_F(Equip, JobChangeKeepsTwoThirds)
{
    HeroRecord& h = hero();
    h.hpMax = 80;
    h.hp = 30;
    h.mpMax = 100;
    h.mp = 40;
    h.apMax = 50;
    h.ap = 2;
    h.attack = 31;
    h.defence = 10;
    h.strength = 44;
    h.experience = 900;
    answer({0, 3});
    changeJob();
    EXPECT_EQ(int(h.job), 4);
    // Maxima, attack and defence become two thirds, rounded down: 100 gives 66, 50 gives 33, 31
    // gives 20, 10 gives 6. Current mp and ap are filled to the new maximum, so ap goes from 2 up
    // to 33.
    EXPECT_EQ((std::vector<int>{h.mpMax, h.mp, h.apMax, h.ap, h.attack, h.defence}),
              (std::vector<int>{66, 66, 33, 33, 20, 6}));
    EXPECT_EQ((std::vector<int>{h.hp, h.hpMax, h.strength, h.experience}),
              (std::vector<int>{30, 80, 44, 900}));
    EXPECT_EQ(log(), (Lines{"note 087", "menu 280,100,1", "note 088", "menu 280,100,5"}));

    GameState before = gameState;
    // Row 3 stands for job 4, as rows count from 0 and jobs from 1. A second cut would show at
    // once: mpMax would fall from 66 to 44.
    answer({0, 3}); // the job it already has
    changeJob();
    EXPECT_EQ(std::memcmp(&before, &gameState, sizeof before), 0);
}
