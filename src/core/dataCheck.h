// dataCheck.h -- whether a data directory holds every game file in its size.
#pragma once

#include <string>
#include <vector>

// The file that marks a directory built from our free content pack.
constexpr const char* FREE_PACK_MARKER = "ravmel-pack.txt";

struct DataCheckResult {
    std::vector<std::string> problems; // "say.txt: missing", "0.dta: 12 bytes, must be 4489"
    bool playable = true;              // false when a file the game needs is wrong
    bool freePack = false;
    bool noGameFiles = false; // not one of the game's files is there
};

DataCheckResult checkDataDirectory(const std::string& dir);
// The problems on one line, as the game says them at start-up ("" when none).
std::string dataProblemsLine(const std::string& dir, const DataCheckResult& result);
