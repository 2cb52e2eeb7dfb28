// Any record table: gains and battle set-up read whole records or refuse them.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "battle/battle.h"
#include "fuzzScratch.h"
#include "party/party.h"
#include "shell/files.h"
#include "shell/gameState.h"

// Writes one fuzzed body under eight table names, then runs the party's gain functions and the
// battle set-up with a record number taken from the same input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::filesystem::path dir = fuzzDataFolder("ravmel-fuzz-tables");
    if (size < 2) return 0;
    // The record number is signed, so byte 0xFF asks for record -1; the enemy count stays within
    // 0..4, as 7 % 5 gives 2.
    int n = int(int8_t(data[0])), count = data[1] % 5;
    std::string table(reinterpret_cast<const char*>(data) + 2, size - 2);
    for (const char* name : {"item.dta", "awepon.dta", "dwepon.dta", "amagic.dta", "dmagic.dta",
                             "pilsal.dta", "hero.dta", "enemy.dta"})
        std::ofstream(dir / name, std::ios::binary | std::ios::trunc) << table;
    gameState = GameState{};
    addItem(n);
    addWeapon(n);
    addArmour(n);
    addShield(n);
    addHat(n);
    addShoes(n);
    addAttackSpell(n);
    addDefenceSpell(n);
    addSkill(n);
    tryJoinHero(n);
    setUpBattle(n, count);
    return 0;
}
