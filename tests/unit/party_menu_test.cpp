// The party menu: status pages as formatted bytes, the order change, the save slots, quitting.
#include "world_fixture.h"

#include "core/saveFiles.h"

using namespace storytest;
using Lines = std::vector<std::string>;

namespace {

// Drives the party menu with queued rows and compares what it shows and what it changes. The first
// row picks the entry of openPartyMenu: 0 status, 1 order, 2 save, 3 load, 4 quit; the rows after
// it answer the menus that entry opens. Panels, texts, waits, notes and menus land in the log in
// the order they happen, so a test can check the sequence as well as the words. Records and the
// game state are compared as raw bytes, which also covers fields that no page shows.
class PartyMenu : public StoryTest {};

} // namespace

TEST_F(PartyMenu, StatusLinesAreFormattedAsTheyAreShown)
{
    HeroRecord h = heroRecord("Kim", 120, 3);
    h.hp = 7;
    h.status = 1;
    h.mp = 12;
    h.mpMax = 30;
    h.ap = 100;
    h.apMax = 100;
    h.strength = 5;
    h.attack = 10;
    h.weapon = weaponRecord(4);
    h.defence = 3;
    h.armour = armourRecord(2);
    h.shoes = armourRecord(-1);
    h.experience = 1234;
    // Attack is 10 + 4 from the weapon; defence is 3 + 2 - 1, as the shoes' negative power counts
    // too. Numbers in the pairs are padded to three places, so hp 7 reads "  7/120".
    Lines expected = {"이름 : Kim",     "직업 : 도둑",    "상태 : 중독",   "체력 :   7/120",
                      "도력 :  12/ 30", "활동력:100/100", "힘   :   5",    "공격력: 14",
                      "방어력:  4",     "경험 : 1234",    "공격무기:wpn4", "갑 옷 : arm2",
                      "방 패 : ",       "모 자 : ",       "신 발 : arm-1"};
    // The expected lines are typed as UTF-8 here, while the game's text is CP949, so they are
    // converted before the comparison.
    for (std::string& line : expected)
        line = toCp949(line);
    EXPECT_EQ(heroStatusLines(h), expected);

    gameState.money = 1500;
    EXPECT_EQ(moneyLine(), toCp949("노자돈 : 1500냥"));

    // A name that fills its field is its 10 bytes, not what lies after it.
    std::memcpy(h.name, "ABCDEFGHIJ", 10);
    // Both bytes are the letter K and neither is zero, so hp would not stop a string read that ran
    // on past the name.
    h.hp = 0x4B4B;
    EXPECT_EQ(heroStatusLines(h)[0], toCp949("이름 : ") + "ABCDEFGHIJ");

    h.job = 0; // out of the tables: shown as nothing
    h.status = 9;
    EXPECT_EQ(heroStatusLines(h)[1], toCp949("직업 : "));
    EXPECT_EQ(heroStatusLines(h)[2], toCp949("상태 : "));
}

TEST_F(PartyMenu, StatusShowsTheMoneyThenAPagePerHero)
{
    gameState.partySize = 2;
    gameState.heroes[1] = heroRecord("second");
    answer({0});
    openPartyMenu();
    const Lines& l = log();
    // One line for the menu, three for the money (panel, text, wait), then 1 + 15 + 1 lines for
    // each of two heroes, and the redraw: 39. The first hero's page is therefore l[4] to l[20] and
    // the second starts at l[21]. Its fifteen texts are 16 pixels apart, from 110 to 110 + 14 * 16
    // = 334.
    ASSERT_EQ(l.size(), 1u + 3u + 2u * (1u + 15u + 1u) + 1u);
    EXPECT_EQ(l[1], "panel 480,100,620,120");
    EXPECT_EQ(l[2], "text 485,102 " + moneyLine());
    EXPECT_EQ(l[3], "wait 200");
    EXPECT_EQ(l[4], "panel 480,100,620,360");
    EXPECT_EQ(l[5], "text 485,110 " + toCp949("이름 : first"));
    EXPECT_EQ(l[19], "text 485,334 " + toCp949("신 발 : "));
    EXPECT_EQ(l[20], "wait 500");
    EXPECT_EQ(l[22], "text 485,110 " + toCp949("이름 : second"));
    EXPECT_EQ(l.back(), "redraw");
}

TEST_F(PartyMenu, OrderChangeSwapsWholeRecords)
{
    gameState.partySize = 3;
    gameState.heroes[1] = heroRecord("second");
    gameState.heroes[2] = heroRecord("third");
    gameState.heroes[2].battleFigure = 9;
    HeroRecord first = gameState.heroes[0], third = gameState.heroes[2];
    // Row 1 opens the order change, then places 0 and 2 are picked. The odd battleFigure of the
    // third hero makes a swap that leaves that field behind fail the byte comparison.
    answer({1, 0, 2});
    openPartyMenu();
    EXPECT_EQ(std::memcmp(&gameState.heroes[0], &third, sizeof third), 0);
    EXPECT_EQ(std::memcmp(&gameState.heroes[2], &first, sizeof first), 0);
    EXPECT_EQ(log(), (Lines{"menu 280,100,5", "note 089", "menu 280,100,3", "note 090",
                            "menu 280,100,3"}));

    SetUp(); // a party of one: one menu, then back
    answer({0});
    changePartyOrder();
    EXPECT_EQ(log(), (Lines{"note 089", "menu 280,100,1"}));
}

TEST_F(PartyMenu, SaveThenLoadRestoresTheStateByteForByte)
{
    gameState.mapNumber = 7;
    gameState.posX = 12;
    gameState.posY = 40;
    gameState.money = 1234;
    gameState.heroes[3] = heroRecord("beyond"); // outside the party, still kept
    gameState.weaponBag[9].price = 321;         // bytes of an empty entry, still kept
    GameState saved = gameState;
    // Row 1 of the slot menu is the second line, "데이타 2", and it is saveSlotPath(1): slots count
    // from 0 in code and from 1 on screen.
    answer({2, 1});
    openPartyMenu();
    EXPECT_EQ(dialogueTap.menus[1], (Lines{toCp949("데이타 1"), toCp949("데이타 2"),
                                           toCp949("데이타 3"), toCp949("데이타 4")}));
    ASSERT_TRUE(std::filesystem::exists(saveSlotPath(1)));
    // The length is pinned because a save is raw data: a change to the saved layout shows here
    // before older saves stop fitting.
    EXPECT_EQ(std::filesystem::file_size(saveSlotPath(1)), 4207u);

    // Changes the state after the save, as otherwise a load that did nothing would pass the
    // comparison.
    gameState.money = 5;
    gameState.heroes[0].hp = 1;
    gameState.partySize = 2;
    answer({3, 1});
    openPartyMenu();
    EXPECT_EQ(std::memcmp(&saved, &gameState, sizeof saved), 0);
    EXPECT_EQ(log().back(), "redraw");
    EXPECT_NE(std::find(log().begin(), log().end(), "load map"), log().end());
}

TEST_F(PartyMenu, ALoadThatCannotBeDoneLeavesTheGameAsItWas)
{
    gameState.money = 77;
    {
        // The block closes the stream, so the bytes are in the file before the load reads it.
        std::ofstream shortFile(saveSlotPath(2), std::ios::binary);
        shortFile << "too short";
    }
    {
        GameState refused = gameState;
        // This file has the full length and is turned down for its content, a party of nobody. It
        // covers a different check from the short file.
        refused.partySize = 0;
        std::ofstream(saveSlotPath(3), std::ios::binary)
            .write(reinterpret_cast<const char*>(&refused), sizeof refused);
    }
    // A missing, a short and a refused slot are told; Esc is not.
    for (int slot : {0, 2, 3, -1}) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        GameState before = gameState;
        // The log is compared whole in each round, so the lines of the round before must go.
        dialogueTap.log.clear();
        answer({slot});
        EXPECT_FALSE(loadGameMenu());
        EXPECT_EQ(std::memcmp(&before, &gameState, sizeof before), 0);
        if (slot < 0) {
            EXPECT_EQ(log(), (Lines{"menu 280,100,4"}));
            continue;
        }
        // The message counts from 1, so slot 2 is told as "데이타 3".
        EXPECT_EQ(log(), (Lines{"menu 280,100,4",
                                "told 불러오기 실패: 데이타 " + std::to_string(slot + 1) +
                                    " / 저장된 게임이 없거나 화일이 망가졌습니다"}));
    }
}

TEST_F(PartyMenu, EscInTheSlotMenuWritesNothingAndQuitNeedsNoConfirmation)
{
    answer({2, -1});
    openPartyMenu();
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_FALSE(std::filesystem::exists(saveSlotPath(slot)));
    dialogueTap.log.clear();
    answer({4});
    openPartyMenu();
    EXPECT_EQ(log(), (Lines{"menu 280,100,5", "quit"}));
}

TEST_F(PartyMenu, ASaveThatCannotBeWrittenIsReported)
{
    // The folder does not exist, so the slot's file cannot be opened for writing.
    setSaveDirectory((dir / "no such folder").string());
    answer({2, 0});
    openPartyMenu();
    // The engine's own text, not a line of "say.txt" (whose 118 is about items).
    EXPECT_EQ(log(), (Lines{"menu 280,100,5", "menu 280,100,4",
                            "told 저장하기 실패: 데이타 1 / 게임이 저장되지 않았습니다"}));
}
