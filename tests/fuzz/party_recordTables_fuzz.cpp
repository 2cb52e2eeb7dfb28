// Any record table: gains, a joining party and a whole fought battle read
// whole records or refuse them, and the battle ends or is ended.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "core/files.h"
#include "core/gameState.h"
#include "fuzzHost.h"
#include "fuzzScratch.h"
#include "input/input.h"
#include "party/party.h"

namespace {

// The keys a battle's menus and cursor take; the input picks their order.
constexpr int BATTLE_KEYS[] = {28, 28, 28, 1, 200, 208, 203, 205, 57, 0};

} // namespace

// Input: record number, enemy count and party size, a key count k, k key
// choices, then the bytes of every table.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::filesystem::path dir = fuzzDataFolder("ravmel-fuzz-tables");
    if (size < 3) return 0;
    int n = int(int8_t(data[0])), count = data[1] % 5, party = 1 + (data[1] >> 4) % 4;
    size_t keyCount = data[2] % 16;
    if (size < 3 + keyCount) return 0;
    std::vector<int> keys;
    for (size_t i = 0; i < keyCount; ++i)
        keys.push_back(BATTLE_KEYS[data[3 + i] % (sizeof BATTLE_KEYS / sizeof *BATTLE_KEYS)]);
    if (keys.empty()) keys = {28};
    std::string table(reinterpret_cast<const char*>(data) + 3 + keyCount, size - 3 - keyCount);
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
    for (int h = 0; h < party; ++h) {
        gameState.partySize = int8_t(h);
        tryJoinHero(n + h);
    }
    gameState.partySize = int8_t(party);
    // The battle is fought with the menus, the cursor and the enemies'
    // turns; one that neither side can win is ended as a closed window ends it.
    fuzzhost::start(keys, 600, 20000);
    resetRandom(uint32_t(size));
    runBattle(int8_t(n), int8_t(count));
    fuzzhost::stop();
    return 0;
}
