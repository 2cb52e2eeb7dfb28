// battleLines.cpp -- one line a deed in battle, and what a victory won, in the message window's
// last row.
//
// The rules' battles say little: a blow lands in silence. With the comfort
// on, each deed leaves a line ("바우가 적 2에게 12 피해", "연화의 살짝나아:
// 바우 +30") over the frames the battle presents, and a victory says what
// it won ("이겼다! 경험 5, 70 냥"). Nothing waits for it and nothing is drawn
// from the game's random numbers, so the battle takes the same course.
#include <cstring>
#include <string>
#include <vector>

#include "comforts/comforts.h"
#include "comforts/comfortsInside.h"
#include "core/comfortHooks.h"
#include "core/comfortSettings.h"
#include "core/gameState.h"
#include "core/text.h"
#include "display/display.h"

namespace {

constexpr int ROW_LEFT = 31, ROW_RIGHT = 606, ROW_TOP = 415, ROW_BOTTOM = 433, TEXT_X = 31;
constexpr int TEXT_Y = 416, TEXT_COLOUR = 15;
constexpr uint32_t VICTORY_MS = 2500;

std::string line; // cp949; "" draws nothing
bool lineExpires = false;
uint32_t lineUntil = 0;
int experienceBefore = 0;

int partyExperience()
{
    int sum = 0;
    for (int i = 0; i < partyCount(); ++i)
        sum += gameState.heroes[i].experience;
    return sum;
}

// A name as the line shows it (UTF-8): a hero's own, an enemy by its slot.
std::string nameOf(int who, bool english)
{
    if (who >= 4) return std::string(english ? "enemy " : "적 ") + std::to_string(who - 3);
    const char* field = gameState.heroes[who].name;
    return toUtf8(std::string(field, strnlen(field, sizeof gameState.heroes[who].name)));
}

// Whether the last syllable of a Korean word closes on a consonant (이, not 가).
bool closesOnConsonant(const std::string& utf8)
{
    if (utf8.empty()) return false;
    char last = utf8.back();
    // Digits as they are read: 영 일 이 삼 사 오 육 칠 팔 구.
    if (last >= '0' && last <= '9') return std::string("1101001110")[last - '0'] == '1';
    if (utf8.size() < 3) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data() + utf8.size() - 3);
    if ((p[0] & 0xF0) != 0xE0) return false;
    uint32_t code = (p[0] & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F);
    return code >= 0xAC00 && code <= 0xD7A3 && (code - 0xAC00) % 28 != 0;
}

std::string signedAmount(int amount)
{
    return (amount > 0 ? "+" : "") + std::to_string(amount);
}

std::string deedLine(int actor, const std::string& whatCp949,
                     const std::vector<DeedChange>& changes)
{
    bool en = comfortsInEnglish();
    std::string who = nameOf(actor, en);
    std::string what = toUtf8(whatCp949);
    // One blow on one foe reads as a sentence.
    if (what.empty() && changes.size() == 1 && changes[0].amount < 0) {
        std::string target = nameOf(changes[0].who, en);
        std::string hurt = std::to_string(-changes[0].amount);
        if (en) return who + " hits " + target + " for " + hurt;
        return who + (closesOnConsonant(who) ? "이 " : "가 ") + target + "에게 " + hurt + " 피해";
    }
    std::string out = what.empty() ? who + ":" : who + (en ? "'s " : "의 ") + what + ":";
    for (size_t i = 0; i < changes.size(); ++i)
        out +=
            (i ? ", " : " ") + nameOf(changes[i].who, en) + " " + signedAmount(changes[i].amount);
    if (changes.empty()) out += en ? " no effect" : " 아무 일도 없음";
    return out;
}

void battleBegins()
{
    line.clear();
    lineExpires = false;
    experienceBefore = partyExperience();
}

void battleDeed(int actor, const std::string& what, const std::vector<DeedChange>& changes)
{
    if (!comfortOn("battle_lines")) return;
    // A blow that missed nobody still changed nothing: no line for a move.
    if (changes.empty() && what.empty()) return;
    line = toCp949(deedLine(actor, what, changes));
    lineExpires = false;
    noteDisplayChange();
}

void battleWon(int money)
{
    if (!comfortOn("battle_lines")) return;
    int experience = partyExperience() - experienceBefore;
    std::string text = comfortsInEnglish() ? "Victory! experience " + std::to_string(experience) +
                                                 ", " + std::to_string(money) + " nyang"
                                           : "이겼다! 경험 " + std::to_string(experience) + ", " +
                                                 std::to_string(money) + " 냥";
    line = toCp949(text);
    lineExpires = true;
    lineUntil = platformTicks() + VICTORY_MS;
    noteDisplayChange();
}

} // namespace

void drawBattleLine()
{
    if (line.empty() || !display) return;
    if (lineExpires && static_cast<int32_t>(platformTicks() - lineUntil) >= 0) {
        line.clear();
        noteDisplayChange(); // the frame without it is drawn anew
        return;
    }
    drawBox(BACK, ROW_LEFT, ROW_TOP, ROW_RIGHT, ROW_BOTTOM, 0);
    drawText(BACK, TEXT_X, TEXT_Y, line.c_str(), TEXT_COLOUR);
}

bool battleLineShown()
{
    return !line.empty();
}

std::string battleLineForTests()
{
    return toUtf8(line);
}

void installBattleLines()
{
    comfortHooks.battleBegins = battleBegins;
    comfortHooks.battleDeed = battleDeed;
    comfortHooks.battleWon = battleWon;
}

void forgetBattleLine()
{
    line.clear();
}
