// world_fixture.h -- a small world for the story and party tests.
//
// The dialogue seam is taken over (lines, notes and menus are logged, menus
// answer from a queue), and a scratch data directory holds tables whose
// records are easy to recognise: item n carries value n, weapon and armour n
// carry power n, hero n is named "heroN".
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/files.h"
#include "core/gameState.h"
#include "core/text.h"
#include "party/dialogue.h"
#include "party/party.h"
#include "world/world.h"

namespace storytest {

// Copies the records byte for byte, with no header between or before them, so Record must be a
// plain type laid out as the game reads it. Record n starts at n * sizeof(Record).
template <class Record>
void writeTable(const std::filesystem::path& path, const std::vector<Record>& records)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(records.data()),
              std::streamsize(records.size() * sizeof(Record)));
}

// The kind must not be 0 if the item is to count as owned in holdings(), which also reads the
// number back from `value`.
inline InventorySlot itemRecord(int n, int kind = 19)
{
    InventorySlot r{};
    std::snprintf(r.name, sizeof r.name, "item%d", n);
    r.kind = static_cast<int8_t>(kind);
    r.value = static_cast<int16_t>(n);
    r.count = 1;
    return r;
}

// The number is kept in `power`, a signed byte, so n may not pass 127.
inline WeaponRecord weaponRecord(int n, int kind = 1, int weight = 1)
{
    WeaponRecord r{};
    std::snprintf(r.name, sizeof r.name, "wpn%d", n);
    r.kind = static_cast<int8_t>(kind);
    r.power = static_cast<int8_t>(n);
    r.weight = static_cast<int8_t>(weight);
    return r;
}

// Kind 1 makes the record count as owned; `power` tells which one it is.
inline ArmourRecord armourRecord(int n, int weight = 1)
{
    ArmourRecord r{};
    std::snprintf(r.name, sizeof r.name, "arm%d", n);
    r.kind = 1;
    r.power = static_cast<int8_t>(n);
    r.weight = static_cast<int8_t>(weight);
    return r;
}

// Starts at full health, with status and ap at 0 from the zeroing. Tests that need a wounded hero
// lower hp afterwards and keep hpMax as the cap.
inline HeroRecord heroRecord(const char* name, int hp = 50, int job = 1)
{
    HeroRecord h{};
    std::snprintf(h.name, sizeof h.name, "%s", name);
    h.hp = h.hpMax = static_cast<int16_t>(hp);
    h.job = static_cast<int8_t>(job);
    h.strength = 100;
    return h;
}

// The tests work on the globals gameState, fieldMap and dialogueTap, so each must begin from
// SetUp(). It may also be called again in the middle of a test to start another scenario, while
// TearDown() runs once at the end.
class StoryTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The process id and test name keep test processes running side by side out of one
        // another's directory.
        dir = std::filesystem::temp_directory_path() /
              ("ravmel_story_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::vector<InventorySlot> items;
        // Counting from 0 puts record n at index n, so a number seen in a bag names its table row
        // directly.
        for (int n = 0; n <= 40; ++n)
            items.push_back(itemRecord(n));
        writeTable(dir / "item.dta", items);
        std::vector<WeaponRecord> weapons;
        for (int n = 0; n <= 20; ++n)
            weapons.push_back(weaponRecord(n));
        writeTable(dir / "awepon.dta", weapons);
        std::vector<ArmourRecord> armour;
        for (int n = 0; n <= 25; ++n)
            armour.push_back(armourRecord(n));
        writeTable(dir / "dwepon.dta", armour);
        std::vector<HeroRecord> heroes;
        // 60 + n hit points set the table's heroes apart from the party's first hero, who has 50.
        for (int n = 0; n < 4; ++n)
            heroes.push_back(heroRecord(("hero" + std::to_string(n)).c_str(), 60 + n));
        writeTable(dir / "hero.dta", heroes);
        // Saved on the first call alone. On a repeated SetUp() the current directory is already
        // the scratch one, and saving it again would make TearDown() restore a deleted path.
        if (oldDataDir.empty()) {
            oldDataDir = dataDirectory();
            oldSaveDir = saveDirectory();
        }
        setDataDirectory(dir.string());
        setSaveDirectory(dir.string());

        // Zero is the empty state of slots, flags and map cells. This has to come before the party
        // and the inventory names are filled in.
        std::memset(&gameState, 0, sizeof gameState);
        std::memset(&fieldMap, 0, sizeof fieldMap);
        gameState.partySize = 1;
        gameState.heroes[0] = heroRecord("first");
        for (InventorySlot& slot : gameState.inventory)
            std::strcpy(slot.name, T("없음"));
        // Drops the log, answers and cell in front left by an earlier scenario, then switches the
        // tap on.
        dialogueTap = DialogueTap{};
        dialogueTap.active = true;
    }

    void TearDown() override
    {
        dialogueTap = DialogueTap{};
        // The directories are put back before the scratch one is deleted, so the globals never
        // name a missing place.
        setDataDirectory(oldDataDir);
        setSaveDirectory(oldSaveDir);
        std::filesystem::remove_all(dir);
    }

    // Answers for the menus to come, in order.
    void answer(std::initializer_list<int> rows)
    {
        dialogueTap.answers.insert(dialogueTap.answers.end(), rows);
    }

    const std::vector<std::string>& log() const { return dialogueTap.log; }

    std::vector<int> flagsSet() const
    {
        // Lists flag numbers in rising order, so expected lists must be written that way too.
        std::vector<int> set;
        for (int i = 0; i < EVENT_FLAG_COUNT; ++i)
            if (gameState.eventFlags[i]) set.push_back(i);
        return set;
    }

    void setFlags(const std::vector<int>& flags)
    {
        // Numbers are used as plain indexes and must lie in 0..EVENT_FLAG_COUNT - 1.
        for (int f : flags)
            gameState.eventFlags[f] = 1;
    }

    // What the party owns from the tables, as "item N", "weapon N", "armour N".
    std::vector<std::string> holdings() const
    {
        // A slot counts when its kind is not 0, whatever its name says. The order is items,
        // weapons, armour, each by slot, so tests that mix them sort the result first.
        std::vector<std::string> owned;
        for (const InventorySlot& s : gameState.inventory)
            if (s.kind) owned.push_back("item " + std::to_string(s.value));
        for (const WeaponRecord& w : gameState.weaponBag)
            if (w.kind) owned.push_back("weapon " + std::to_string(w.power));
        for (const ArmourRecord& a : gameState.armourBag)
            if (a.kind) owned.push_back("armour " + std::to_string(a.power));
        return owned;
    }

    std::filesystem::path dir;
    std::string oldDataDir, oldSaveDir;
};

} // namespace storytest
