// towns.h -- inns, shops and the training hall.
#pragma once

void runInn();
void runEquipmentShop();
void buyEquipment();
void sellEquipment();
void runItemShop();
void runMagicShop();
void runTrainingHall();
