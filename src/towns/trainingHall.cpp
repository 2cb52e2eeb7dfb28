// trainingHall.cpp -- turning every ten points of experience into one point of an attribute.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "core/gameState.h"
#include "core/text.h"
#include "input/input.h"
#include "towns/townMenu.h"
#include "towns/towns.h"

namespace {

// Fields are found by offset: the record is packed, so they may lie on odd bytes.
struct Attribute {
    const char* menuText;
    size_t offset;
    int ceiling;
};

const Attribute ATTRIBUTES[TRAINING_ATTRIBUTES] = {
    {"체  력", offsetof(HeroRecord, hpMax), 300},  {"도  력", offsetof(HeroRecord, mpMax), 300},
    {"활동력", offsetof(HeroRecord, apMax), 300},  {"  힘  ", offsetof(HeroRecord, strength), 200},
    {"공격력", offsetof(HeroRecord, attack), 150}, {"방어력", offsetof(HeroRecord, defence), 150},
};

constexpr int EXPERIENCE_PER_POINT = 10;
constexpr int NAME_BYTES = 10;

} // namespace

int trainingCeiling(int attribute)
{
    if (attribute < 0 || attribute >= TRAINING_ATTRIBUTES) return 0;
    return ATTRIBUTES[attribute].ceiling;
}

bool trainHero(HeroRecord& hero, int attribute)
{
    if (hero.experience < EXPERIENCE_PER_POINT) return false;
    if (attribute < 0 || attribute >= TRAINING_ATTRIBUTES) return false;
    int points = hero.experience / EXPERIENCE_PER_POINT;
    hero.experience = static_cast<int16_t>(hero.experience - points * EXPERIENCE_PER_POINT);
    const Attribute& a = ATTRIBUTES[attribute];
    auto* field = reinterpret_cast<unsigned char*>(&hero) + a.offset;
    int16_t value;
    std::memcpy(&value, field, sizeof value);
    // Points past the ceiling are lost, but training never takes away what
    // a hero already had above it.
    int16_t raised = static_cast<int16_t>(
        std::max<int>(value, std::min(value + points, trainingCeiling(attribute))));
    std::memcpy(field, &raised, sizeof raised);
    return true;
}

void runTrainingHall()
{
    int heroes = partyCount();
    if (heroes == 0) return;
    for (int i = 0; i < heroes; ++i)
        putNameRow(i, gameState.heroes[i].name, NAME_BYTES);
    showMessage("133");
    int who = selectStandardMenu(heroes);
    if (who < 0) return;
    HeroRecord& hero = gameState.heroes[who];
    if (hero.experience < EXPERIENCE_PER_POINT) {
        showMessageThenWait("136");
        return;
    }

    showMessage("134");
    for (int i = 0; i < TRAINING_ATTRIBUTES; ++i)
        setMenuRow(i, T(ATTRIBUTES[i].menuText));
    int attribute = selectStandardMenu(TRAINING_ATTRIBUTES);
    if (attribute < 0) return;
    trainHero(hero, attribute);
    delay(800);
    showMessageThenWait("135");
}
