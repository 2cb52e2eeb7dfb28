// text.h -- cp949 texts written in the source as UTF-8.
//
// Source files are UTF-8; the game's texts are cp949 bytes. The build writes
// the cp949 form of every character the sources' string literals use into a
// table (tools/make_texts.py), so the engine's own texts convert without the
// system's converters; T() converts a literal once and keeps the result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The cp949 form of a UTF-8 text (cached; the pointer stays valid).
const char* T(const char* utf8);
// Conversions for texts read from data files or shown to the system. Texts
// made of the engine's own characters (and ASCII) need no system converter;
// others go through the C library's iconv, a character it cannot convert
// becoming '?'.
std::string toCp949(const std::string& utf8);
std::string toUtf8(const std::string& cp949);

// A name or value from a file, fit to quote on the terminal: in single
// quotes, at most its first `most` characters (then "..."), never cutting a
// UTF-8 character; control characters (C0, DEL, C1) and bytes that are no
// UTF-8 shown escaped ("\x1b"), so a line of escape codes never reaches
// the terminal raw.
std::string quotedForTerminal(const std::string& text, size_t most = 60);

// One character of the generated table: its code point and cp949 bytes.
struct BuiltinCharacter {
    uint32_t codePoint;
    uint8_t lead, trail;
};
extern const BuiltinCharacter BUILTIN_CHARACTERS[];
extern const size_t BUILTIN_CHARACTER_COUNT;

// Tests only: turns the system's converter off (as on a system without one)
// or on again.
void setSystemConverterForTests(bool on);
