// text.cpp -- cp949 <-> UTF-8 through the C library's iconv.
#include "core/text.h"

#include <iconv.h>

#include <cerrno>
#include <map>
#include <memory>
#include <string>

namespace {

// Converts with iconv; bytes that cannot be converted become '?' so a bad
// text never stops the game.
std::string convert(const char* to, const char* from, const std::string& in)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return in;
    std::string out;
    out.reserve(in.size() * 2);
    char* src = const_cast<char*>(in.data());
    size_t left = in.size();
    char buffer[256];
    while (left > 0) {
        char* dst = buffer;
        size_t room = sizeof buffer;
        size_t r = iconv(cd, &src, &left, &dst, &room);
        out.append(buffer, dst - buffer);
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            out.push_back('?');
            ++src;
            --left;
        }
    }
    iconv_close(cd);
    return out;
}

}  // namespace

std::string toCp949(const std::string& utf8) { return convert("CP949", "UTF-8", utf8); }

std::string toUtf8(const std::string& cp949) { return convert("UTF-8", "CP949", cp949); }

const char* T(const char* utf8)
{
    static std::map<const char*, std::string> byPointer;
    static std::map<std::string, std::string> byText;
    auto hit = byPointer.find(utf8);
    if (hit != byPointer.end()) return hit->second.c_str();
    auto& text = byText[utf8];
    if (text.empty()) text = toCp949(utf8);
    return byPointer.emplace(utf8, text).first->second.c_str();
}
