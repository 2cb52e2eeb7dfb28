// battle.h -- encounters and the battle loop.
#pragma once

#include <cstdint>

void rollEncounter();
// enemyType 1..22, count 0..4. Returns after a victory (or at once for
// count 0); a defeat plays the game-over sequence, which ends the game.
void runBattle(int8_t enemyType, int8_t count);
