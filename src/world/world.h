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
// The line said on entering `map` through its entrance ("100" ...), or null
// for a map entered otherwise.
const char* entranceNoteOf(int map);
void useItem();
void castFieldSpell();
void learnFromBag();
