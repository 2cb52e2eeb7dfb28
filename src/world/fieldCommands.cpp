// fieldCommands.cpp -- the Space menu offering the eight field commands.
#include "core/text.h"
#include "party/party.h"
#include "widgets/widgets.h"
#include "world/world.h"

namespace {

struct FieldCommand {
    const char* label;
    void (*run)();
};

// Row order is the order of the direct keys F1..F8.
const FieldCommand COMMANDS[] = {
    {"말하기", talkToFront},      {"조사하기", searchFront}, {"사용하다", useItem},
    {"법술사용", castFieldSpell}, {"배우다", learnFromBag},  {"장비", changeEquipment},
    {"전업", changeJob},          {"기타", openPartyMenu},
};
constexpr int COMMAND_COUNT = sizeof COMMANDS / sizeof COMMANDS[0];

} // namespace

void fieldCommandMenu()
{
    for (int row = 0; row < COMMAND_COUNT; ++row)
        setMenuRow(row, T(COMMANDS[row].label));
    int chosen = selectStandardMenu(COMMAND_COUNT);
    if (chosen >= 0) COMMANDS[chosen].run();
}
