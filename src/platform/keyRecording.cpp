// keyRecording.cpp -- writing and reading key recordings.
#include "platform/keyRecording.h"

#include <cstring>

#include <fstream>
#include <iterator>

namespace {

// Stores keyboard polls as runs: a poll count, the number of keys held and their codes, repeated
// after a header and an optional extra block. The recorder keeps the current run in memory and
// writes it when the held keys change or the recorder is closed. Replay walks the decoded runs and
// hands out one poll per call. Header and runs go through the same helpers whether a recording is
// encoded whole or written as it grows.
constexpr char MAGIC[8] = {'R', 'V', 'M', 'L', 'K', 'E', 'Y', 'S'};
// Eight bytes of MAGIC, two of version, two of zero and four for the size of the extra block.
constexpr size_t HEADER_SIZE = 16;

void put16(std::vector<uint8_t>& out, uint32_t v)
{
    // The low byte goes first whatever the machine's own order: 0x1234 is written as 34 12.
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

uint32_t get16(const uint8_t* p)
{
    return p[0] | p[1] << 8;
}
uint32_t get32(const uint8_t* p)
{
    return get16(p) | get16(p + 2) << 16;
}

void encodeRun(std::vector<uint8_t>& out, const KeyRun& run)
{
    put32(out, run.polls);
    out.push_back(static_cast<uint8_t>(run.down.size()));
    out.insert(out.end(), run.down.begin(), run.down.end());
}

std::vector<uint8_t> header(const std::vector<uint8_t>& extra)
{
    std::vector<uint8_t> out(MAGIC, MAGIC + 8);
    put16(out, KEY_RECORDING_VERSION);
    put16(out, 0);
    put32(out, static_cast<uint32_t>(extra.size()));
    out.insert(out.end(), extra.begin(), extra.end());
    return out;
}

std::vector<uint8_t> downKeys(const uint8_t keys[256])
{
    std::vector<uint8_t> down;
    // Codes are collected in rising order, so the same held keys give equal vectors, which
    // recordKeyPoll relies on when it compares them.
    for (int code = 0; code < 256; ++code)
        if (keys[code]) down.push_back(static_cast<uint8_t>(code));
    return down;
}

} // namespace

std::vector<uint8_t> encodeKeyRecording(const KeyRecording& recording)
{
    std::vector<uint8_t> out = header(recording.extra);
    for (const KeyRun& run : recording.runs)
        encodeRun(out, run);
    return out;
}

bool decodeKeyRecording(const uint8_t* bytes, size_t size, KeyRecording& recording,
                        std::string& error)
{
    // Cleared before any check, so after a failure the caller's old recording is gone and runs
    // read before the fault may remain.
    recording = KeyRecording();
    if (size < HEADER_SIZE || std::memcmp(bytes, MAGIC, 8) != 0) {
        error = "not a key recording";
        return false;
    }
    uint32_t version = get16(bytes + 8);
    if (version == 0 || version > KEY_RECORDING_VERSION) {
        error = "key recording of version " + std::to_string(version) +
                ", this program reads version " + std::to_string(KEY_RECORDING_VERSION);
        return false;
    }
    uint32_t extra = get32(bytes + 12);
    // Subtracting from size, already known to cover the header, avoids a sum that a huge extra
    // could overflow.
    if (extra > size - HEADER_SIZE) {
        error = "key recording ends inside its header";
        return false;
    }
    recording.extra.assign(bytes + HEADER_SIZE, bytes + HEADER_SIZE + extra);
    for (size_t at = HEADER_SIZE + extra; at < size;) {
        KeyRun run;
        // A run needs five bytes before its key count at offset 4 may be read, hence the order of
        // the tests. With 7 bytes left and a count of 2, the run just fits.
        if (size - at < 5 || size - at - 5 < bytes[at + 4]) {
            error = "key recording cut short at byte " + std::to_string(at);
            return false;
        }
        run.polls = get32(bytes + at);
        run.down.assign(bytes + at + 5, bytes + at + 5 + bytes[at + 4]);
        if (run.polls == 0) {
            error = "key recording has an empty run at byte " + std::to_string(at);
            return false;
        }
        // Must come before the move below, which leaves run.down without a dependable size.
        at += 5 + run.down.size();
        recording.runs.push_back(std::move(run));
    }
    return true;
}

bool loadKeyRecording(const std::string& path, KeyRecording& recording, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        error = "cannot read " + path;
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    if (!decodeKeyRecording(bytes.data(), bytes.size(), recording, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool openKeyRecorder(KeyRecorder& recorder, const std::string& path, std::string& error,
                     const std::vector<uint8_t>& extra)
{
    recorder = KeyRecorder();
    recorder.file = std::fopen(path.c_str(), "wb");
    if (!recorder.file) {
        error = "cannot write " + path;
        return false;
    }
    std::vector<uint8_t> head = header(extra);
    std::fwrite(head.data(), 1, head.size(), recorder.file);
    return true;
}

namespace {

void flushRun(KeyRecorder& recorder)
{
    // A count of zero means no run is open, so nothing is written and a file never gets an empty
    // run from here.
    if (recorder.run.polls == 0) return;
    std::vector<uint8_t> out;
    encodeRun(out, recorder.run);
    std::fwrite(out.data(), 1, out.size(), recorder.file);
    recorder.run.polls = 0;
}

} // namespace

void recordKeyPoll(KeyRecorder& recorder, const uint8_t keys[256])
{
    if (!recorder.file) return;
    std::vector<uint8_t> down = downKeys(keys);
    // A run at the largest 32-bit count is closed even if the keys are unchanged, because one more
    // poll would wrap it to zero.
    if (recorder.run.polls == 0xFFFFFFFFu || (recorder.run.polls && down != recorder.run.down))
        flushRun(recorder);
    if (recorder.run.polls == 0) recorder.run.down = std::move(down);
    ++recorder.run.polls;
}

void closeKeyRecorder(KeyRecorder& recorder)
{
    if (!recorder.file) return;
    // The last run exists only in memory until now; closing without this would lose the polls
    // since the last change.
    flushRun(recorder);
    std::fclose(recorder.file);
    recorder.file = nullptr;
}

bool replayKeyPoll(KeyReplay& replay, uint8_t keys[256])
{
    std::memset(keys, 0, 256);
    const auto& runs = replay.recording.runs;
    // For runs of 3 and 2 polls, the fourth call moves to the second run and the sixth returns
    // false with all keys up.
    while (replay.run < runs.size() && replay.used >= runs[replay.run].polls) {
        ++replay.run;
        replay.used = 0;
    }
    if (replay.run >= runs.size()) return false;
    // Only whether a key was down is recorded, so each held key comes back as 0x80 whatever
    // nonzero value it had.
    for (uint8_t code : runs[replay.run].down)
        keys[code] = 0x80;
    ++replay.used;
    return true;
}
