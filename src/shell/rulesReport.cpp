// rulesReport.cpp -- the game's own rules as JSON, for the tools that check a data pack.
//
// The tables the rules keep in code (who says what under which story flags,
// what an item does in front of whom, what a search finds) are not typed out
// again: each rule is run through the dialogue seam from a new game, once for
// every combination of the story flags it reads, and what it did is written
// down. The plain tables (encounters, travel, entrances, the shops' stocks)
// are read as they are.
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "core/files.h"
#include "core/gameState.h"
#include "core/saveFiles.h"
#include "field/field.h"
#include "party/dialogue.h"
#include "shell/shell.h"
#include "towns/towns.h"
#include "world/world.h"

namespace {

std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

template <typename List, typename Write> std::string listOf(const List& items, Write write)
{
    std::string out = "[";
    for (const auto& item : items)
        out += (out.size() > 1 ? ", " : "") + write(item);
    return out + "]";
}

// Rows of a long list, one a line.
std::string rowsOf(const std::vector<std::string>& rows)
{
    std::string out = "[";
    for (const std::string& row : rows)
        out += (out.size() > 1 ? ",\n    " : "\n    ") + row;
    return out + "\n  ]";
}

std::string objectOf(const std::vector<std::string>& members)
{
    std::string out = "{";
    for (const std::string& member : members)
        out += (out.size() > 1 ? ", " : "") + member;
    return out + "}";
}

std::string numbers(const std::set<int>& values)
{
    return listOf(values, [](int v) { return std::to_string(v); });
}

std::string texts(const std::vector<std::string>& values)
{
    return listOf(values, quoted);
}

// A new game as the title starts one: the pack's starting party, its header.
GameState newGameState()
{
    std::memset(&gameState, 0, sizeof gameState);
    std::vector<uint8_t> bytes;
    if (readWholeFile(dataFile("install.dta"), bytes, GAME_STATE_SIZE) &&
        bytes.size() == size_t(GAME_STATE_SIZE))
        std::memcpy(&gameState, bytes.data(), GAME_STATE_SIZE);
    applyNewGameHeader();
    return gameState;
}

// What one run of a rule did.
struct Outcome {
    std::vector<std::string> log; // the seam's events: "line 006", "load map" ...
    std::set<int> sets;           // story flags it set
    int map = 0, x = 0, y = 0;    // where the hero stands after it
    int partySize = 0;

    std::vector<std::string> lines() const
    {
        std::vector<std::string> out;
        for (const std::string& event : log)
            if (event.rfind("line ", 0) == 0) out.push_back(event.substr(5));
        return out;
    }
    bool operator==(const Outcome&) const = default;
};

// One path through a rule: the flags it found set and clear, what it did.
struct Path {
    std::set<int> on, off;
    Outcome outcome;
};

struct Probe {
    GameState start;
    int front = 0;
    std::function<void()> setUp; // the state the rule is tried in (an item carried ...)
    std::function<void()> rule;
};

Outcome runOnce(const Probe& probe, const std::set<int>& on, std::vector<int>& read)
{
    gameState = probe.start;
    for (int flag : on)
        gameState.eventFlags[flag] = 1;
    if (probe.setUp) probe.setUp();
    GameState before = gameState;
    dialogueTap = DialogueTap{};
    dialogueTap.active = true;
    dialogueTap.front = probe.front;
    dialogueTap.answers = {0, 0, 0, 0};
    read.clear();
    storyFlagsRead = &read;
    probe.rule();
    storyFlagsRead = nullptr;
    Outcome out;
    out.log = dialogueTap.log;
    for (int f = 0; f < EVENT_FLAG_COUNT; ++f)
        if (gameState.eventFlags[f] && !before.eventFlags[f]) out.sets.insert(f);
    out.map = gameState.mapNumber;
    out.x = gameState.posX;
    out.y = gameState.posY;
    out.partySize = gameState.partySize;
    dialogueTap = DialogueTap{};
    return out;
}

// Every path of the rule: the flags it reads decide which way it goes, so
// each read flag that was clear is tried set as well (every flag is clear
// unless a path sets it at the start). Paths that read the same flags with
// the same values are one.
std::vector<Path> explore(const Probe& probe)
{
    std::vector<Path> paths;
    std::vector<std::set<int>> todo = {{}};
    std::set<std::set<int>> tried;
    std::set<std::pair<std::set<int>, std::set<int>>> found;
    while (!todo.empty()) {
        std::set<int> on = todo.back();
        todo.pop_back();
        if (!tried.insert(on).second) continue;
        std::vector<int> read;
        Path path{{}, {}, runOnce(probe, on, read)};
        for (int flag : read) {
            if (on.count(flag)) {
                path.on.insert(flag);
                continue;
            }
            path.off.insert(flag);
            std::set<int> other = on;
            other.insert(flag);
            todo.push_back(other);
        }
        if (found.insert({path.on, path.off}).second) paths.push_back(path);
    }
    return paths;
}

std::string pathJson(const char* key, int value, const Path& p)
{
    const Outcome& o = p.outcome;
    return "{\"" + std::string(key) + "\": " + std::to_string(value) +
           ", \"on\": " + numbers(p.on) + ", \"off\": " + numbers(p.off) +
           ", \"lines\": " + texts(o.lines()) + ", \"log\": " + texts(o.log) +
           ", \"sets\": " + numbers(o.sets) + ", \"map\": " + std::to_string(o.map) +
           ", \"x\": " + std::to_string(o.x) + ", \"y\": " + std::to_string(o.y) +
           ", \"party\": " + std::to_string(o.partySize) + "}";
}

constexpr int OBJECT_CODES = 128;
constexpr int ITEM_KINDS = 48;

std::string talkRows(const GameState& start)
{
    std::vector<std::string> rows;
    for (int code = FIRST_CHARACTER; code <= LAST_CHARACTER; ++code)
        for (const Path& p : explore({start, code, nullptr, talkToFront}))
            rows.push_back(pathJson("code", code, p));
    return rowsOf(rows);
}

std::string searchRows(const GameState& start)
{
    std::vector<std::string> rows;
    for (int code = 0; code < FIRST_CHARACTER; ++code)
        for (const Path& p : explore({start, code, nullptr, searchFront}))
            rows.push_back(pathJson("code", code, p));
    return rowsOf(rows);
}

// An item does something in front of a code when it says a line there that
// it does not say in front of an empty cell.
std::string useRows(const GameState& start)
{
    std::vector<std::string> rows;
    for (int kind = 0; kind < ITEM_KINDS; ++kind) {
        auto carry = [kind] {
            gameState.inventory[0].kind = static_cast<int8_t>(kind);
            gameState.inventory[0].count = 1;
            std::memcpy(gameState.inventory[0].name, "item", 4);
        };
        std::vector<Path> nowhere = explore({start, EMPTY_CELL, carry, useItem});
        for (int code = 1; code < OBJECT_CODES; ++code)
            for (const Path& p : explore({start, code, carry, useItem})) {
                bool same = false;
                for (const Path& q : nowhere)
                    same = same || q.outcome.log == p.outcome.log;
                if (same || p.outcome.lines().empty()) continue;
                std::string row = pathJson("kind", kind, p);
                rows.push_back(row.substr(0, row.size() - 1) +
                               ", \"front\": " + std::to_string(code) + "}");
            }
    }
    return rowsOf(rows);
}

std::string encounterTable()
{
    std::vector<std::string> rows;
    for (int map = 0; map < MAP_COUNT; ++map) {
        int types[4];
        int n = encounterTypes(map, types);
        if (n == 0) continue;
        std::vector<int> list(types, types + n);
        rows.push_back("\"" + std::to_string(map) +
                       "\": " + listOf(list, [](int t) { return std::to_string(t); }));
    }
    return objectOf(rows);
}

std::string travelTable()
{
    return listOf(travelDestinations(), [](const TravelDestination& d) {
        return "{\"name\": " + quoted(d.name) + ", \"map\": " + std::to_string(d.map) +
               ", \"x\": " + std::to_string(d.x) + ", \"y\": " + std::to_string(d.y) + "}";
    });
}

const char* bagName(StockBag bag)
{
    switch (bag) {
    case StockBag::WEAPON: return "weapon";
    case StockBag::ARMOUR: return "armour";
    case StockBag::SHIELD: return "shield";
    case StockBag::HAT: return "hat";
    case StockBag::SHOES: return "shoes";
    case StockBag::ITEM: return "item";
    case StockBag::ATTACK_SPELL: return "attack spell";
    case StockBag::DEFENCE_SPELL: return "defence spell";
    case StockBag::SKILL: return "skill";
    }
    return "?";
}

// Every row a shop of a kind sells, town by town in menu order.
std::string stockTable(std::span<const StockRow> (*stock)(int mapNumber))
{
    std::vector<std::string> rows;
    for (int map = 0; map < MAP_COUNT; ++map)
        for (const StockRow& row : stock(map))
            rows.push_back("{\"map\": " + std::to_string(map) + ", \"text\": " +
                           quoted(row.menuText) + ", \"price\": " + std::to_string(row.price) +
                           ", \"bag\": " + quoted(bagName(row.bag)) +
                           ", \"record\": " + std::to_string(row.record) + "}");
    return rowsOf(rows);
}

std::string entranceTable()
{
    std::vector<std::string> rows;
    for (int map = 0; map < MAP_COUNT; ++map)
        if (const char* id = entranceNoteOf(map))
            rows.push_back("\"" + std::to_string(map) + "\": " + quoted(id));
    return objectOf(rows);
}

} // namespace

std::string rulesAsJson()
{
    GameState saved = gameState;
    GameState start = newGameState();
    std::string out = "{\n";
    out += "  \"place_entry\": [" + std::to_string(PLACE_ENTRY_X) + ", " +
           std::to_string(PLACE_ENTRY_Y) + "],\n";
    out += "  \"encounters\": " + encounterTable() + ",\n";
    out += "  \"travel\": " + travelTable() + ",\n";
    out += "  \"entrance_lines\": " + entranceTable() + ",\n";
    out += "  \"equipment_shops\": " + stockTable(equipmentStock) + ",\n";
    out += "  \"item_shops\": " + stockTable(itemStock) + ",\n";
    out += "  \"magic_shops\": " + stockTable(magicStock) + ",\n";
    out += "  \"talk\": " + talkRows(start) + ",\n";
    out += "  \"search\": " + searchRows(start) + ",\n";
    out += "  \"use\": " + useRows(start) + "\n}\n";
    gameState = saved;
    return out;
}
