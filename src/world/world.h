// world.h -- walking and the field commands, over the map and the field view.
#pragma once

#include "field/field.h"

// Movement
void moveHero(int key);
void wanderNpcs();

// Field commands
void fieldCommandMenu();
void talkToFront();
void searchFront();
void useItem();
void castFieldSpell();
void learnFromBag();
