// dataCheck.cpp -- every game file present, readable and of a size the game can use.
#include "core/dataCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "core/files.h"
#include "core/gameState.h"
#include "platform/platform.h"

namespace {

// Compares a directory of game data with a fixed list of names and sizes and gathers what is
// wrong. expectedFiles makes the list, fileProblem judges one file by its directory entry and a
// trial open, and checkDataDirectory collects the answers in a DataCheckResult, which
// dataProblemsLine turns into one line of text. The contents of the listed files are not read, so
// a file of the right size with wrong bytes passes. The shared data directory is switched during
// the check and put back at the end.
constexpr long MAP_CELLS = 67 * 67;

// EXACT refuses a longer file as well as a shorter one; AT_LEAST lets a file be any amount longer.
enum class Rule { EXACT, AT_LEAST };

struct Expected {
    std::string name;
    Rule rule;
    long size;
};

// 84 files in all. A name added here becomes required: without it the data is not playable.
std::vector<Expected> expectedFiles()
{
    // Sizes are in bytes; field.dta, for one, must have 8 * 4489 = 35912. install.dta is tied to
    // GAME_STATE_SIZE, so a change of that constant changes which file is accepted.
    std::vector<Expected> files = {
        {"field.dta", Rule::EXACT, 8 * MAP_CELLS}, {"field.ojt", Rule::EXACT, 8 * MAP_CELLS},
        {"npc.dta", Rule::EXACT, 27 * 200},        {"install.dta", Rule::EXACT, GAME_STATE_SIZE},
        {"112.pal", Rule::AT_LEAST, 786},          {"item.dta", Rule::AT_LEAST, 41 * 18},
        {"awepon.dta", Rule::AT_LEAST, 17 * 16},   {"dwepon.dta", Rule::AT_LEAST, 26 * 15},
        {"amagic.dta", Rule::AT_LEAST, 11 * 21},   {"dmagic.dta", Rule::AT_LEAST, 13 * 22},
        {"pilsal.dta", Rule::AT_LEAST, 8 * 15},    {"hero.dta", Rule::AT_LEAST, 4 * 616},
        {"enemy.dta", Rule::AT_LEAST, 23 * 12},    {"say.txt", Rule::AT_LEAST, 1},
        {"demo.txt", Rule::AT_LEAST, 1},           {"back.pcx", Rule::AT_LEAST, 129},
    };
    // Maps 0 to 18, two files each, with one byte for each cell.
    for (int m = 0; m <= 18; ++m) {
        files.push_back({std::to_string(m) + ".dta", Rule::EXACT, MAP_CELLS});
        files.push_back({std::to_string(m) + ".ojt", Rule::EXACT, MAP_CELLS});
    }
    for (const char* name : {"land.til", "hero.til", "man1.til", "man2.til", "man3.til", "war1.til",
                             "war2.til", "war3.til", "war4.til", "enemy1.til", "enemy2.til",
                             "enemy3.til", "enemy4.til", "fback.til"})
        files.push_back({name, Rule::AT_LEAST, 31});
    for (const char* name : {"logo.dta", "open1.dta", "open2.dta", "dead.dta", "end1.dta",
                             "end2.dta", "end3.dta", "end4.dta"})
        files.push_back({name, Rule::AT_LEAST, 129});
    for (const char* name : {"1.wav", "2.wav", "hit.wav", "m.wav"})
        files.push_back({name, Rule::AT_LEAST, 44});
    for (const char* name : {"o.mid", "t.mid", "f.mid", "end.mid"})
        files.push_back({name, Rule::AT_LEAST, 14});
    return files;
}

// What is wrong with one file, or "". Sizes come from the directory: the
// check runs at every start, and reading the whole pack would slow it.
std::string fileProblem(const std::string& path, Rule rule, long size)
{
    struct stat st;
    // stat follows links, so a link to a regular file is accepted.
    if (::stat(path.c_str(), &st) != 0) return "missing";
    if (!S_ISREG(st.st_mode)) return "not a file";
    // Opened only to learn whether it may be read, and closed at once. O_NONBLOCK keeps the start
    // from hanging should the path have become a pipe since the stat.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return "unreadable";
    ::close(fd);
    long have = static_cast<long>(st.st_size);
    // A map file one byte short is reported as "4488 bytes, must be 4489".
    if (rule == Rule::EXACT && have != size)
        return std::to_string(have) + " bytes, must be " + std::to_string(size);
    if (rule == Rule::AT_LEAST && have < size)
        return std::to_string(have) + " bytes, must be at least " + std::to_string(size);
    return "";
}

} // namespace

// dataFile looks in the shared data directory, so that is pointed at `dir` and restored before the
// return. A return added in between would leave the game on the checked directory.
DataCheckResult checkDataDirectory(const std::string& dir)
{
    DataCheckResult result;
    std::string keep = dataDirectory();
    setDataDirectory(dir);
    size_t missing = 0;
    std::vector<Expected> files = expectedFiles();
    for (const Expected& file : files) {
        std::string problem = fileProblem(dataFile(file.name), file.rule, file.size);
        if (problem.empty()) continue;
        result.problems.push_back(file.name + ": " + problem);
        result.playable = false;
        missing += problem == "missing";
    }
    // True only when all the listed files are missing; a single one present, even of a wrong size,
    // makes it false.
    result.noGameFiles = missing == files.size();
    // The key definitions are optional; a wrong one is ignored by the game.
    std::string keys = dataFile("quorlin.kdf");
    struct stat st;
    // Absence is passed over without a word. A wrong file adds a line to problems but leaves
    // playable as it is.
    if (::stat(keys.c_str(), &st) == 0) {
        std::string problem = fileProblem(keys, Rule::EXACT, 8);
        if (!problem.empty())
            result.problems.push_back("quorlin.kdf: " + problem + " (the standard keys are used)");
    }
    std::vector<uint8_t> marker;
    // An empty marker does not count.
    result.freePack = readWholeFile(dataFile(FREE_PACK_MARKER), marker) && !marker.empty();
    setDataDirectory(keep);
    return result;
}

// An empty directory is answered first, or the line would name all 84 files. The line can be
// non-empty for playable data, when only the key definitions are wrong.
std::string dataProblemsLine(const std::string& dir, const DataCheckResult& result)
{
    if (result.noGameFiles) return dir + ": no game files (ravmel --check-data)";
    if (result.problems.empty()) return "";
    std::string line = dir + ": ";
    for (size_t i = 0; i < result.problems.size(); ++i)
        line += (i ? "; " : "") + result.problems[i];
    return line + " (ravmel --check-data)";
}
