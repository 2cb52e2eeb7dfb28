// slotDetails.cpp -- save slots that say what they hold: "save.00N.info" beside each slot, and the
// note after a save.
//
// The slot itself stays exactly the rules' 4207-byte file. Beside it, at
// each save, a small file keeps when it was saved and a picture of the
// field; what the list shows of the place, the leader and the money is read
// from the slot. The file names the slot's bytes by a checksum, so a slot
// written without it (the comfort off, a --restore, a copied file) shows
// what the rules show.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "comforts/comforts.h"
#include "comforts/comfortsInside.h"
#include "core/comfortHooks.h"
#include "core/comfortSettings.h"
#include "core/files.h"
#include "core/gameState.h"
#include "core/saveFiles.h"
#include "core/text.h"
#include "display/display.h"

namespace {

constexpr char MAGIC[8] = {'R', 'V', 'M', 'L', 'I', 'N', 'F', 'O'};
constexpr int SHRINK = 4;
constexpr int PICTURE_W = SCREEN_WIDTH / SHRINK, PICTURE_H = SCREEN_HEIGHT / SHRINK;
constexpr size_t HEADER = 8 + 2 + 4 + 8;
constexpr size_t INFO_SIZE = HEADER + PICTURE_W * PICTURE_H;
constexpr int PANEL_LEFT = 60, PANEL_TOP = 100;
constexpr int PANEL_RIGHT = PANEL_LEFT + PICTURE_W + 20, PANEL_BOTTOM = PANEL_TOP + PICTURE_H + 60;

std::vector<uint8_t> lastField; // the field as last shown before a key read
std::vector<uint8_t> underPanel;

uint32_t checksum(const uint8_t* bytes, size_t size)
{
    uint32_t h = 2166136261u; // FNV-1a
    for (size_t i = 0; i < size; ++i)
        h = (h ^ bytes[i]) * 16777619u;
    return h;
}

void put(std::vector<uint8_t>& out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint64_t get(const uint8_t* p, int bytes)
{
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | p[i];
    return v;
}

std::string infoPath(int slot)
{
    return saveSlotPath(slot) + ".info";
}

struct SlotInfo {
    std::vector<uint8_t> state; // the slot's 4207 bytes
    int64_t savedAt = 0;
    const uint8_t* picture = nullptr;
    std::vector<uint8_t> bytes;
};

// The slot with its details; false when either is missing or they do not belong together.
bool readSlotInfo(int slot, SlotInfo& info)
{
    if (!readStateImage(saveSlotPath(slot), info.state) ||
        !isValidStateImage(info.state.data(), info.state.size()))
        return false;
    if (!readWholeFile(infoPath(slot), info.bytes, INFO_SIZE + 1) || info.bytes.size() != INFO_SIZE)
        return false;
    const uint8_t* b = info.bytes.data();
    if (std::memcmp(b, MAGIC, 8) != 0 || get(b + 8, 2) != 1) return false;
    if (get(b + 10, 4) != checksum(info.state.data(), GAME_STATE_SIZE)) return false;
    info.savedAt = static_cast<int64_t>(get(b + 14, 8));
    info.picture = b + HEADER;
    return true;
}

const GameState& stateOf(const SlotInfo& info)
{
    return *reinterpret_cast<const GameState*>(info.state.data());
}

std::string leaderName(const GameState& state)
{
    const char* name = state.heroes[0].name;
    return std::string(name, strnlen(name, sizeof state.heroes[0].name));
}

std::string savedWhen(int64_t seconds)
{
    std::time_t t = static_cast<std::time_t>(seconds);
    char text[32] = "";
    if (std::tm* local = std::localtime(&t))
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", local);
    return text;
}

void writeInfo(int slot)
{
    std::vector<uint8_t> state;
    if (!readStateImage(saveSlotPath(slot), state)) return;
    std::vector<uint8_t> out(MAGIC, MAGIC + 8);
    put(out, 1, 2);
    put(out, checksum(state.data(), GAME_STATE_SIZE), 4);
    put(out, static_cast<uint64_t>(std::time(nullptr)), 8);
    if (lastField.size() == size_t(PICTURE_W * PICTURE_H))
        out.insert(out.end(), lastField.begin(), lastField.end());
    else
        out.resize(INFO_SIZE, 0);
    // Only details: a failure leaves the slot showing what the rules show.
    writeFileAtomically(infoPath(slot), out.data(), out.size());
}

void slotSaved(int slot)
{
    if (comfortOn("slot_details") && !comfortsReplaying) writeInfo(slot);
    if (comfortOn("save_note")) {
        std::string n = std::to_string(slot + 1);
        showComfortNote(comfortsInEnglish() ? "Saved to slot " + n
                                            : "데이타 " + n + "에 저장했습니다");
    }
}

std::string slotRow(int slot)
{
    SlotInfo info;
    if (!comfortOn("slot_details") || !readSlotInfo(slot, info)) return "";
    const GameState& s = stateOf(info);
    char row[96];
    std::snprintf(row, sizeof row, "%s %d  %s %d  %s  %d%s", T("데이타"), slot + 1,
                  T(comfortsInEnglish() ? "map" : "지도"), s.mapNumber, leaderName(s).c_str(),
                  s.money, T("냥"));
    return row;
}

void keepUnderPanel(bool keep)
{
    uint8_t* visible = platformSurface(SURFACE_VISIBLE);
    for (int y = PANEL_TOP; y < PANEL_BOTTOM; ++y) {
        uint8_t* row = visible + y * SCREEN_WIDTH + PANEL_LEFT;
        uint8_t* kept = underPanel.data() + (y - PANEL_TOP) * (PANEL_RIGHT - PANEL_LEFT);
        if (keep)
            std::memcpy(kept, row, PANEL_RIGHT - PANEL_LEFT);
        else
            std::memcpy(row, kept, PANEL_RIGHT - PANEL_LEFT);
    }
    if (!keep) platformVisibleChanged(PANEL_TOP, PANEL_BOTTOM);
}

void drawPanel(const SlotInfo& info)
{
    drawBox(VISIBLE, PANEL_LEFT, PANEL_TOP, PANEL_RIGHT, PANEL_BOTTOM, 1);
    uint8_t* visible = platformSurface(SURFACE_VISIBLE);
    for (int y = 0; y < PICTURE_H; ++y)
        std::memcpy(visible + (PANEL_TOP + 10 + y) * SCREEN_WIDTH + PANEL_LEFT + 10,
                    info.picture + y * PICTURE_W, PICTURE_W);
    platformVisibleChanged(PANEL_TOP, PANEL_BOTTOM);
    const HeroRecord& leader = stateOf(info).heroes[0];
    std::string exp = std::string(T(comfortsInEnglish() ? "experience " : "경험 ")) +
                      std::to_string(leader.experience);
    drawText(VISIBLE, PANEL_LEFT + 10, PANEL_TOP + PICTURE_H + 16, exp.c_str(), 15);
    drawText(VISIBLE, PANEL_LEFT + 10, PANEL_TOP + PICTURE_H + 36, savedWhen(info.savedAt).c_str(),
             15);
}

void slotCursor(int slot)
{
    if (!comfortOn("slot_details") || !display) return;
    bool opening = underPanel.empty();
    if (opening && slot < 0) return;
    if (opening) {
        underPanel.resize((PANEL_RIGHT - PANEL_LEFT) * (PANEL_BOTTOM - PANEL_TOP));
        keepUnderPanel(true);
    }
    SlotInfo info;
    if (slot >= 0 && readSlotInfo(slot, info)) {
        drawPanel(info);
        return;
    }
    keepUnderPanel(false); // no details: what the rules show
    if (slot < 0) underPanel.clear();
}

} // namespace

void keepFieldPicture()
{
    if (!comfortOn("slot_details") || !display) return;
    const uint8_t* visible = platformSurface(SURFACE_VISIBLE);
    lastField.resize(PICTURE_W * PICTURE_H);
    for (int y = 0; y < PICTURE_H; ++y)
        for (int x = 0; x < PICTURE_W; ++x)
            lastField[y * PICTURE_W + x] =
                visible[(y * SHRINK + 1) * SCREEN_WIDTH + x * SHRINK + 1];
}

void installSlotDetails()
{
    comfortHooks.slotSaved = slotSaved;
    comfortHooks.slotRow = slotRow;
    comfortHooks.slotCursor = slotCursor;
}

void removeSlotDetails()
{
    comfortHooks = ComfortHooks();
    underPanel.clear();
    lastField.clear();
}
