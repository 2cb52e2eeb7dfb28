// random.cpp -- the game's one random sequence, the same in every run.
#include "input/input.h"

namespace {
uint32_t randomState = 1;
}

int nextRandom()
{
    randomState = randomState * 214013u + 2531011u;
    return static_cast<int>((randomState >> 16) & 0x7FFF);
}

int randomBelow(int n)
{
    // A count of zero or less has no value below it; 0 keeps callers in range.
    return n > 0 ? nextRandom() % n : 0;
}

void resetRandom(uint32_t state)
{
    randomState = state;
}
