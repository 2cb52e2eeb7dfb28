// fightRunner.cpp -- many battles of one party against one kind of enemy, fought by the battle's
// own code.
//
// The balance tool asks what a stage's fights cost the party the route
// brings there. Rather than keep a copy of the battle, it has the game fight
// them: the party of a state file meets the enemies as an encounter brings
// them (runBattle, count of one type), the chooser gives the heroes' orders
// where the menus would answer, and the game's random sequence rolls the
// dice. There is no screen, no sound and no key: a still host stands in for
// the machine, with a clock that leaps to every deadline.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "core/gameState.h"
#include "core/hostCalls.h"
#include "core/quit.h"
#include "input/input.h"
#include "shell/shell.h"

namespace {

// A battle still undecided after this many rounds is called off (heroes
// asleep out of every enemy's reach would wait for ever).
constexpr int ROUND_LIMIT = 200;

uint32_t stillClock = 0;
bool stopAsked = false;
int rounds = 0;

uint8_t* noSurface(PlatformSurface)
{
    return nullptr;
}
void noRows(int, int) {}
void noPresent() {}
void noRefreshes(int) {}
void noPalette(const uint8_t*) {}
void blackPalette(uint8_t rgb[768])
{
    std::memset(rgb, 0, 768);
}
int noFailure()
{
    return 0;
}
uint32_t stillTicks()
{
    return stillClock;
}
void leapTo(uint32_t deadline)
{
    // Unsigned difference: a deadline already passed leaves the clock alone.
    if (deadline - stillClock < 0x80000000u) stillClock = deadline;
}
void noKeys(uint8_t keys[256])
{
    std::memset(keys, 0, 256);
}
void noTaps() {}
bool stopped()
{
    return stopAsked;
}
void stop()
{
    stopAsked = true;
}
void noTrace(const std::string&) {}

const HostCalls STILL_HOST = {
    noSurface,  noRows, noPresent, noRefreshes, noPalette, blackPalette, noFailure,
    stillTicks, leapTo, noKeys,    noTaps,      stopped,   stop,         noTrace,
};

void roundBegins()
{
    if (++rounds > ROUND_LIMIT) stopAsked = true;
}

int partyHp()
{
    int sum = 0;
    for (int h = 0; h < partyCount(); ++h)
        sum += gameState.heroes[h].hp > 0 ? gameState.heroes[h].hp : 0;
    return sum;
}

const char* endName(BattleEnd end)
{
    if (end == BattleEnd::WON) return "won";
    return rounds > ROUND_LIMIT ? "undecided" : "lost";
}

// One battle from the party of `image`; its line of JSON, or "" when the
// battle could not be set up (the battle has told the terminal why).
std::string fightOnce(const std::vector<uint8_t>& image, const FightRequest& request, int run)
{
    std::memcpy(&gameState, image.data(), GAME_STATE_SIZE);
    rounds = 0;
    stopAsked = false;
    int before = partyHp();
    BattleEnd end =
        runBattle(static_cast<int8_t>(request.enemyType), static_cast<int8_t>(request.count));
    if (end == BattleEnd::NOT_SET_UP) return "";
    char line[128];
    std::snprintf(line, sizeof line,
                  "{\"run\": %d, \"end\": \"%s\", \"rounds\": %d, \"hpLost\": %d}\n", run,
                  endName(end), rounds > ROUND_LIMIT ? ROUND_LIMIT : rounds, before - partyHp());
    // A lost battle ends in the game over, which ends the game: the next
    // battle starts as a new run of the program would.
    clearQuitForTests();
    return line;
}

} // namespace

int runFights(const std::vector<uint8_t>& image, const FightRequest& request)
{
    const HostCalls machine = host;
    const BattleOrders orders = {roundBegins, request.full ? fullOrder : plainOrder};
    host = STILL_HOST;
    battleOrders = &orders;
    resetRandom(request.seed);
    bool setUp = true;
    for (int run = 1; run <= request.runs && setUp; ++run) {
        std::string line = fightOnce(image, request, run);
        setUp = !line.empty();
        std::fputs(line.c_str(), stdout);
    }
    battleOrders = nullptr;
    host = machine;
    return setUp && std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}
