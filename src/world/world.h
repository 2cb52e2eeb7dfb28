// world.h -- walking and the field commands, over the map and the field view.
#pragma once

#include <span>

#include "field/field.h"

// Every place is entered on the same cell, the view's origin.
constexpr int PLACE_ENTRY_X = 25;
constexpr int PLACE_ENTRY_Y = 50;
// The hero onto the entry cell of `map` (nothing loaded or drawn yet).
void putAtPlaceEntry(int map);
// Keeps the map and cell the hero stands on as the way back out of a place.
void rememberWayBack();
// The hero back onto the kept way out; false, nothing moved, when it leads
// off every map.
bool takeWayBack();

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
// The places the travel spell goes to, in its menu's order.
struct TravelDestination {
    const char* name; // UTF-8 here; shown as cp949
    int map, x, y;
};
std::span<const TravelDestination> travelDestinations();
void castFieldSpell();
void learnFromBag();
