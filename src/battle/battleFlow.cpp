// battleFlow.cpp -- setting a battle up from "enemy.dta" and the turn loop.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "core/comfortHooks.h"
#include "core/files.h"
#include "core/gameState.h"
#include "core/quit.h"
#include "display/display.h"
#include "field/field.h"
#include "input/input.h"
#include "sequences/sequences.h"
#include "sound/sound.h"
#include "widgets/widgets.h"

EnemyRecord enemies[ENEMY_SLOTS];
int32_t battleGrid[GRID_ROWS][GRID_COLS];

namespace {
// Heroes not seated when this battle began: the place they keep is stale.
bool enteredFainted[4];
} // namespace

namespace {

// Where enemy slots and heroes stand when the battle starts: {col, row}.
constexpr int ENEMY_PLACES[ENEMY_SLOTS][2] = {{1, 0}, {1, 1}, {0, 0}, {0, 1}};
constexpr int HERO_PLACES[4][2] = {{2, 0}, {2, 1}, {3, 0}, {3, 1}};

int enemyHpSum(int count)
{
    int sum = 0;
    for (int k = 0; k < count; ++k)
        sum += enemies[k].hp;
    return sum;
}

int heroHpSum()
{
    int sum = 0;
    for (int h = 0; h < partyCount(); ++h)
        sum += gameState.heroes[h].hp;
    return sum;
}

// The terminal names the broken file; "error.txt" is left to the display's
// set-up, which a launcher reads it for.
void reportMissingEnemy(int enemyType)
{
    std::fprintf(stderr,
                 "ravmel: enemy.dta: record 0 or %d is missing (the file is absent or too "
                 "short); the battle cannot be set up\n",
                 enemyType);
}

} // namespace

bool readEnemyRecord(int n, EnemyRecord& out)
{
    if (n < 0) return false;
    EnemyRecord record;
    if (!readFileRange(dataFile("enemy.dta"), long(sizeof record) * n, &record, sizeof record))
        return false;
    out = record;
    return true;
}

bool setUpBattle(int enemyType, int count)
{
    // Both records are read before anything changes, so a short file leaves
    // no half-filled slot behind.
    EnemyRecord blank, foe;
    if (!readEnemyRecord(0, blank) || !readEnemyRecord(enemyType, foe)) return false;
    for (int k = 0; k < ENEMY_SLOTS; ++k)
        enemies[k] = k < count ? foe : blank;
    for (auto& row : battleGrid)
        for (auto& cell : row)
            cell = GRID_EMPTY;
    for (int k = 0; k < count; ++k) {
        enemies[k].battleCol = static_cast<int8_t>(ENEMY_PLACES[k][0]);
        enemies[k].battleRow = static_cast<int8_t>(ENEMY_PLACES[k][1]);
        enemyCell(k) = enemies[k].figure;
    }
    for (int h = 0; h < partyCount(); ++h) {
        HeroRecord& hero = gameState.heroes[h];
        enteredFainted[h] = hero.hp <= 0;
        if (hero.hp <= 0) continue; // keeps the place of an earlier battle
        hero.battleCol = static_cast<int8_t>(HERO_PLACES[h][0]);
        hero.battleRow = static_cast<int8_t>(HERO_PLACES[h][1]);
        heroCell(h) = heroFigure(h);
    }
    return true;
}

int battleReward(int enemyType, int count)
{
    return count * (enemyType + 1) * (enemyType + 1);
}

bool battleUnderWay = false;

namespace {

// Runs the battle proper; runBattle marks the time it is under way.
BattleEnd fight(int8_t enemyType, int foes);

} // namespace

BattleEnd runBattle(int8_t enemyType, int8_t count)
{
    if (count <= 0) return BattleEnd::NO_ENEMIES;
    // Event scripts are data: more than four enemies cannot be seated.
    int foes = count > ENEMY_SLOTS ? ENEMY_SLOTS : count;
    // The slots are filled before the music starts: a missing or short
    // "enemy.dta" changes nothing on the screen or in the game.
    if (!setUpBattle(enemyType, foes)) {
        reportMissingEnemy(enemyType);
        return BattleEnd::NOT_SET_UP;
    }
    battleUnderWay = true;
    BattleEnd end = fight(enemyType, foes);
    battleUnderWay = false;
    return end;
}

namespace {

BattleEnd fight(int8_t enemyType, int foes)
{
    if (comfortHooks.battleBegins) comfortHooks.battleBegins();
    playMusic("f.mid");
    char id[8];
    std::snprintf(id, sizeof id, "%03d", 142 + enemyType);
    showMessage(id);
    drawBattleView();

    while (!gameQuitting()) {
        runPartyTurn();
        if (gameQuitting()) return BattleEnd::GAME_ENDED;
        if (enemyHpSum(foes) < 1) break;
        runEnemyTurn(enemyType);
        if (gameQuitting()) return BattleEnd::GAME_ENDED;
        if (heroHpSum() < 1) {
            runGameOver();
            return BattleEnd::GAME_ENDED; // nothing of the battle goes on
        }
    }
    if (gameQuitting()) return BattleEnd::GAME_ENDED;
    int16_t moneyBefore = gameState.money;
    gameState.money = cappedAdd(gameState.money, battleReward(enemyType, foes));
    if (comfortHooks.battleWon) comfortHooks.battleWon(gameState.money - moneyBefore);
    drawFieldView();
    playMusic("t.mid");
    return BattleEnd::WON;
}

} // namespace

// ------------------------------------------------------------- shared helpers

namespace {

std::string deedName;

int16_t hitPoints(int who)
{
    return who < 4 ? gameState.heroes[who].hp : enemies[who - 4].hp;
}

} // namespace

DeedWatch::DeedWatch(int who) : actor(who), watching(comfortHooks.battleDeed != nullptr)
{
    deedName.clear();
    for (int i = 0; i < 8 && watching; ++i)
        before[i] = hitPoints(i);
}

void DeedWatch::tell()
{
    if (!watching || gameQuitting()) return;
    watching = false;
    std::vector<DeedChange> changes;
    for (int i = 0; i < 8; ++i) {
        // A hero beyond the party has nothing to lose; an empty slot neither.
        if (i < 4 && i >= partyCount()) continue;
        int change = hitPoints(i) - before[i];
        if (change != 0) changes.push_back({i, change});
    }
    comfortHooks.battleDeed(actor, deedName, changes);
}

void nameDeed(const char* field, int width)
{
    deedName.assign(field, strnlen(field, width));
}

int heroFigure(int hero)
{
    const HeroRecord& h = gameState.heroes[hero];
    return h.battleFigure + (h.weapon.kind - 1) * 3;
}

namespace {
int32_t& cellAt(int row, int col)
{
    // A place outside the grid can only come from a damaged save; it lands
    // on a scratch cell so that nothing outside the grid is written.
    static int32_t scratch;
    if (row < 0 || row >= GRID_ROWS || col < 0 || col >= GRID_COLS) {
        scratch = GRID_EMPTY;
        return scratch;
    }
    return battleGrid[row][col];
}
} // namespace

int32_t& heroCell(int hero)
{
    const HeroRecord& h = gameState.heroes[hero];
    return cellAt(h.battleRow, h.battleCol);
}

int32_t& enemyCell(int slot)
{
    return cellAt(enemies[slot].battleRow, enemies[slot].battleCol);
}

void defeatEnemy(int slot)
{
    enemies[slot].hp = 0;
    enemyCell(slot) = GRID_EMPTY;
    enemies[slot].figure = GRID_EMPTY;
}

void stepPause()
{
    drawBattleView();
    delay(STEP_DELAY_MS);
}

void spellFlash()
{
    if (!display || gameQuitting()) return;
    display->fadeToWhite();
    display->fadeFromWhite();
}

void placeRevivedHero(int hero)
{
    HeroRecord& h = gameState.heroes[hero];
    int col = h.battleCol, row = h.battleRow;
    // A hero that fainted in this battle goes back to its cell when it is
    // free; one that came in fainted has only an old battle's place.
    bool ownFree = !enteredFainted[hero] && row >= 0 && row < GRID_ROWS && col >= 0 &&
                   col < GRID_COLS && battleGrid[row][col] == GRID_EMPTY;
    if (!ownFree) {
        // The party's columns first, then anywhere: with at most seven others
        // on eight cells there is always room.
        static const int ORDER[8][2] = {{2, 0}, {2, 1}, {3, 0}, {3, 1},
                                        {1, 0}, {1, 1}, {0, 0}, {0, 1}};
        for (const auto& place : ORDER) {
            if (battleGrid[place[1]][place[0]] == GRID_EMPTY) {
                col = place[0];
                row = place[1];
                ownFree = true;
                break;
            }
        }
    }
    if (!ownFree) return;
    h.battleCol = static_cast<int8_t>(col);
    h.battleRow = static_cast<int8_t>(row);
    heroCell(hero) = heroFigure(hero);
    enteredFainted[hero] = false; // seated now: this place is of this battle
}
