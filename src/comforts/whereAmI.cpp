// whereAmI.cpp -- the speech comfort's "where am I": the map, the hero's
// cell and facing, what stands in front, the nearest way out and person.
//
// Directions are named by the arrow key that walks them (Up walks to a
// smaller row), and distances are steps on free cells, as the player
// would walk them; a cell cut off from the hero gets its offsets only.
#include <array>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "comforts/comforts.h"
#include "core/files.h"
#include "core/gameState.h"
#include "core/text.h"
#include "field/field.h"
#include "widgets/widgets.h"
#include "world/world.h"

namespace {

constexpr int FIELD_REGIONS = 8;
constexpr int ENTRANCE_FIRST = 8;
constexpr int EXIT_CODE = 24;
constexpr int SEARCH_FIRST = 30, SEARCH_LAST = 47;
constexpr int CHARACTER_LAST = 121;
constexpr int UNREACHED = -1;

struct Cell {
    int x, y;
};

Cell heroCell()
{
    return {gameState.posX + 8, gameState.posY + 8};
}

bool isWayOut(int code)
{
    return code >= ENTRANCE_FIRST && code <= EXIT_CODE;
}
bool isPerson(int code)
{
    return code >= FIRST_CHARACTER && code <= CHARACTER_LAST;
}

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

const char* facingName()
{
    static const char* const names[4] = {"아래쪽", "위쪽", "오른쪽", "왼쪽"};
    return T(names[(gameState.facing & 7) / 2]);
}

std::string frontText()
{
    int code = objectInFront();
    if (code == EMPTY_CELL) return T("앞은 비어 있다.");
    if (isWayOut(code)) return T("앞에 드나드는 곳이 있다. F2로 살핀다.");
    if (isPerson(code)) return T("앞에 사람이 있다. F1로 말을 건다.");
    if (code >= SEARCH_FIRST && code <= SEARCH_LAST) return T("앞에 무언가 있다. F2로 살핀다.");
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

// The nearest cell whose code passes `wanted`: by steps where one can be
// walked to, else by the straight offsets.
std::string nearest(const std::vector<int>& steps, bool (*wanted)(int), const char* what)
{
    Cell hero = heroCell(), best{-1, -1};
    int bestSteps = UNREACHED, bestFar = 1 << 30;
    for (int y = 0; y < MAP_SIDE; ++y)
        for (int x = 0; x < MAP_SIDE; ++x) {
            if (!wanted(objectAt(x, y)) || (x == hero.x && y == hero.y)) continue;
            int s = stepsBeside(steps, {x, y});
            int far = std::abs(x - hero.x) + std::abs(y - hero.y);
            bool better = s != UNREACHED ? bestSteps == UNREACHED || s < bestSteps
                                         : bestSteps == UNREACHED && far < bestFar;
            if (!better) continue;
            best = {x, y};
            bestSteps = s;
            bestFar = far;
        }
    std::string text = T(what);
    if (best.x < 0) return text + T(" 없다.");
    text += ": " + offsetText(best);
    if (bestSteps != UNREACHED) return text + ", " + std::to_string(bestSteps) + T("걸음.");
    return text + T(", 걸어서 갈 길이 없다.");
}

} // namespace

std::vector<std::string> whereAmILines()
{
    Cell hero = heroCell();
    std::vector<int> steps = stepsFromHero();
    return {
        placeName(gameState.mapNumber) + ". " + T("가로 ") + std::to_string(hero.x) + ", " +
            T("세로 ") + std::to_string(hero.y) + ". " + facingName() + T("을 보고 있다."),
        frontText(),
        nearest(steps, isWayOut, "가장 가까운 드나드는 곳"),
        nearest(steps, isPerson, "가장 가까운 사람"),
    };
}
