// keyRecording.h -- the key state seen at every keyboard poll, run-length
// coded, for --record and --replay.
//
// File layout (little-endian):
//   0  8  magic "RVMLKEYS"
//   8  2  version (1, or 2 with the comforts block)
//  10  2  flags (0)
//  12  4  size of the extra block that follows: 0, or a 4207-byte game
//         state the recorded run started from (--continue)
//  16  .. the extra block
//  version 2 only, after the extra block:
//      4  size of the comforts block
//      .. the comforts in force when the run began, "name = value" lines
//         (UTF-8): what a replay needs to take the same course
//  then runs until the end of the file, each:
//      4  polls the state lasted (at least 1)
//      1  number of keys down
//      .. their scan codes, ascending
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

constexpr uint16_t KEY_RECORDING_VERSION = 2;

struct KeyRun {
    uint32_t polls = 0;
    std::vector<uint8_t> down; // scan codes of the keys down
};

struct KeyRecording {
    std::vector<uint8_t> extra;
    // Version 2: the comforts block (possibly empty). A version-1 file was
    // made before there were comforts: its replay runs with none.
    bool hasComforts = false;
    std::string comforts;
    std::vector<KeyRun> runs;
};

std::vector<uint8_t> encodeKeyRecording(const KeyRecording& recording);
// False with a reason in `error` for a file that is not a recording, comes
// from a newer version, ends inside its header or a run, or lists a run's
// keys out of ascending order or twice.
bool decodeKeyRecording(const uint8_t* bytes, size_t size, KeyRecording& recording,
                        std::string& error);
// No recording is longer (an hour of play is a few kilobytes).
constexpr size_t KEY_RECORDING_LIMIT = 64u << 20;
// A directory, FIFO or device given as the file is refused ("cannot read"),
// a longer file as "too long".
bool loadKeyRecording(const std::string& path, KeyRecording& recording, std::string& error);

// Writes a recording as the polls come.
struct KeyRecorder {
    std::FILE* file = nullptr;
    std::string path;
    KeyRun run;          // the state of the latest polls, not yet written
    bool failed = false; // a write (or the open) failed: nothing more is written
    std::string failure; // what failed, for the end of the run
};
// False (said on stderr) when the file cannot be made or its header written.
bool openKeyRecorder(KeyRecorder& recorder, const std::string& path, std::string& error,
                     const std::vector<uint8_t>& extra = {}, bool hasComforts = false,
                     const std::string& comforts = "");
void recordKeyPoll(KeyRecorder& recorder, const uint8_t keys[256]);
// Writes the last run and closes the file; false when any write, the sync
// or the close failed (recorder.failure says which), also for an open that
// failed. Every write is checked: the first failure is said on stderr.
bool closeKeyRecorder(KeyRecorder& recorder);

// Feeds a recording back poll by poll.
struct KeyReplay {
    KeyRecording recording;
    size_t run = 0;
    uint32_t used = 0; // polls already taken from the current run
};
// Fills `keys` with the next poll's state; false once the recording is used up.
bool replayKeyPoll(KeyReplay& replay, uint8_t keys[256]);
