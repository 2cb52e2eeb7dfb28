// quickSave.cpp -- the quick save (F11) and quick load (Shift+F11) of the field, and the save on
// entering a map.
#include <cstring>

#include "comforts/comforts.h"
#include "comforts/comfortsInside.h"
#include "core/comfortSettings.h"
#include "core/files.h"
#include "core/gameState.h"
#include "core/saveFiles.h"
#include "field/field.h"

namespace {

// A replay keeps its quick save in memory: it starts from the one its
// recording carries and never writes over the player's files.
std::vector<uint8_t> replayQuick;

bool inEnglish()
{
    return comfortsInEnglish();
}

} // namespace

std::string comfortsSettingsFile;
bool comfortsReplaying = false;

void setReplayQuickState(const std::vector<uint8_t>& state, bool replaying)
{
    replayQuick = state;
    comfortsReplaying = replaying;
}

std::vector<uint8_t> quickStateForRecording()
{
    if (comfortsReplaying) return replayQuick; // a recording of a replay
    std::vector<uint8_t> bytes;
    if (!comfortOn("quick_save") || !readStateImage(saveFile("save.quick"), bytes)) return {};
    if (!isValidStateImage(bytes.data(), bytes.size())) return {};
    return bytes;
}

bool quickSave()
{
    bool kept;
    if (comfortsReplaying) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(&gameState);
        replayQuick.assign(bytes, bytes + GAME_STATE_SIZE);
        kept = true;
    } else {
        kept = writeGameState(saveFile("save.quick"));
    }
    showComfortNote(kept ? pick("빠른 저장", "Quick save", inEnglish())
                         : pick("빠른 저장 실패", "Quick save failed", inEnglish()));
    return kept;
}

bool quickLoad()
{
    std::vector<uint8_t> bytes = replayQuick;
    if (!comfortsReplaying) readStateImage(saveFile("save.quick"), bytes);
    if (!isValidStateImage(bytes.data(), bytes.size())) {
        showComfortNote(pick("빠른 저장이 없습니다", "No quick save", inEnglish()));
        return false;
    }
    std::memcpy(&gameState, bytes.data(), GAME_STATE_SIZE);
    loadMap();
    comfortsLastMap() = gameState.mapNumber; // a load is no entering of a map
    showComfortNote(pick("빠른 불러오기", "Quick load", inEnglish()));
    return true;
}

void autoSaveOnMapChange()
{
    int& last = comfortsLastMap();
    int now = gameState.mapNumber;
    bool entered = last >= 0 && now != last;
    last = now;
    if (!entered || !comfortOn("auto_save") || comfortsReplaying) return;
    if (!writeGameState(saveFile("save.auto")))
        showComfortNote(pick("자동 저장 실패", "Auto save failed", inEnglish()));
}
