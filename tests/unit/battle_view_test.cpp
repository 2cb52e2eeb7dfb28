// The battle screen: which ground, figures by cell, and the heroes' panels.
#include "battle_harness.h"

using namespace battletest;

namespace {

// A .til image of solid square frames, one colour each.
std::vector<uint8_t> tiles(const std::vector<std::pair<int, uint8_t>>& frames)
{
    std::vector<uint8_t> bytes(30, 0);
    for (const auto& [side, colour] : frames) {
        for (int v : {side, side, 0}) {
            bytes.push_back(static_cast<uint8_t>(v));
            bytes.push_back(static_cast<uint8_t>(v >> 8));
        }
        bytes.insert(bytes.end(), size_t(side) * side, colour);
    }
    return bytes;
}

class BattleView : public BattleWorld {
  protected:
    void SetUp() override
    {
        BattleWorld::SetUp();
        battleSprites = new SpriteSet(display);
        auto figures = tiles({{4, 100}, {4, 101}, {4, 102}, {4, 103}, {4, 104}, {4, 105}});
        decodeTileFile(battleSprites, figures.data(), figures.size(), 6);
        frameSprites = new SpriteSet(display);
        auto grounds = tiles({{2, 20}, {2, 21}, {1, 255}});
        decodeTileFile(frameSprites, grounds.data(), grounds.size(), 3);
        for (auto& row : battleGrid)
            for (auto& cell : row)
                cell = GRID_EMPTY;
    }
    static uint8_t at(int x, int y) { return FakeHost::visiblePixel(x, y); }
};

TEST_F(BattleView, GroundFiguresAndOnePanelPairPerHero)
{
    gameState.mapNumber = 3; // a field region
    battleGrid[0][1] = 2;
    battleGrid[1][3] = 5;
    battleGrid[1][0] = 6; // raised past the last sprite: nothing drawn
    int presents = FakeHost::presents;
    drawBattleView();
    EXPECT_EQ(FakeHost::presents, presents + 1);
    EXPECT_EQ(at(241, 171), 21);
    EXPECT_EQ(at(401, 171), 21);
    EXPECT_EQ(at(301, 121), 102); // row 0, column 1: bottom centre (301, 122)
    EXPECT_EQ(at(461, 161), 105); // row 1, column 3
    EXPECT_EQ(at(221, 161), 0);
    EXPECT_EQ(at(88, 197), 1);  // hero 0's name panel, margin included
    EXPECT_EQ(at(88, 288), 1);  // and its number panel
    EXPECT_EQ(at(208, 197), 0); // no second hero

    gameState.mapNumber = 9; // a village
    setParty(4);
    hero(3).hp = 0; // a fainted hero keeps its panels
    drawBattleView();
    EXPECT_EQ(at(241, 171), 20);
    EXPECT_EQ(at(448, 197), 1);
    EXPECT_EQ(at(554, 288), 1);
}

TEST_F(BattleView, StatusTextGoesOnTheActingSlotsLine)
{
    writeEnemyFile();
    ASSERT_TRUE(setUpBattle(10, 4));
    enemyPoison(3, 0);
    auto whiteIn = [](int top, int bottom) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 30; x < 608; ++x)
                n += at(x, y) == 15;
        return n;
    };
    EXPECT_GT(whiteIn(400, 416), 0); // slot 3: 352 + 16 x 3
    EXPECT_EQ(whiteIn(342, 400), 0); // the rest of the area is cleared
    EXPECT_EQ(whiteIn(416, 435), 0);
}

// Figures tall and wide enough to reach into the next row and column: each
// column is drawn left to right, row 0 and then row 1, so the nearer row
// overlaps the farther one and a column overlaps the one on its left.
TEST_F(BattleView, ColumnsLeftToRightEachRowZeroThenRowOne)
{
    auto tall = tiles({{100, 110}, {100, 111}, {100, 112}});
    decodeTileFile(battleSprites, tall.data(), tall.size(), 3); // frames 6, 7, 8
    gameState.mapNumber = 9;
    battleGrid[0][0] = 6; // x 171..270, y 22..121
    battleGrid[1][0] = 7; // x 171..270, y 62..161
    battleGrid[0][1] = 8; // x 251..350, y 22..121
    drawBattleView();
    EXPECT_EQ(at(200, 40), 110);  // row 0 alone
    EXPECT_EQ(at(200, 100), 111); // row 1 over row 0 of its column
    EXPECT_EQ(at(260, 100), 112); // column 1 over all of column 0, row 1 too
    EXPECT_EQ(at(260, 140), 111); // below column 1's figure
}

} // namespace
