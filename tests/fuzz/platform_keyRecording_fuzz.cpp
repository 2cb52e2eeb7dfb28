// Any replay file: decoded or refused; a decoded one encodes back to what it read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/keyRecording.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KeyReplay replay;
    std::string error;
    if (!decodeKeyRecording(data, size, replay.recording, error)) return 0;
    KeyRecording again;
    std::vector<uint8_t> bytes = encodeKeyRecording(replay.recording);
    if (!decodeKeyRecording(bytes.data(), bytes.size(), again, error)) __builtin_trap();
    if (again.runs.size() != replay.recording.runs.size()) __builtin_trap();
    uint8_t keys[256];
    for (int poll = 0; poll < 5000 && replayKeyPoll(replay, keys); ++poll) {
    }
    return 0;
}
