// gameState.cpp -- the global game record.
#include "shell/gameState.h"

GameState gameState;

int16_t cappedAdd(int16_t value, int gain)
{
    int sum = value + gain;
    return static_cast<int16_t>(sum > MONEY_MAX ? MONEY_MAX : sum);
}
