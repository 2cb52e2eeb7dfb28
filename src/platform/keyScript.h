// keyScript.h -- the headless key script: its commands and how they are
// played out, one keyboard poll at a time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class ScriptOp { KEY, HOLD, RELEASE, WAIT, SHOT, STATE, QUIT };

struct ScriptCommand {
    ScriptOp op = ScriptOp::QUIT;
    int line = 0;     // where it stands in the script, for messages
    int code = 0;     // KEY, HOLD, RELEASE
    int count = 1;    // KEY: presses
    uint32_t ms = 0;  // WAIT
    std::string file; // SHOT, STATE
};

// Parses a whole script. On the first bad line returns false with
// "line N: <what is wrong>" in `error`.
bool parseKeyScript(const std::string& text, std::vector<ScriptCommand>& commands,
                    std::string& error);

// No script is longer than this.
constexpr size_t KEY_SCRIPT_LIMIT = 16u << 20;
// Reads and parses the script file. A directory, FIFO or device given as
// the script, or a file that cannot be read, is refused with
// "cannot read the script <path> (<why>)"; a file over the limit with
// "<path>: too long (a script holds at most 16 MiB)".
bool loadKeyScript(const std::string& path, std::vector<ScriptCommand>& commands,
                   std::string& error);

// Where a script stands between polls.
struct ScriptPlayer {
    std::vector<ScriptCommand> commands;
    size_t next = 0;    // the next command to take
    int pressCode = -1; // the KEY command in progress, or -1
    int pressesLeft = 0;
    bool pressDown = false; // its key was down at the last poll
    bool waiting = false;   // a WAIT in progress
    uint64_t waitUntil = 0;
    bool ended = false; // every command has been taken
    uint8_t held[256] = {};
};

// One keyboard poll at virtual time `now`: fills `keys` (0x80 = down) and
// returns the command taken at this poll when the caller must act on it
// (SHOT, STATE, QUIT), else null. Once the commands run out, `ended` is set
// and every later poll reports no key.
const ScriptCommand* playScriptPoll(ScriptPlayer& player, uint64_t now, uint8_t keys[256]);
