// party.h -- data tables and inventory, equipment and jobs, the party menu.
#pragma once

void addItem(int n);
void addWeapon(int n);
void addArmour(int n);
void addShield(int n);
void addHat(int n);
void addShoes(int n);
void addAttackSpell(int n);
void addDefenceSpell(int n);
void addSkill(int n);
void joinHero(int n);
void removeItem(int slot);

void changeEquipment();
void changeJob();
void openPartyMenu();
// The load-slot menu shared with the title screen; true when a game was loaded.
bool loadGameMenu();
