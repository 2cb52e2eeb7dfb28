// Any headless script: parsed or refused by line, and a parsed one plays to its end.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/keyScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<ScriptCommand> commands;
    std::string error;
    if (!parseKeyScript(text, commands, error)) return 0;
    ScriptPlayer player;
    player.commands = commands;
    uint8_t keys[256];
    // Waits are skipped by jumping the clock, so every script ends in few polls.
    uint64_t now = 0;
    for (int poll = 0; poll < 20000 && !player.ended; ++poll) {
        playScriptPoll(player, now, keys);
        now = player.waiting ? player.waitUntil : now + 1;
    }
    return 0;
}
