// movement.cpp -- the hero's steps and map crossings, and the wandering characters.
#include "battle/battle.h"
#include "core/gameState.h"
#include "input/input.h"
#include "sound/sound.h"
#include "world/world.h"

namespace {

constexpr int ENCOUNTER_ODDS = 50;

// One step direction: the cell tested (relative to the view origin), the
// change of the origin, and the pair of poses that alternate while walking.
struct Step {
    int testX, testY;
    int dx, dy;
    int pose; // the first of the pair; the second is pose + 1
};

constexpr Step NORTH = {8, 7, 0, -1, 2};
constexpr Step SOUTH = {8, 9, 0, 1, 0};
constexpr Step WEST = {7, 8, -1, 0, 6};
constexpr Step EAST = {9, 8, 1, 0, 4};

const Step* stepForKey(int key)
{
    switch (key) {
    case KEY_UP:
    case KEY_PGUP: return &NORTH;
    case KEY_DOWN:
    case KEY_END: return &SOUTH;
    case KEY_LEFT:
    case KEY_HOME: return &WEST;
    case KEY_RIGHT:
    case KEY_PGDN: return &EAST;
    default: return nullptr;
    }
}

// Walking alternates the two frames of a direction; turning starts with the first.
int8_t nextPose(int8_t pose, int first)
{
    return static_cast<int8_t>(pose == first ? first + 1 : first);
}

// Carries the hero over an edge of the map into its neighbour and returns
// true. An edge with no map beyond it holds him like a wall (false).
bool crossEdge(int fromX, int fromY)
{
    int8_t& x = gameState.posX;
    int8_t& y = gameState.posY;
    int change = 0;
    int newX = x, newY = y;
    if (x > VIEW_ORIGIN_MAX) {
        change = 1;
        newX = 1;
    } else if (x < 0) {
        change = -1;
        newX = VIEW_ORIGIN_MAX - 1;
    } else if (y > VIEW_ORIGIN_MAX) {
        change = 2;
        newY = 1;
    } else if (y < 0) {
        change = -2;
        newY = VIEW_ORIGIN_MAX - 1;
    } else {
        return false;
    }
    int map = gameState.mapNumber + change;
    if (map < 0 || map >= MAP_COUNT) {
        x = static_cast<int8_t>(fromX);
        y = static_cast<int8_t>(fromY);
        return false;
    }
    x = static_cast<int8_t>(newX);
    y = static_cast<int8_t>(newY);
    gameState.mapNumber = static_cast<int8_t>(map);
    loadMap();
    return true;
}

void poisonStep()
{
    for (int i = 0; i < partyCount(); ++i) {
        HeroRecord& hero = gameState.heroes[i];
        if (hero.status == STATUS_POISONED) --hero.hp;
        if (hero.hp <= 0) {
            hero.hp = 0;
            hero.status = STATUS_FAINTED;
        }
    }
}

// One wandering step of a character; the pose turns even when the way is shut.
void wanderStep(NpcRecord& npc)
{
    int x = npc.x, y = npc.y;
    switch (randomBelow(4)) {
    case 0:
        if (isCellFree(x, y - 1) && y - 1 > npc.yFloor) --npc.y;
        npc.pose = nextPose(npc.pose, 2);
        break;
    case 1:
        if (isCellFree(x, y + 1) && y + 1 < npc.yLimit) ++npc.y;
        npc.pose = nextPose(npc.pose, 0);
        break;
    case 2:
        if (isCellFree(x - 1, y) && x - 1 > npc.xFloor) --npc.x;
        npc.pose = nextPose(npc.pose, 6);
        break;
    default:
        if (isCellFree(x + 1, y) && x + 1 < npc.xLimit) ++npc.x;
        npc.pose = nextPose(npc.pose, 4);
        break;
    }
}

// The speech comfort's cues, when turned on: the way shut, or a gate, a
// door or a person now in front. Nothing while they are off.
void sayWhatTheStepMet(bool moved)
{
    if (!moved) playCue(Cue::BLOCKED);
    int front = objectInFront();
    // Locked doors are the even codes among the searchable cells.
    if (isWayInOrOut(front) || (isSearchable(front) && front % 2 == 0)) playCue(Cue::GATE);
    if (isCharacter(front)) playCue(Cue::PERSON);
}

} // namespace

void moveHero(int key)
{
    const Step* step = stepForKey(key);
    if (step == nullptr) return;
    int fromX = gameState.posX, fromY = gameState.posY;
    bool free = objectAt(fromX + step->testX, fromY + step->testY) == EMPTY_CELL;
    if (free) {
        gameState.posX = static_cast<int8_t>(fromX + step->dx);
        gameState.posY = static_cast<int8_t>(fromY + step->dy);
    }
    gameState.facing = nextPose(gameState.facing, step->pose);
    sayWhatTheStepMet(free);
    if (crossEdge(fromX, fromY)) return;
    poisonStep();
    if (randomBelow(ENCOUNTER_ODDS) == 1) rollEncounter();
}

void wanderNpcs()
{
    for (NpcRecord& npc : fieldMap.npcs) {
        if (npc.id < FIRST_CHARACTER) continue;
        if (randomBelow(3) != 1) continue;
        objectAt(npc.x, npc.y) = npc.under;
        wanderStep(npc);
        npc.under = objectAt(npc.x, npc.y);
        objectAt(npc.x, npc.y) = npc.id;
    }
}
