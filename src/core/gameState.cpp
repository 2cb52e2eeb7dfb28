// gameState.cpp -- the global game record.
#include "core/gameState.h"

// Static storage starts zeroed, so partyCount gives 0 until a header is filled in.
GameState gameState;

int partyCount()
{
    int n = gameState.partySize;
    return n < 0 ? 0 : n > 4 ? 4 : n;
}

std::vector<int>* storyFlagsRead = nullptr;

bool storyFlag(StoryFlag flag)
{
    // A flag read twice is appended twice.
    if (storyFlagsRead) storyFlagsRead->push_back(flag);
    return gameState.eventFlags[flag] != 0;
}

void setStoryFlag(StoryFlag flag)
{
    gameState.eventFlags[flag] = 1;
}

bool isPlace(int map, int x, int y)
{
    return map >= 0 && map < MAP_COUNT && x >= 0 && x <= VIEW_ORIGIN_MAX && y >= 0 &&
           y <= VIEW_ORIGIN_MAX;
}

int16_t cappedAdd(int16_t value, int gain)
{
    // Summed as int, so int16 cannot wrap before the cap: 29990 + 100 makes 30090, returned as
    // 30000.
    int sum = value + gain;
    return static_cast<int16_t>(sum > MONEY_MAX ? MONEY_MAX : sum);
}
