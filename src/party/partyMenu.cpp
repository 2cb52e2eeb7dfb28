// partyMenu.cpp -- the party menu: status pages, hero order, save and load slots, quit.
#include <cstdarg>
#include <cstdio>

#include "core/comfortHooks.h"
#include "core/gameState.h"
#include "core/quit.h"
#include "core/saveFiles.h"
#include "core/text.h"
#include "field/field.h"
#include "party/dialogue.h"
#include "party/party.h"

namespace {

// Runs the party menu and what lies behind it: status pages, hero order, saving, loading and
// quitting. openPartyMenu writes five rows and acts on the number of the chosen one. Status lines
// are built as strings first and drawn afterwards, so their text can be had without a screen.
// Saving and loading share one slot picker that gives 0 to 3, or -1 for no choice, and a
// successful load replaces gameState and so has to be followed by a map load.
constexpr const char* jobNames[] = {"무사", "승려", "도둑", "도사", "사냥꾼"};
constexpr const char* statusNames[] = {"정상", "중독", "수면", "기절"};

// A job or status outside its table shows as nothing rather than as whatever
// lies next to the table.
const char* nameIn(const char* const* names, int count, int index)
{
    // Index counts from 1: job 1 is the first name, while 0 or 6 gives an empty string.
    return index >= 1 && index <= count ? T(names[index - 1]) : "";
}

std::string format(const char* utf8Format, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* utf8Format, ...)
{
    char line[128];
    va_list args;
    va_start(args, utf8Format);
    // A longer result is cut to 127 bytes and its NUL, never written past the buffer.
    std::vsnprintf(line, sizeof line, T(utf8Format), args);
    va_end(args);
    return line;
}

std::string text(const char* field, size_t width)
{
    return fieldText(field, width);
}

void chooseSlotRows()
{
    for (int i = 0; i < 4; ++i) {
        // The hook may be unset or give an empty row; either way the row falls back to the plain
        // numbered label, 1 for slot 0.
        std::string row = comfortHooks.slotRow ? comfortHooks.slotRow(i) : "";
        setMenuRow(i, row.empty() ? format("데이타 %d", i + 1) : row);
    }
}

int chooseSlot()
{
    chooseSlotRows();
    // The rows must be in place before the menu opens. The cursor hook is set for this one menu
    // and cleared straight after, so later menus do not inherit it.
    menuCursorMoved = comfortHooks.slotCursor;
    int slot = chooseStandardRow(4);
    menuCursorMoved = nullptr;
    return slot >= 0 && slot < 4 ? slot : -1;
}

} // namespace

std::string moneyLine()
{
    return format("노자돈 : %d냥", gameState.money);
}

std::vector<std::string> heroStatusLines(const HeroRecord& h)
{
    int defence = h.defence + h.armour.power + h.shield.power + h.hat.power + h.shoes.power;
    // The strings made by text live until the format call around them has returned, so the c_str
    // pointers stay valid while they are read.
    return {
        format("이름 : %s", text(h.name, sizeof h.name).c_str()),
        format("직업 : %s", nameIn(jobNames, 5, h.job)),
        // status counts from 0
        format("상태 : %s", nameIn(statusNames, 4, h.status + 1)),
        format("체력 : %3d/%3d", h.hp, h.hpMax),
        format("도력 : %3d/%3d", h.mp, h.mpMax),
        format("활동력:%3d/%3d", h.ap, h.apMax),
        format("힘   : %3d", h.strength),
        format("공격력:%3d", h.attack + h.weapon.power),
        format("방어력:%3d", defence),
        format("경험 : %d", h.experience),
        format("공격무기:%s", text(h.weapon.name, sizeof h.weapon.name).c_str()),
        format("갑 옷 : %s", text(h.armour.name, sizeof h.armour.name).c_str()),
        format("방 패 : %s", text(h.shield.name, sizeof h.shield.name).c_str()),
        format("모 자 : %s", text(h.hat.name, sizeof h.hat.name).c_str()),
        format("신 발 : %s", text(h.shoes.name, sizeof h.shoes.name).c_str()),
    };
}

void showPartyStatus()
{
    drawStatusPanel(480, 100, 620, 120);
    drawStatusText(485, 102, moneyLine());
    pauseThenWaitKey(200);
    // Each hero's panel starts at the same corner as the money panel and is taller, so it covers
    // it. Leaving is tested before each page so that a quit during a wait shows no further hero.
    for (int i = 0; i < partyCount() && !leaving(); ++i) {
        drawStatusPanel(480, 100, 620, 360);
        std::vector<std::string> lines = heroStatusLines(gameState.heroes[i]);
        // Lines stand 16 apart: the fifteenth begins at 110 + 16 * 14 = 334, still above the
        // panel's bottom edge at 360.
        for (size_t n = 0; n < lines.size(); ++n)
            drawStatusText(485, 110 + 16 * int(n), lines[n]);
        pauseThenWaitKey(500);
    }
    if (!leaving()) redrawField();
}

void changePartyOrder()
{
    sayNote("089");
    int a = chooseHero();
    // A party of one has nobody to change places with, so the second question is not asked.
    if (a < 0 || partyCount() == 1) return;
    sayNote("090");
    int b = chooseHero();
    if (b < 0) return;
    // Whole records change places, equipment included. Choosing the same hero twice leaves the
    // order as it was.
    HeroRecord held = gameState.heroes[a];
    gameState.heroes[a] = gameState.heroes[b];
    gameState.heroes[b] = held;
}

void saveToSlot()
{
    int slot = chooseSlot();
    if (slot < 0) return;
    // The writer keeps the old file when it fails; the player must not
    // walk on believing the game was kept.
    if (!writeGameState(saveSlotPath(slot)))
        sayEngineText(
            {"저장하기 실패: 데이타 " + std::to_string(slot + 1), "게임이 저장되지 않았습니다"});
    else if (comfortHooks.slotSaved)
        comfortHooks.slotSaved(slot);
}

bool loadGameMenu()
{
    int slot = chooseSlot();
    if (slot < 0) return false;
    // The reader refuses a missing, short or damaged file and leaves the
    // state untouched; the game then goes on exactly as it was.
    if (!readGameState(saveSlotPath(slot))) {
        sayEngineText({"불러오기 실패: 데이타 " + std::to_string(slot + 1),
                       "저장된 게임이 없거나 화일이 망가졌습니다"});
        return false;
    }
    // Comes only after a successful read, because the map has to match the state just loaded.
    reloadMap();
    return true;
}

void loadFromSlot()
{
    loadGameMenu();
}

void openPartyMenu()
{
    constexpr const char* rows[] = {"상황보기", "순서바꾸기", "저장하기", "불러오기", "도스로"};
    for (int i = 0; i < 5; ++i)
        setMenuRow(i, T(rows[i]));
    // The case numbers follow the order of rows above, so the two must change together.
    switch (chooseStandardRow(5)) {
    case 0: return showPartyStatus();
    case 1: return changePartyOrder();
    case 2: return saveToSlot();
    case 3:
        loadFromSlot();
        // Redraws after a refused or abandoned load as well, since the result of loadGameMenu is
        // not passed on.
        if (!leaving()) redrawField();
        return;
    case 4:
        // With the tap on, the quit is only logged and quitGame is not called, so a test can go
        // on.
        if (!tapped(TapEvent::QUIT)) quitGame();
        return;
    default: return;
    }
}
