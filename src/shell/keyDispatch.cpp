// keyDispatch.cpp -- which field command a key runs.
#include "party/party.h"
#include "shell/shell.h"
#include "world/world.h"

namespace {

struct Binding {
    int key;
    void (*command)();
};

// F1..F8 and their letters, in the order of the field command menu.
constexpr Binding COMMAND_KEYS[] = {
    {57, fieldCommandMenu}, {59, talkToFront},  {30, talkToFront},  {60, searchFront},
    {17, searchFront},      {61, useItem},      {22, useItem},      {62, castFieldSpell},
    {50, castFieldSpell},   {63, learnFromBag}, {31, learnFromBag}, {64, changeEquipment},
    {19, changeEquipment},  {65, changeJob},    {46, changeJob},    {66, openPartyMenu},
    {18, openPartyMenu},
};

constexpr int WALKING_KEYS[] = {199, 200, 201, 203, 205, 207, 208, 209};

} // namespace

void dispatchFieldKey(int key)
{
    for (int walk : WALKING_KEYS) {
        if (key == walk) {
            moveHero(key);
            return;
        }
    }
    for (const Binding& binding : COMMAND_KEYS) {
        if (key == binding.key) {
            binding.command();
            return;
        }
    }
}
