// keyDispatch.cpp -- which field command a key runs.
#include "input/input.h"
#include "party/party.h"
#include "shell/shell.h"
#include "world/world.h"

namespace {

struct Binding {
    KeyCode key;
    void (*command)();
};

// Space, then F1..F8 and their letters, in the order of the field command menu.
constexpr Binding COMMAND_KEYS[] = {
    {KEY_SPACE, fieldCommandMenu},
    {KEY_F1, talkToFront},
    {KEY_A, talkToFront},
    {KEY_F2, searchFront},
    {KEY_W, searchFront},
    {KEY_F3, useItem},
    {KEY_U, useItem},
    {KEY_F4, castFieldSpell},
    {KEY_M, castFieldSpell},
    {KEY_F5, learnFromBag},
    {KEY_S, learnFromBag},
    {KEY_F6, changeEquipment},
    {KEY_R, changeEquipment},
    {KEY_F7, changeJob},
    {KEY_C, changeJob},
    {KEY_F8, openPartyMenu},
    {KEY_E, openPartyMenu},
};

// These stay out of the table above because moveHero must be told which key was pressed, while the
// commands there take no argument.
constexpr KeyCode WALKING_KEYS[] = {KEY_HOME,  KEY_UP,  KEY_PGUP, KEY_LEFT,
                                    KEY_RIGHT, KEY_END, KEY_DOWN, KEY_PGDN};

} // namespace

// Runs at most one action for a key: a walking key moves the hero, otherwise the first matching
// row of the table runs its command. A key found in neither list does nothing.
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
