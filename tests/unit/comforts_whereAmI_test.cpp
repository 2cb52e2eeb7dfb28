// "Where am I" on places of the free pack: the place's name, the cell and
// facing, what stands in front, the nearest ways in and out with where they
// lead, and the nearest person, in steps; in battle, the grid.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "comforts/comforts.h"
#include "core/files.h"
#include "core/gameState.h"
#include "core/text.h"
#include "field/field.h"

namespace {

// The game state, data directory and enemies are globals, so each test starts from a zeroed state
// and the directory is put back afterwards. Anything else a test sets, such as battleUnderWay, it
// must reset itself.
class WhereAmI : public ::testing::Test {
  protected:
    void SetUp() override
    {
        oldData = dataDirectory();
        setDataDirectory(RAVMEL_DATA_DIR);
        std::memset(&gameState, 0, sizeof gameState);
    }
    void TearDown() override { setDataDirectory(oldData); }

    // Takes the hero's own cell, while the state stores the view origin, 8 less on both axes: cell
    // 38,58 is stored as 30,50. The map is loaded after mapNumber is set, and the lines are
    // converted to UTF-8 to compare with the literals here.
    std::vector<std::string> at(int map, int x, int y, int facing)
    {
        gameState.mapNumber = static_cast<int8_t>(map);
        gameState.posX = static_cast<int8_t>(x - 8);
        gameState.posY = static_cast<int8_t>(y - 8);
        gameState.facing = static_cast<int8_t>(facing);
        loadMap();
        std::vector<std::string> lines;
        for (const std::string& line : whereAmILines())
            lines.push_back(toUtf8(line));
        return lines;
    }

    // A free cell beside an object that `wanted` accepts, and the facing and
    // the words that turn the hero to it.
    struct Beside {
        // In the table of sides x and y are offsets from the hero; in the result they are the cell
        // to stand on.
        int x, y, facing;
        const char* way;
    };
    // Scans row by row and stops at the first match, so the cell is the same on each run; where
    // several sides match, the order up, down, right, left decides. `found` is written only on
    // success.
    bool standBeside(int map, bool (*wanted)(int), Beside& found)
    {
        static const Beside sides[4] = {{0, -1, 2, "위로 1"},
                                        {0, 1, 0, "아래로 1"},
                                        {1, 0, 4, "오른쪽으로 1"},
                                        {-1, 0, 6, "왼쪽으로 1"}};
        gameState.mapNumber = static_cast<int8_t>(map);
        loadMap();
        // Cells 8 to 58 are view origins 0 to 50.
        for (int y = 8; y <= 58; ++y)
            for (int x = 8; x <= 58; ++x)
                for (const Beside& side : sides)
                    if (objectAt(x, y) == EMPTY_CELL && wanted(objectAt(x + side.x, y + side.y))) {
                        found = {x, y, side.facing, side.way};
                        return true;
                    }
        return false;
    }

    std::string oldData;
};

bool gate(int code)
{
    return code >= 8 && code <= 24;
}
// A plain function, as standBeside takes a function pointer.
bool person(int code)
{
    return code >= FIRST_CHARACTER && code <= 121;
}

} // namespace

// The step count stops beside the target, so it is one less than the two distances together: 3 up
// and 2 left is 4 steps, 2 down and 6 left is 7.
TEST_F(WhereAmI, TheFirstTownWhereTheGameBegins)
{
    struct Case {
        int x, y, facing;
        std::vector<std::string> lines;
    } cases[] = {
        {38,
         58,
         0,
         {"바깥성. 가로 38, 세로 58. 아래쪽을 보고 있다.", "앞은 막혀 있다.",
          "나가는 곳, 들판 1로: 왼쪽으로 6, 5걸음.",
          "가장 가까운 사람: 위로 3, 왼쪽으로 2, 4걸음."}},
        {38,
         56,
         2,
         {"바깥성. 가로 38, 세로 56. 위쪽을 보고 있다.", "앞은 비어 있다.",
          "나가는 곳, 들판 1로: 아래로 2, 왼쪽으로 6, 7걸음.",
          "가장 가까운 사람: 위로 1, 왼쪽으로 2, 2걸음."}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(at(9, c.x, c.y, c.facing), c.lines) << c.x << "," << c.y;
}

TEST_F(WhereAmI, FacingAGateOrAPersonSaysSoWithTheKeyToPress)
{
    // `front` is the whole second line, `nearest` only the words just before the direction. On map
    // 0 a name this test does not fix comes before them, so the phrase is compared from its end.
    struct Case {
        int map;
        bool (*wanted)(int);
        const char* front;
        const char* nearest;
    } cases[] = {
        {0, gate, "앞에 드나드는 곳이 있다. F2로 살핀다.", " 가는 곳: "},
        {9, gate, "앞에 드나드는 곳이 있다. F2로 살핀다.", "나가는 곳, 들판 1로: "},
        {9, person, "앞에 사람이 있다. F1로 말을 건다.", "가장 가까운 사람: "},
    };
    for (const Case& c : cases) {
        // This local hides the fixture's at(), hence the this-> below.
        Beside at;
        ASSERT_TRUE(standBeside(c.map, c.wanted, at)) << "map " << c.map;
        std::vector<std::string> lines = this->at(c.map, at.x, at.y, at.facing);
        // Stops here if a line is missing, since index 3 is read below.
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines[1], c.front) << "map " << c.map;
        // The nearest comes first, named by where it leads.
        std::string nearest = lines[c.wanted == gate ? 2 : 3];
        // Keeps the first entry with its full stop; a line with a single entry has no ". " and is
        // used whole.
        size_t end = nearest.find(". ");
        std::string first = end == std::string::npos ? nearest : nearest.substr(0, end + 1);
        std::string way = std::string(c.nearest) + at.way + ", 바로 옆.";
        // An entry shorter than the expected words is compared whole, because the subtraction
        // would wrap around below zero.
        EXPECT_EQ(first.size() >= way.size() ? first.substr(first.size() - way.size()) : first, way)
            << nearest;
        if (c.map == 0) {
            EXPECT_EQ(lines[0].rfind("들판 1.", 0), 0u) << lines[0];
        }
    }
}

TEST_F(WhereAmI, InBattleTheKeyTellsWhoStandsWhereOnTheGrid)
{
    gameState.partySize = 1;
    std::strcpy(gameState.heroes[0].name, T("바우"));
    gameState.heroes[0].hp = 30;
    // Columns count from 0 and are spoken from 1, so 2 is read out as 3칸; row 0 is 윗줄.
    gameState.heroes[0].battleCol = 2;
    gameState.heroes[0].battleRow = 0;
    std::memset(enemies, 0, sizeof enemies);
    enemies[0] = {24, 5, 1, 1, 1, 1, 0, 3};
    enemies[1] = {0, 5, 1, 1, 0, 0, 0, 3}; // felled: not there
    // Switches whereAmILines from the map to the grid. It is cleared again before the check, as
    // TearDown does not do it.
    battleUnderWay = true;
    std::vector<std::string> lines;
    for (const std::string& line : whereAmILines())
        lines.push_back(toUtf8(line));
    battleUnderWay = false;
    EXPECT_EQ(lines,
              (std::vector<std::string>{"윗줄 3칸: 바우, 체력 30.", "아랫줄 2칸: 적, 체력 24."}));
}
