// fieldSpells.cpp -- casting defence spells outside battle and learning from the stocks.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/gameState.h"
#include "core/text.h"
#include "party/dialogue.h"
#include "party/party.h"
#include "world/world.h"

namespace {

// Casts defence spells in the field and moves records from the party's stocks into a hero's list.
// castFieldSpell picks a hero and a spell, castOutsideBattle applies the effect, and the cost is
// taken only if that returns true and leaving() is false. learnFromBag picks stock, list and
// limits by job and hands them as a Lesson to learn, which does the same work for each record
// type. Both commands write straight into gameState.
constexpr TravelDestination destinations[] = {
    {"감자골", 5, 31, 22},  {"똑똑해마을", 6, 18, 15}, {"많이알아마을", 6, 49, 11},
    {"장사곶", 7, 38, 35},  {"한양", 4, 43, 12},       {"바깥성", 9, 5, 9},
    {"쩌업마을", 1, 5, 30}, {"펄퍼덕마을", 2, 22, 23}, {"냠냠마을", 3, 33, 11},
    {"무당골", 7, 19, 49},
};

std::string nameAndNumber(const char* name, size_t width, int number)
{
    char row[MENU_ROW_BYTES];
    std::snprintf(row, sizeof row, "%s:%d", fieldText(name, width).c_str(), number);
    return row;
}

void heal(HeroRecord& hero, int amount)
{
    // The sum is made in int, so a large amount cannot overflow 16 bits before the cap: 90 + 30
    // with a maximum of 100 gives 100.
    hero.hp = static_cast<int16_t>(std::min(hero.hp + amount, int(hero.hpMax)));
}

} // namespace

std::span<const TravelDestination> travelDestinations()
{
    return destinations;
}

namespace {

// False when the player left the destination list: travel then costs nothing.
bool travel()
{
    sayNote("097");
    int count = int(std::size(destinations));
    for (int i = 0; i < count; ++i)
        setMenuRow(i, T(destinations[i].name));
    int row = chooseStandardRow(count);
    if (row < 0 || row >= count) return false;
    // The position is the corner of the view, and the hero stands 8 cells further on each axis:
    // 31, 22 puts him on cell 39, 30. All three fields are set before the map is reloaded.
    gameState.mapNumber = static_cast<int8_t>(destinations[row].map);
    gameState.posX = static_cast<int8_t>(destinations[row].x);
    gameState.posY = static_cast<int8_t>(destinations[row].y);
    reloadMap();
    return true;
}

// The target of a one-hero spell; the list cannot be left with Esc.
HeroRecord* spellTarget()
{
    sayNote("176");
    int h = chooseHeroUntilChosen();
    // A negative answer becomes null, which castOutsideBattle turns into false, so no mp is taken.
    return h < 0 ? nullptr : &gameState.heroes[h];
}

// Carries out the spell; false when it ended before its cost was due.
bool castOutsideBattle(const DefenceSpellRecord& spell)
{
    HeroRecord* target = nullptr;
    switch (spell.kind) {
    case 1:
        if (!(target = spellTarget())) return false;
        // A hero at 0 hp is not healed, since only case 5 raises the fainted, but the spell still
        // counts as cast and is paid for.
        if (target->hp > 0) heal(*target, spell.power);
        flashScreen();
        return true;
    case 2:
        for (int i = 0; i < partyCount(); ++i)
            if (gameState.heroes[i].hp > 0) heal(gameState.heroes[i], spell.power);
        flashScreen();
        return true;
    case 3: return travel();
    case 4:
        if (!(target = spellTarget())) return false;
        // Only poison is lifted; on a hero in another state the spell changes nothing and still
        // costs its mp.
        if (target->status == STATUS_POISONED) target->status = STATUS_NORMAL;
        flashScreen();
        return true;
    case 5:
        if (!(target = spellTarget())) return false;
        if (target->status == STATUS_FAINTED) {
            target->status = STATUS_NORMAL;
            // A fainted hero gets up with half his maximum, rounded down: 101 gives 50. Others
            // gain that half on top of their hp, up to the maximum.
            target->hp = static_cast<int16_t>(target->hpMax / 2);
        } else {
            heal(*target, target->hpMax / 2);
        }
        flashScreen();
        return true;
    default: return true; // no such spell outside battle: it fizzles, at its price
    }
}

} // namespace

void castFieldSpell()
{
    sayNote("096");
    int h = chooseHero();
    if (h < 0) return;
    HeroRecord& caster = gameState.heroes[h];
    // Empty slots are listed too, so the row number is also the slot number; kind 0 marks an empty
    // slot and is turned away after the choice.
    for (int i = 0; i < 10; ++i) {
        const DefenceSpellRecord& spell = caster.defenceSpells[i];
        setMenuRow(i, nameAndNumber(spell.name, sizeof spell.name, spell.mpCost));
    }
    int row = chooseStandardRow(10);
    if (row < 0 || row >= 10) return;
    DefenceSpellRecord spell = caster.defenceSpells[row];
    if (spell.kind == 0) return;
    // A cost equal to the remaining mp is allowed. The effects do not touch mp, so this test still
    // holds when the cost is subtracted.
    if (spell.mpCost > caster.mp) return sayNote("094");
    // The effect comes before the payment, because a spell can still be called off in its own
    // menu.
    if (!castOutsideBattle(spell) || leaving()) return;
    caster.mp = static_cast<int16_t>(caster.mp - spell.mpCost);
    caster.experience = cappedAdd(caster.experience, 2);
    redrawField();
}

namespace {

// What one job learns: the stock, the hero's list, what is paid and the
// messages that differ.
template <class Record, int ListSize> struct Lesson {
    // References, so learn changes the party's stock and the hero's list themselves.
    Record (&stock)[STOCK_ENTRIES];
    Record (&list)[ListSize];
    HeroRecord& hero;
    bool paysMp;        // spells cost 도력, special moves 활동력
    bool costInRows;    // rows read "name:cost" (all but the 사냥꾼)
    MessageId tooDear;  // "078" spells, "080" special moves
    MessageId listFull; // "079", "079a", "081"
    // Both ends are included. The two jobs that learn from skillBag split it by kind, 1 to 14 and
    // 15 to 127.
    int minKind, maxKind;
};

// Nothing is written until every test and menu is passed, so each early return leaves hero and
// stock as they were. Cost is tested before kind: a record that is both too dear and wrong for the
// job gets the cost message.
template <class Record, int ListSize> void learn(const Lesson<Record, ListSize>& lesson)
{
    for (int i = 0; i < STOCK_ENTRIES; ++i) {
        const Record& r = lesson.stock[i];
        setMenuRow(i, lesson.costInRows ? nameAndNumber(r.name, sizeof r.name, r.learnCost)
                                        : fieldText(r.name, sizeof r.name));
    }
    int chosen = chooseStandardRow(STOCK_ENTRIES);
    if (chosen < 0 || chosen >= STOCK_ENTRIES) return;
    Record record = lesson.stock[chosen];
    if (record.kind == 0) return;
    int paying = lesson.paysMp ? lesson.hero.mp : lesson.hero.ap;
    if (record.learnCost > paying) return sayNote(lesson.tooDear);
    if (record.kind < lesson.minKind || record.kind > lesson.maxKind) return sayNote("077");

    int place = -1;
    // Stops at the first free slot, the first with kind 0; place stays -1 when the list is full.
    for (int i = 0; i < ListSize && place < 0; ++i)
        if (lesson.list[i].kind == 0) place = i;
    bool full = place < 0;
    if (full) {
        sayNote(lesson.listFull);
        for (int i = 0; i < ListSize; ++i)
            setMenuRow(i, fieldText(lesson.list[i].name, sizeof lesson.list[i].name));
        // With a full list the player picks the entry to give up. It is overwritten and does not
        // go back to the stock; leaving the menu keeps it and costs nothing.
        place = chooseStandardRow(ListSize);
        if (place < 0 || place >= ListSize) return;
    }
    lesson.list[place] = record;
    int16_t left = static_cast<int16_t>(paying - record.learnCost);
    (lesson.paysMp ? lesson.hero.mp : lesson.hero.ap) = left;
    // Comes last, while chosen still points at the learned record in the stock.
    removeEntry(lesson.stock, STOCK_ENTRIES, chosen);
    if (full) sayNote("179");
}

} // namespace

void learnFromBag()
{
    sayNote("076");
    int h = chooseHero();
    if (h < 0) return;
    HeroRecord& hero = gameState.heroes[h];
    GameState& g = gameState;
    switch (hero.job) {
    case 1: return sayNote("077");
    case 2:
        return learn(Lesson<DefenceSpellRecord, 10>{g.defenceSpellBag, hero.defenceSpells, hero,
                                                    true, true, "078", "079", -128, 127});
    case 3:
        return learn(Lesson<SkillRecord, 5>{g.skillBag, hero.skills, hero, false, true, "080",
                                            "081", 1, 14});
    case 4:
        return learn(Lesson<AttackSpellRecord, 10>{g.attackSpellBag, hero.attackSpells, hero, true,
                                                   true, "078", "079a", -128, 127});
    case 5:
        return learn(Lesson<SkillRecord, 5>{g.skillBag, hero.skills, hero, false, false, "080",
                                            "081", 15, 127});
    default: return sayNote("179");
    }
}
