// keyScript.cpp -- parsing and playing the headless key script.
#include "platform/keyScript.h"

#include <cctype>
#include <cstring>
#include <sstream>

#include "platform/keyNames.h"
#include "platform/platform.h"

namespace {

// Folds the command word for matching. The cast to unsigned char is needed because std::tolower is
// undefined for negative values, which bytes above 127 may be as plain char.
std::string lower(std::string word)
{
    for (char& c : word)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return word;
}

// Splits a line into words; a word that begins with '#' starts a comment,
// except "#<digit>..." standing where a key name is expected (a raw code).
std::vector<std::string> words(const std::string& line)
{
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string word;
    while (in >> word) {
        // In "key #28 #3 times" one word is already out when "#28" comes, so it stays; at "#3"
        // there are two, so the comment starts there.
        bool rawKey =
            out.size() == 1 && word.size() > 1 && std::isdigit(static_cast<unsigned char>(word[1]));
        if (word[0] == '#' && !rawKey) break;
        out.push_back(word);
    }
    return out;
}

// A whole decimal number within min..max.
bool number(const std::string& text, long long min, long long max, long long& value)
{
    // Twelve digits at most keep the sum below 10^12, so it cannot overflow before the range
    // check. Leading zeros count towards the twelve, and a sign is refused as a non-digit.
    if (text.empty() || text.size() > 12) return false;
    value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        value = value * 10 + (c - '0');
    }
    return value >= min && value <= max;
}

// A token quoted in a message: at most its first 60 characters (never
// cutting a UTF-8 character), so a runaway line cannot flood the terminal.
std::string quoted(const std::string& token)
{
    constexpr size_t MOST = 60;
    size_t bytes = 0, characters = 0;
    while (bytes < token.size() && characters < MOST) {
        ++bytes;
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so they are taken along with its
        // first byte and not counted: 60 two-byte characters give 120 bytes.
        while (bytes < token.size() && (static_cast<unsigned char>(token[bytes]) & 0xC0) == 0x80)
            ++bytes;
        ++characters;
    }
    return "'" + token.substr(0, bytes) + (bytes < token.size() ? "...'" : "'");
}

// Needs at least one word in `w` and an empty `why`, since wantArgs takes any text in `why` as
// failure. After a false return `cmd` may be half filled.
bool parseLine(const std::vector<std::string>& w, ScriptCommand& cmd, std::string& why)
{
    const std::string op = lower(w[0]);
    // w[0] is the command, so w[most + 1] is the first word too many: for "key a 2 b" with most =
    // 2 that is w[3], "b".
    auto wantArgs = [&](size_t least, size_t most) {
        if (w.size() - 1 < least)
            why = quoted(op) + " needs " + (least == 1 ? "an argument" : "arguments");
        else if (w.size() - 1 > most)
            why = "unexpected " + quoted(w[most + 1]) + " after " + quoted(op);
        return why.empty();
    };
    // Reads w[1], so wantArgs must have passed first; the || in the callers keeps that order.
    auto keyArg = [&]() {
        cmd.code = keyCodeForName(w[1]);
        if (cmd.code < 0) why = "unknown key name " + quoted(w[1]);
        return cmd.code >= 0;
    };
    long long n = 0;
    if (op == "key") {
        if (!wantArgs(1, 2) || !keyArg()) return false;
        cmd.op = ScriptOp::KEY;
        if (w.size() == 3) {
            // The count must be at least 1: playScriptPoll decrements before it compares with
            // zero, so a zero would be stepped past.
            if (!number(w[2], 1, 1000000, n)) return why = "bad press count " + quoted(w[2]), false;
            cmd.count = static_cast<int>(n);
        }
    } else if (op == "hold" || op == "release") {
        if (!wantArgs(1, 1) || !keyArg()) return false;
        cmd.op = op == "hold" ? ScriptOp::HOLD : ScriptOp::RELEASE;
    } else if (op == "wait") {
        if (!wantArgs(1, 1)) return false;
        if (!number(w[1], 0, 0x7FFFFFFF, n)) return why = "bad time " + quoted(w[1]), false;
        cmd.op = ScriptOp::WAIT;
        cmd.ms = static_cast<uint32_t>(n);
    } else if (op == "shot" || op == "state") {
        if (!wantArgs(1, 1)) return false;
        cmd.op = op == "shot" ? ScriptOp::SHOT : ScriptOp::STATE;
        cmd.file = w[1];
    } else if (op == "quit") {
        if (!wantArgs(0, 0)) return false;
        cmd.op = ScriptOp::QUIT;
    } else {
        why = "unknown command " + quoted(w[0]);
        return false;
    }
    return true;
}

} // namespace

// On failure `commands` is left empty, so a caller never gets the part of a script before the bad
// line.
bool parseKeyScript(const std::string& text, std::vector<ScriptCommand>& commands,
                    std::string& error)
{
    commands.clear();
    // A byte-order mark, as some editors write one, is no command.
    bool bom = text.compare(0, 3, "\xEF\xBB\xBF") == 0;
    std::istringstream in(bom ? text.substr(3) : text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> w = words(line);
        // Blank and comment lines yield no command but still advance `number`, so messages match
        // the line in the file.
        if (w.empty()) continue;
        ScriptCommand cmd;
        cmd.line = number;
        std::string why;
        if (!parseLine(w, cmd, why)) {
            error = "line " + std::to_string(number) + ": " + why;
            commands.clear();
            return false;
        }
        commands.push_back(cmd);
    }
    return true;
}

bool loadKeyScript(const std::string& path, std::vector<ScriptCommand>& commands,
                   std::string& error)
{
    std::vector<uint8_t> bytes;
    std::string why;
    // One byte more than the limit is asked for, so that a file of exactly the limit passes and a
    // longer one is noticed below.
    if (!readRegularFile(path, bytes, KEY_SCRIPT_LIMIT + 1, why)) {
        error = "cannot read the script " + path + " (" + why + ")";
        return false;
    }
    // Cut at the limit, the last line would read as another (a "wait 20000"
    // as "wait 2"): a longer file is refused whole.
    if (bytes.size() > KEY_SCRIPT_LIMIT) {
        error = path + ": too long (a script holds at most 16 MiB)";
        return false;
    }
    if (!parseKeyScript(std::string(bytes.begin(), bytes.end()), commands, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

namespace {

// Sets all 256 bytes from the held keys, then adds the press in progress. A key that is also held
// stays down during the press's up poll.
void report(const ScriptPlayer& player, uint8_t keys[256])
{
    for (int i = 0; i < 256; ++i)
        keys[i] = player.held[i] ? 0x80 : 0;
    if (player.pressCode >= 0 && player.pressDown) keys[player.pressCode] = 0x80;
}

} // namespace

// Takes at most one command per poll, after any press or wait has finished. The returned pointer
// points into player.commands, so that vector must not change while it is used.
const ScriptCommand* playScriptPoll(ScriptPlayer& player, uint64_t now, uint8_t keys[256])
{
    // A press in progress: down for one poll, then up for one poll.
    if (player.pressCode >= 0) {
        player.pressDown = !player.pressDown;
        report(player, keys);
        // The count drops on the up poll. With a count of 2 the polls go down, up, down, up, and
        // the fifth takes the next command.
        if (!player.pressDown && --player.pressesLeft == 0) player.pressCode = -1;
        return nullptr;
    }
    if (player.waiting) {
        if (now < player.waitUntil) {
            report(player, keys);
            return nullptr;
        }
        // The poll that ends the wait also takes the next command: "wait 100" taken at 500 lets
        // the first poll at 600 or later go on.
        player.waiting = false;
    }
    if (player.next >= player.commands.size()) {
        player.ended = true;
        // Keys still held by the script are reported up from here on, even without a RELEASE.
        std::memset(keys, 0, 256);
        return nullptr;
    }
    const ScriptCommand& cmd = player.commands[player.next++];
    switch (cmd.op) {
    case ScriptOp::KEY:
        player.pressCode = cmd.code;
        player.pressesLeft = cmd.count;
        // The report after the switch already shows the key down, so this poll is the first
        // press's down poll.
        player.pressDown = true;
        break;
    // The key stays in every report through later presses and waits until its RELEASE; the code
    // indexes `held`, so it must lie within 0..255.
    case ScriptOp::HOLD: player.held[cmd.code] = 1; break;
    case ScriptOp::RELEASE: player.held[cmd.code] = 0; break;
    case ScriptOp::WAIT:
        player.waiting = true;
        player.waitUntil = now + cmd.ms;
        break;
    case ScriptOp::SHOT:
    case ScriptOp::STATE: report(player, keys); return &cmd;
    case ScriptOp::QUIT: std::memset(keys, 0, 256); return &cmd;
    }
    report(player, keys);
    return nullptr;
}
