// battle.h -- encounters and the battle loop.
#pragma once

#include <string>

#include <cstddef>
#include <cstdint>

void rollEncounter();
// The enemy types a step on `mapNumber` may meet, all equally likely (none:
// no encounters there); returns how many were written into `types`.
int encounterTypes(int mapNumber, int types[4]);

// How a call of runBattle ended.
enum class BattleEnd {
    WON,        // every enemy beaten
    NO_ENEMIES, // a count of 0: nothing to fight, nothing changed
    NOT_SET_UP, // "enemy.dta" lacks a record: no fight took place
    GAME_ENDED, // a defeat (game over) or a quit inside the battle
};
// enemyType 1..22, count 0..4. Only WON follows a fight that took place and
// was won; a story step or reward hangs on that alone. A battle that cannot
// be set up names the broken file on the terminal.
BattleEnd runBattle(int8_t enemyType, int8_t count);

// ------------------------------------------------------------ battle state

#pragma pack(push, 1)
// One record of "enemy.dta" and one battle slot.
struct EnemyRecord {
    int16_t hp; // not positive: defeated or empty slot
    int16_t attack;
    int16_t defence;
    int8_t reach;     // greatest column distance of its blow
    int8_t battleCol; // written at setup
    int8_t battleRow;
    int8_t status;  // STATUS_NORMAL or STATUS_ASLEEP
    int16_t figure; // resting sprite of battleSprites; GRID_EMPTY once defeated
};
#pragma pack(pop)
static_assert(sizeof(EnemyRecord) == 12);
static_assert(offsetof(EnemyRecord, reach) == 6 && offsetof(EnemyRecord, figure) == 10);

// A grid cell that shows nothing (the map's EMPTY_CELL is another thing).
constexpr int32_t GRID_EMPTY = 255;
constexpr int GRID_ROWS = 2;
constexpr int GRID_COLS = 4;
constexpr int ENEMY_SLOTS = 4;
constexpr int ENEMY_TYPES = 22;
constexpr unsigned STEP_DELAY_MS = 400;
constexpr int HURT_OFFSET = -1;

// Results of the party's commands.
constexpr int DONE = 0;
constexpr int AGAIN = 1;

extern EnemyRecord enemies[ENEMY_SLOTS];
// Sprite number shown in each cell, [row][col]; columns 0, 1 start as the
// enemies' side, 2, 3 as the party's.
extern int32_t battleGrid[GRID_ROWS][GRID_COLS];

// ------------------------------------------------------- battle operations

// Reads record n of "enemy.dta"; false (record untouched) when the file
// is missing or too short for it.
bool readEnemyRecord(int n, EnemyRecord& out);
// Fills the slots and the grid for a battle; false when "enemy.dta" lacks a
// record the battle needs (the fight is then skipped).
bool setUpBattle(int enemyType, int count);
// Money for a won battle: count x (enemyType + 1)^2.
int battleReward(int enemyType, int count);

// Screen
void drawBattleView();

// Party
void runPartyTurn();
int chooseTarget(int hero, int reach);
// Speech: what stands on a cell of the grid ("윗줄 2칸: 적, 체력 24"), cp949.
std::string battleCellText(int col, int row);
// The first slot whose living enemy stands on that cell (the one the
// cursor's Enter picks there); -1 for none.
int livingEnemyAt(int col, int row);
// True from a battle's set-up until it ends (the speech comfort's key tells
// the grid then, not the field).
extern bool battleUnderWay;
int attackCommand(int hero);
int moveCommand(int hero);
int attackSpellCommand(int hero);
int supportSpellCommand(int hero);
int specialMoveCommand(int hero);
int itemCommand();

// Enemies
void runEnemyTurn(int enemyType);
void enemyAct(int enemyType, int slot);
void enemyStrike(int slot, int hero);
void enemyHeavyStrike(int slot, int hero);
void enemyPoison(int slot, int hero);
void enemySleepSpell(int slot, int hero);

// Shared helpers of the battle files

// A 16-bit field after arithmetic: held at the ends of its range rather than
// wrapped, so a huge blow never leaves a foe with more hp than before.
inline int16_t saturate16(int v)
{
    return static_cast<int16_t>(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
}
int heroFigure(int hero);
int32_t& heroCell(int hero);
int32_t& enemyCell(int slot);
// hp to 0 and cell and figure emptied.
void defeatEnemy(int slot);
// One animation frame: the view, then STEP_DELAY_MS.
void stepPause();
// The white flash of spells.
void spellFlash();
// Lets a hero stand on the grid again after it was revived.
void placeRevivedHero(int hero);
// Copies a fixed-width name field into a NUL-terminated text.
void copyName(char* out, const char* field, int width);

// ------------------------------------------------------------ given orders

// What a hero's turn is told instead of the answers of the menus, the
// cursor and the move's arrow key: the fight runner's chooser, which fights
// many battles by these same rules without a player. Null in the game.
struct BattleOrder {
    int command = -1; // the command menu's row, 0 attack .. 5 item; -1 passes, as Esc does
    int row = -1;     // the row of the spell, special move or inventory menu
    int enemy = -1;   // the slot aimed at
    int hero = -1;    // the hero a support spell or an item is for
    int step = -1;    // the arrow key of a move
};
struct BattleOrders {
    void (*partyTurnBegins)();
    // again: the hero's order before this one, in this turn, came to nothing.
    BattleOrder (*orderFor)(int hero, bool again);
};
extern const BattleOrders* battleOrders;

// The answers of the order under way, each as its menu or cursor would
// give it: -1 where the menu would have been left with Esc.
int orderedCommand(int hero, bool again);
int orderedRow(int rows);
// The slot aimed at, if the cursor could stand on it (within `reach`
// columns of the hero) and an enemy is alive there.
int orderedEnemy(int hero, int reach);
int orderedHero();
// The move's arrow key, once; then no key, as a wait the player gives up.
int orderedStep();

// What a deed did to every hit point of the battle, for the comforts' battle
// lines: made before the deed, told after it (nothing while none listens).
struct DeedWatch {
    explicit DeedWatch(int actor); // a hero 0..3, an enemy slot as 4..7
    void tell();
    int actor;
    bool watching;
    int16_t before[8];
};
// The name of the deed under way (a spell, a move, an item), for the line.
void nameDeed(const char* field, int width);
