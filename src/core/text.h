// text.h -- cp949 texts written in the source as UTF-8.
//
// Source files are UTF-8; the game's texts are cp949 bytes. T() converts a
// literal once and keeps the result for the life of the program.
#pragma once

#include <string>

// The cp949 form of a UTF-8 text (cached; the pointer stays valid).
const char* T(const char* utf8);
// Conversions for texts read from data files or shown to the system.
std::string toCp949(const std::string& utf8);
std::string toUtf8(const std::string& cp949);
