// whereAmI.cpp -- the speech comfort's "where am I": the map, the hero's
// cell and facing, what stands in front, the nearest way out and person.
//
// Directions are named by the arrow key that walks them (Up walks to a
// smaller row), and distances are steps on free cells, as the player
// would walk them; a cell cut off from the hero gets its offsets only.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "comforts/comforts.h"
#include "core/files.h"
#include "core/gameState.h"
#include "core/text.h"
#include "field/field.h"
#include "widgets/widgets.h"
#include "world/world.h"

namespace {

constexpr int FIELD_REGIONS = 8;
constexpr int UNREACHED = -1;
constexpr size_t WAYS_SAID = 3; // the nearest ways in or out named

struct Cell {
    int x, y;
};

Cell heroCell()
{
    return {gameState.posX + 8, gameState.posY + 8};
}

} // namespace

// "바깥성" from the entrance line "바깥성에 들어섭니다.": the first word, less
// its "에". A line of another shape is said whole.
std::string placeName(int map)
{
    const char* note = entranceNoteOf(map);
    std::vector<uint8_t> bytes;
    if (note && readWholeFile(dataFile("say.txt"), bytes)) {
        auto lines = findTextEntry(std::string(bytes.begin(), bytes.end()), note);
        if (!lines.empty() && !lines[0].empty()) {
            std::string line = lines[0];
            std::string word = line.substr(0, line.find(' '));
            const std::string at = T("에");
            if (word.size() > at.size() &&
                word.compare(word.size() - at.size(), at.size(), at) == 0)
                return word.substr(0, word.size() - at.size());
            return line;
        }
    }
    if (map < FIELD_REGIONS) return T("들판 ") + std::to_string(map + 1);
    return T("장소 ") + std::to_string(map - FIELD_REGIONS + 1);
}

namespace {

const char* facingName()
{
    static const char* const names[4] = {"아래쪽", "위쪽", "오른쪽", "왼쪽"};
    return T(names[(gameState.facing & 7) / 2]);
}

std::string frontText()
{
    int code = objectInFront();
    if (code == EMPTY_CELL) return T("앞은 비어 있다.");
    if (isWayInOrOut(code)) return T("앞에 드나드는 곳이 있다. F2로 살핀다.");
    if (isCharacter(code)) return T("앞에 사람이 있다. F1로 말을 건다.");
    if (isSearchable(code)) return T("앞에 무언가 있다. F2로 살핀다.");
    return T("앞은 막혀 있다.");
}

// Steps from the hero to every free cell (UNREACHED where none lead).
std::vector<int> stepsFromHero()
{
    std::vector<int> steps(MAP_CELLS, UNREACHED);
    Cell start = heroCell();
    if (!insideLayers(start.x, start.y)) return steps;
    std::deque<Cell> queue{start};
    steps[start.y * MAP_SIDE + start.x] = 0;
    static constexpr std::array<Cell, 4> moves = {{{0, -1}, {0, 1}, {-1, 0}, {1, 0}}};
    while (!queue.empty()) {
        Cell c = queue.front();
        queue.pop_front();
        for (Cell m : moves) {
            int x = c.x + m.x, y = c.y + m.y;
            if (!insideLayers(x, y) || objectAt(x, y) != EMPTY_CELL) continue;
            int& s = steps[y * MAP_SIDE + x];
            if (s != UNREACHED) continue;
            s = steps[c.y * MAP_SIDE + c.x] + 1;
            queue.push_back({x, y});
        }
    }
    return steps;
}

// Steps to stand beside a cell, facing it.
int stepsBeside(const std::vector<int>& steps, Cell target)
{
    int best = UNREACHED;
    for (Cell m : {Cell{0, -1}, Cell{0, 1}, Cell{-1, 0}, Cell{1, 0}}) {
        int x = target.x + m.x, y = target.y + m.y;
        if (!insideLayers(x, y)) continue;
        int s = steps[y * MAP_SIDE + x];
        if (s != UNREACHED && (best == UNREACHED || s < best)) best = s;
    }
    return best;
}

// "위로 3, 오른쪽으로 2" from the hero to the cell.
std::string offsetText(Cell target)
{
    Cell hero = heroCell();
    int dx = target.x - hero.x, dy = target.y - hero.y;
    std::string text;
    if (dy) text += T(dy < 0 ? "위로 " : "아래로 ") + std::to_string(std::abs(dy));
    if (dx) {
        if (!text.empty()) text += ", ";
        text += T(dx < 0 ? "왼쪽으로 " : "오른쪽으로 ") + std::to_string(std::abs(dx));
    }
    return text;
}

// "로" after a vowel or ㄹ, "으로" after another final consonant, as Korean
// puts it after the last syllable (or digit, read as Sino-Korean) of a name.
std::string towards(const std::string& cp949Name)
{
    std::string name = toUtf8(cp949Name);
    const std::string plain = T("로"), after = T("으로");
    if (name.empty()) return cp949Name + plain;
    char last = name.back();
    if (last >= '0' && last <= '9')
        return cp949Name + (std::string("036").find(last) != std::string::npos ? after : plain);
    if (name.size() < 3) return cp949Name + plain;
    const auto* b = reinterpret_cast<const unsigned char*>(name.data() + name.size() - 3);
    uint32_t code = (uint32_t(b[0] & 0x0F) << 12) | (uint32_t(b[1] & 0x3F) << 6) | (b[2] & 0x3F);
    if (code < 0xAC00 || code > 0xD7A3) return cp949Name + plain;
    uint32_t final = (code - 0xAC00) % 28;
    return cp949Name + (final == 0 || final == 8 ? plain : after);
}

// Where a way in or out leads: the place an entrance opens, or the place
// the way back returns to.
std::string leadsTo(int code)
{
    if (code == EXIT_OBJECT) return T("나가는 곳, ") + towards(placeName(gameState.returnMap));
    return placeName(code + 1) + T(" 가는 곳");
}

struct Found {
    Cell cell;
    int steps; // UNREACHED when no free way leads there
    int far;   // straight steps
};

// The cells whose code passes `wanted`, nearest first: by steps where one
// can be walked to, then by the straight offsets.
std::vector<Found> nearestCells(const std::vector<int>& steps, bool (*wanted)(int))
{
    Cell hero = heroCell();
    std::vector<Found> found;
    for (int y = 0; y < MAP_SIDE; ++y)
        for (int x = 0; x < MAP_SIDE; ++x) {
            if (!wanted(objectAt(x, y)) || (x == hero.x && y == hero.y)) continue;
            found.push_back(
                {{x, y}, stepsBeside(steps, {x, y}), std::abs(x - hero.x) + std::abs(y - hero.y)});
        }
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        if ((a.steps == UNREACHED) != (b.steps == UNREACHED)) return b.steps == UNREACHED;
        return a.steps != UNREACHED ? a.steps < b.steps : a.far < b.far;
    });
    return found;
}

// "위로 3, 왼쪽으로 2, 4걸음": the way to stand before a cell.
std::string wayTo(const Found& f)
{
    std::string text = offsetText(f.cell);
    if (f.steps == UNREACHED) return text + T(", 걸어서 갈 길이 없다");
    if (f.steps == 0) return text + T(", 바로 옆");
    return text + ", " + std::to_string(f.steps) + T("걸음");
}

std::string waysOut(const std::vector<int>& steps)
{
    std::vector<Found> found = nearestCells(steps, isWayInOrOut);
    if (found.empty()) return T("드나드는 곳이 없다.");
    std::string text;
    for (size_t i = 0; i < found.size() && i < WAYS_SAID; ++i)
        text += (i ? T(". ") : "") + leadsTo(objectAt(found[i].cell.x, found[i].cell.y)) + ": " +
                wayTo(found[i]);
    return text + ".";
}

std::string nearestPerson(const std::vector<int>& steps)
{
    std::vector<Found> found = nearestCells(steps, isCharacter);
    if (found.empty()) return T("가까이 사람이 없다.");
    return T("가장 가까운 사람: ") + wayTo(found[0]) + ".";
}

// In battle the key tells the grid: every cell that holds someone.
std::vector<std::string> battleLines()
{
    std::vector<std::string> lines;
    for (int row = 0; row < GRID_ROWS; ++row)
        for (int col = 0; col < GRID_COLS; ++col) {
            std::string cell = battleCellText(col, row);
            if (cell.find(T("비어 있다")) == std::string::npos) lines.push_back(cell + ".");
        }
    return lines;
}

} // namespace

std::vector<std::string> whereAmILines()
{
    if (battleUnderWay) return battleLines();
    Cell hero = heroCell();
    std::vector<int> steps = stepsFromHero();
    return {
        placeName(gameState.mapNumber) + ". " + T("가로 ") + std::to_string(hero.x) + ", " +
            T("세로 ") + std::to_string(hero.y) + ". " + facingName() + T("을 보고 있다."),
        frontText(),
        waysOut(steps),
        nearestPerson(steps),
    };
}
