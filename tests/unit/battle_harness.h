// battle_harness.h -- a small battle world for tests: an enemy table written to a
// scratch directory, a party set into the game state, and the fake machine fed
// with the keys a test presses.
#pragma once

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "core/gameState.h"
#include "fakeHost.h"
#include "scratchDir.h"

namespace battletest {

// The generator's published sequence from its start-up state.
inline int sequenceAt(int i)
{
    uint32_t s = 1;
    int v = 0;
    for (int k = 0; k <= i; ++k) {
        s = s * 214013u + 2531011u;
        v = static_cast<int>((s >> 16) & 0x7FFF);
    }
    return v;
}

// Puts the generator at draw `n` of its sequence.
inline void startAtDraw(int n)
{
    resetRandom();
    for (int i = 0; i < n; ++i)
        nextRandom();
}

// How far the sequence has gone, found from the next value (the values are
// distinct over the range the tests use). Takes that draw.
inline int drawsTaken()
{
    int next = nextRandom();
    for (int i = 0; i < 400; ++i)
        if (sequenceAt(i) == next) return i;
    return -1;
}

inline int keyCode(const std::string& name)
{
    struct Name {
        const char* name;
        int code;
    };
    static const Name names[] = {{"Esc", 1},    {"Enter", 28}, {"F10", 68},   {"Up", 200},
                                 {"Down", 208}, {"Left", 203}, {"Right", 205}};
    for (const auto& n : names)
        if (name == n.name) return n.code;
    ADD_FAILURE() << "no key " << name;
    return 0;
}

inline EnemyRecord enemyOf(int type)
{
    EnemyRecord e{};
    e.hp = 20;
    e.attack = 12;
    e.defence = 2;
    e.reach = 1;
    e.figure = static_cast<int16_t>(64 + 3 * (type - 1));
    return e;
}

inline HeroRecord heroOf(int h)
{
    HeroRecord r{};
    std::snprintf(r.name, sizeof r.name, "H%d", h);
    r.hp = r.hpMax = 100;
    r.mp = r.mpMax = 20;
    r.ap = r.apMax = 10;
    r.attack = 10;
    r.defence = 3;
    r.battleFigure = static_cast<int8_t>(1 + 16 * h);
    r.weapon.kind = 1;
    r.weapon.reach = 0;
    r.weapon.power = 5;
    return r;
}

inline HeroRecord& hero(int h)
{
    return gameState.heroes[h];
}

class BattleWorld : public FakeHostTest {
  protected:
    std::unique_ptr<ScratchDir> dir;
    std::vector<EnemyRecord> table; // records 0..22 of "enemy.dta"

    void SetUp() override
    {
        FakeHostTest::SetUp();
        dir = std::make_unique<ScratchDir>();
        table.assign(ENEMY_TYPES + 1, EnemyRecord{});
        table[0].figure = GRID_EMPTY;
        for (int t = 1; t <= ENEMY_TYPES; ++t)
            table[t] = enemyOf(t);
        std::memset(&gameState, 0, sizeof gameState);
        setParty(1);
        // A poll that finds no key left ends the run as a window close
        // does: a test that runs out of keys unwinds instead of hanging.
        FakeHost::onPoll = [](int) {
            if (FakeHost::script.empty()) FakeHost::quit = true;
        };
    }

    void TearDown() override
    {
        dir.reset();
        FakeHostTest::TearDown();
    }

    void setParty(int n)
    {
        gameState.partySize = static_cast<int8_t>(n);
        for (int h = 0; h < 4; ++h)
            gameState.heroes[h] = heroOf(h);
    }

    void writeEnemyFile(size_t bytes = SIZE_MAX)
    {
        const auto* p = reinterpret_cast<const uint8_t*>(table.data());
        size_t whole = table.size() * sizeof(EnemyRecord);
        dir->write("enemy.dta", std::vector<uint8_t>(p, p + (bytes < whole ? bytes : whole)));
    }

    // Each key is pressed for one poll and let go for the next.
    void press(const std::vector<std::string>& keys)
    {
        for (const auto& k : keys) {
            FakeHost::script.push_back({keyCode(k)});
            FakeHost::script.push_back({});
        }
    }
};

} // namespace battletest
