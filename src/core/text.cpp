// text.cpp -- cp949 <-> UTF-8: the engine's own characters by the built table, others by iconv.
#include "core/text.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>
#include <string>

namespace {

// Read only by convert(). While it is false, convert() acts as if iconv_open had failed, and texts
// that the built table covers still convert.
bool systemConverterOn = true;

// Converts with iconv; bytes that cannot be converted become '?' so a bad
// text never stops the game.
std::string convert(const char* to, const char* from, const std::string& in)
{
    iconv_t cd = systemConverterOn ? iconv_open(to, from) : reinterpret_cast<iconv_t>(-1);
    // Without a converter the input comes back byte for byte, so the caller gets a text still in
    // its old encoding, not an error.
    if (cd == reinterpret_cast<iconv_t>(-1)) return in;
    std::string out;
    out.reserve(in.size() * 2);
    char* src = const_cast<char*>(in.data());
    size_t left = in.size();
    char buffer[256];
    // Each round refills the same 256-byte buffer. iconv moves src and left past what it
    // converted, so E2BIG only means the buffer is full and the next round carries on from there.
    while (left > 0) {
        char* dst = buffer;
        size_t room = sizeof buffer;
        size_t r = iconv(cd, &src, &left, &dst, &room);
        out.append(buffer, dst - buffer);
        // iconv stops in front of the bytes it refuses without consuming them. Stepping over one
        // byte for each '?' is what lets the loop end.
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            out.push_back('?');
            ++src;
            --left;
        }
    }
    iconv_close(cd);
    return out;
}

const BuiltinCharacter* builtinByCodePoint(uint32_t codePoint)
{
    const BuiltinCharacter* end = BUILTIN_CHARACTERS + BUILTIN_CHARACTER_COUNT;
    // The binary search needs BUILTIN_CHARACTERS in ascending code point order. lower_bound gives
    // the first entry not below the code, hence the equality test after it.
    const BuiltinCharacter* at = std::lower_bound(
        BUILTIN_CHARACTERS, end, codePoint,
        [](const BuiltinCharacter& c, uint32_t code) { return c.codePoint < code; });
    return at != end && at->codePoint == codePoint ? at : nullptr;
}

const BuiltinCharacter* builtinByBytes(uint8_t lead, uint8_t trail)
{
    // The table's order is by code point, which does not help a search by bytes, so this one goes
    // through it entry by entry.
    for (size_t i = 0; i < BUILTIN_CHARACTER_COUNT; ++i)
        if (BUILTIN_CHARACTERS[i].lead == lead && BUILTIN_CHARACTERS[i].trail == trail)
            return &BUILTIN_CHARACTERS[i];
    return nullptr;
}

// One UTF-8 sequence at `at`: its code point and length; false for a
// broken sequence.
bool decodeUtf8(const std::string& s, size_t at, uint32_t& code, size_t& length)
{
    unsigned char b = static_cast<unsigned char>(s[at]);
    length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
    if (length == 0 || at + length > s.size()) return false;
    // The mask keeps the lead byte's payload, and each following byte adds six bits: EA B0 80
    // gives 0x0A, then 0x2B0, then 0xAC00.
    code = b & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(s[at + i]);
        if ((c & 0xC0) != 0x80) return false;
        code = code << 6 | (c & 0x3F);
    }
    return true;
}

// Takes 0x80..0xFFFF only: builtinToUtf8 copies ASCII itself, and there is no four-byte form here.
void encodeUtf8(uint32_t code, std::string& out)
{
    if (code < 0x800) {
        out += char(0xC0 | code >> 6);
    } else {
        out += char(0xE0 | code >> 12);
        out += char(0x80 | (code >> 6 & 0x3F));
    }
    out += char(0x80 | (code & 0x3F));
}

// The text by the built table alone; false when it holds a character the
// table lacks (the caller then asks the system's converter).
bool builtinToCp949(const std::string& utf8, std::string& out)
{
    for (size_t at = 0; at < utf8.size();) {
        unsigned char b = static_cast<unsigned char>(utf8[at]);
        if (b < 0x80) {
            out += char(b);
            ++at;
            continue;
        }
        uint32_t code;
        size_t length;
        if (!decodeUtf8(utf8, at, code, length)) return false;
        const BuiltinCharacter* c = builtinByCodePoint(code);
        if (!c) return false;
        out += char(c->lead);
        out += char(c->trail);
        at += length;
    }
    return true;
}

bool builtinToUtf8(const std::string& cp949, std::string& out)
{
    for (size_t at = 0; at < cp949.size();) {
        unsigned char b = static_cast<unsigned char>(cp949[at]);
        if (b < 0x80) {
            out += char(b);
            ++at;
            continue;
        }
        // A lead byte with no trail at the end of the text cannot be looked up, so the whole text
        // is left to convert().
        if (at + 1 >= cp949.size()) return false;
        const BuiltinCharacter* c = builtinByBytes(b, static_cast<uint8_t>(cp949[at + 1]));
        if (!c) return false;
        encodeUtf8(c->codePoint, out);
        at += 2;
    }
    return true;
}

} // namespace

std::string toCp949(const std::string& utf8)
{
    std::string out;
    // When the table fails midway, the part already in `out` is dropped and convert() starts again
    // from the whole input.
    return builtinToCp949(utf8, out) ? out : convert("CP949", "UTF-8", utf8);
}

std::string toUtf8(const std::string& cp949)
{
    std::string out;
    return builtinToUtf8(cp949, out) ? out : convert("UTF-8", "CP949", cp949);
}

void setSystemConverterForTests(bool on)
{
    systemConverterOn = on;
}

const char* T(const char* utf8)
{
    // The first map answers by address alone, so `utf8` must be a literal or other text that never
    // changes: a reused buffer would get its first text back. The second shares one conversion
    // among equal texts at different addresses. Nothing is erased and map nodes do not move, which
    // keeps the returned pointers valid.
    static std::map<const char*, std::string> byPointer;
    static std::map<std::string, std::string> byText;
    auto hit = byPointer.find(utf8);
    if (hit != byPointer.end()) return hit->second.c_str();
    auto& text = byText[utf8];
    if (text.empty()) text = toCp949(utf8);
    return byPointer.emplace(utf8, text).first->second.c_str();
}

namespace {

// The length of the UTF-8 character at `at` (1..4), or 0 when the bytes there are none.
size_t utf8Length(const std::string& text, size_t at)
{
    // Past the end this reads as 0, which is no continuation byte, so a character cut off by the
    // end of the text gets length 0.
    auto byte = [&](size_t i) { return i < text.size() ? uint8_t(text[i]) : uint8_t(0); };
    uint8_t lead = byte(at);
    size_t length = lead < 0x80                   ? 1
                    : lead >= 0xC2 && lead < 0xE0 ? 2
                    : lead >= 0xE0 && lead < 0xF0 ? 3
                    : lead >= 0xF0 && lead < 0xF5 ? 4
                                                  : 0;
    for (size_t i = 1; i < length; ++i)
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
    // No overlong or surrogate forms, nothing beyond U+10FFFF.
    if (length == 3 &&
        ((lead == 0xE0 && byte(at + 1) < 0xA0) || (lead == 0xED && byte(at + 1) >= 0xA0)))
        return 0;
    if (length == 4 &&
        ((lead == 0xF0 && byte(at + 1) < 0x90) || (lead == 0xF4 && byte(at + 1) >= 0x90)))
        return 0;
    return length;
}

void escapeByte(std::string& out, uint8_t byte)
{
    static const char HEX[] = "0123456789abcdef";
    out += "\\x";
    // High half first: 0x1B gives '1', then 'b'.
    out += HEX[byte >> 4];
    out += HEX[byte & 15];
}

} // namespace

std::string quotedForTerminal(const std::string& text, size_t most)
{
    std::string out = "'";
    size_t at = 0;
    // `most` counts characters of the input, not bytes or printed width: an escaped byte prints as
    // four characters but counts once.
    for (size_t characters = 0; at < text.size() && characters < most; ++characters) {
        size_t length = utf8Length(text, at);
        uint8_t lead = uint8_t(text[at]);
        // C1 controls are C2 80 to C2 9F in UTF-8, so both bytes get escaped. Testing length == 0
        // first ensures that text[at + 1] exists when the lead is C2.
        bool control = length == 0 || lead < 0x20 || lead == 0x7F ||
                       (lead == 0xC2 && uint8_t(text[at + 1]) < 0xA0);
        if (!control) {
            out.append(text, at, length);
        } else {
            for (size_t i = 0; i < (length ? length : 1); ++i)
                escapeByte(out, uint8_t(text[at + i]));
        }
        // A byte that starts no character is passed alone, so a valid character right after it is
        // still recognised.
        at += length ? length : 1;
    }
    // Text left over means the limit ended the loop: with `most` 3, "abcdef" gives 'abc...' and
    // "abc" gives 'abc'.
    return out + (at < text.size() ? "...'" : "'");
}
