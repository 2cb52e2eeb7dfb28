// keyRecording.cpp -- writing and reading key recordings.
#include "platform/keyRecording.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "platform/posixCalls.h"

namespace {

// Stores the keys held at each poll as runs, a count of equal polls in a row with the codes that
// were down, and plays them back. While recording, a run grows in memory and goes to the file once
// the keys change, its count is full or the recorder is closed, so closing is needed to keep the
// last run. Loading checks the whole file before a replay hands out its runs poll by poll. Writer
// and reader share one byte layout, low byte first, so a change to one must be made in the other.
constexpr char MAGIC[8] = {'R', 'V', 'M', 'L', 'K', 'E', 'Y', 'S'};
// 8 bytes of MAGIC, 2 of version, 2 zero bytes and 4 for the length of the extra bytes that
// follow.
constexpr size_t HEADER_SIZE = 16;

void put16(std::vector<uint8_t>& out, uint32_t v)
{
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

// Takes 5 bytes plus one for each key: three polls with code 200 down become 3, 0, 0, 0, 1, 200.
void encodeRun(std::vector<uint8_t>& out, const KeyRun& run)
{
    put32(out, run.polls);
    out.push_back(static_cast<uint8_t>(run.down.size()));
    out.insert(out.end(), run.down.begin(), run.down.end());
}

// A recording without comforts keeps the first version's layout.
std::vector<uint8_t> header(const std::vector<uint8_t>& extra, bool hasComforts,
                            const std::string& comforts)
{
    std::vector<uint8_t> out(MAGIC, MAGIC + 8);
    put16(out, hasComforts ? 2 : 1);
    put16(out, 0);
    put32(out, static_cast<uint32_t>(extra.size()));
    out.insert(out.end(), extra.begin(), extra.end());
    if (hasComforts) {
        put32(out, static_cast<uint32_t>(comforts.size()));
        out.insert(out.end(), comforts.begin(), comforts.end());
    }
    return out;
}

// Counting up yields the codes in ascending order, which the decoder demands and the comparison in
// recordKeyPoll relies on.
std::vector<uint8_t> downKeys(const uint8_t keys[256])
{
    std::vector<uint8_t> down;
    for (int code = 0; code < 256; ++code)
        if (keys[code]) down.push_back(static_cast<uint8_t>(code));
    return down;
}

} // namespace

std::vector<uint8_t> encodeKeyRecording(const KeyRecording& recording)
{
    std::vector<uint8_t> out = header(recording.extra, recording.hasComforts, recording.comforts);
    for (const KeyRun& run : recording.runs)
        encodeRun(out, run);
    return out;
}

bool decodeKeyRecording(const uint8_t* bytes, size_t size, KeyRecording& recording,
                        std::string& error)
{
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
    // Compared with what is left rather than added to the offset, so a huge length cannot wrap
    // around; size is at least HEADER_SIZE by now.
    if (extra > size - HEADER_SIZE) {
        error = "key recording ends inside its header";
        return false;
    }
    recording.extra.assign(bytes + HEADER_SIZE, bytes + HEADER_SIZE + extra);
    size_t at = HEADER_SIZE + extra;
    if (version >= 2) {
        if (size - at < 4 || get32(bytes + at) > size - at - 4) {
            error = "key recording ends inside its header";
            return false;
        }
        uint32_t length = get32(bytes + at);
        recording.hasComforts = true;
        recording.comforts.assign(reinterpret_cast<const char*>(bytes + at + 4), length);
        at += 4 + length;
    }
    while (at < size) {
        KeyRun run;
        // Byte 4 of a run is its key count: with 6 bytes left and a count of 2, 1 < 2 reports the
        // cut.
        if (size - at < 5 || size - at - 5 < bytes[at + 4]) {
            error = "key recording cut short at byte " + std::to_string(at);
            return false;
        }
        run.polls = get32(bytes + at);
        run.down.assign(bytes + at + 5, bytes + at + 5 + bytes[at + 4]);
        // The keys of a run are listed in ascending order, each once.
        for (size_t i = 1; i < run.down.size(); ++i) {
            if (run.down[i] <= run.down[i - 1]) {
                error = "key recording's run at byte " + std::to_string(at) +
                        " lists its keys out of order or twice";
                return false;
            }
        }
        if (run.polls == 0) {
            error = "key recording has an empty run at byte " + std::to_string(at);
            return false;
        }
        at += 5 + run.down.size();
        recording.runs.push_back(std::move(run));
    }
    return true;
}

bool loadKeyRecording(const std::string& path, KeyRecording& recording, std::string& error)
{
    std::vector<uint8_t> bytes;
    std::string why;
    // One byte more than the limit is let in so that the next check can tell a file that is too
    // long from one that just fits.
    if (!readRegularFile(path, bytes, KEY_RECORDING_LIMIT + 1, why)) {
        error = "cannot read " + path + " (" + why + ")";
        return false;
    }
    if (bytes.size() > KEY_RECORDING_LIMIT) {
        error = path + ": too long (a key recording holds at most 64 MiB)";
        return false;
    }
    if (!decodeKeyRecording(bytes.data(), bytes.size(), recording, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

namespace {

// The first failed write is said at once; the run goes on unrecorded and
// ends with the failure (exit code 1), never as a good recording.
bool put(KeyRecorder& recorder, const std::vector<uint8_t>& bytes)
{
    if (recorder.failed) return false;
    // Flushing after each piece hands it to the system at once, so a crash of the program loses at
    // most the run still being counted.
    if (std::fwrite(bytes.data(), 1, bytes.size(), recorder.file) == bytes.size() &&
        std::fflush(recorder.file) == 0)
        return true;
    recorder.failed = true;
    recorder.failure = "cannot write the recording " + recorder.path + ": " + std::strerror(errno);
    std::fprintf(stderr, "ravmel: %s; the run goes on unrecorded\n", recorder.failure.c_str());
    return false;
}

void flushRun(KeyRecorder& recorder)
{
    if (recorder.run.polls == 0) return;
    std::vector<uint8_t> out;
    encodeRun(out, recorder.run);
    put(recorder, out);
    recorder.run.polls = 0;
}

} // namespace

bool openKeyRecorder(KeyRecorder& recorder, const std::string& path, std::string& error,
                     const std::vector<uint8_t>& extra, bool hasComforts,
                     const std::string& comforts)
{
    recorder = KeyRecorder();
    recorder.path = path;
    std::string why;
    recorder.file = platformOpenOutputStream(path, why);
    if (!recorder.file) {
        recorder.failed = true;
        recorder.failure = error = "cannot write " + path + ": " + why;
        std::fprintf(stderr, "ravmel: %s; the run goes on unrecorded\n", error.c_str());
        return false;
    }
    // The file starts as the encoding of a recording with no runs yet.
    KeyRecording empty{extra, hasComforts, comforts, {}};
    // After a failed header the file stays open until closeKeyRecorder, while recordKeyPoll
    // ignores the polls.
    if (!put(recorder, encodeKeyRecording(empty))) error = recorder.failure;
    return !recorder.failed;
}

void recordKeyPoll(KeyRecorder& recorder, const uint8_t keys[256])
{
    if (!recorder.file || recorder.failed) return;
    std::vector<uint8_t> down = downKeys(keys);
    // Polls with nothing, nothing, Up: the third differs, so a run of 2 is written and a new one
    // begins. A full count also ends the run, before the increment could wrap it to 0.
    if (recorder.run.polls == 0xFFFFFFFFu || (recorder.run.polls && down != recorder.run.down))
        flushRun(recorder);
    if (recorder.run.polls == 0) recorder.run.down = std::move(down);
    ++recorder.run.polls;
}

bool closeKeyRecorder(KeyRecorder& recorder)
{
    if (recorder.file) {
        flushRun(recorder);
        // EINVAL is let pass because fsync gives it for files that cannot be synced, such as a
        // pipe.
        bool synced = recorder.failed || ::fsync(::fileno(recorder.file)) == 0 || errno == EINVAL;
        // fclose comes first in the condition so that the file is closed even when the sync
        // failed.
        if (std::fclose(recorder.file) != 0 || !synced) {
            if (!recorder.failed)
                recorder.failure =
                    "cannot write the recording " + recorder.path + ": " + std::strerror(errno);
            recorder.failed = true;
        }
        recorder.file = nullptr;
    }
    return !recorder.failed;
}

bool replayKeyPoll(KeyReplay& replay, uint8_t keys[256])
{
    std::memset(keys, 0, 256);
    const auto& runs = replay.recording.runs;
    // A used-up run is left at the next poll, not at its last one: with runs of 2 and 1 polls, the
    // third call moves on to the second run and the fourth returns false with no keys down.
    while (replay.run < runs.size() && replay.used >= runs[replay.run].polls) {
        ++replay.run;
        replay.used = 0;
    }
    if (replay.run >= runs.size()) return false;
    for (uint8_t code : runs[replay.run].down)
        keys[code] = 0x80;
    ++replay.used;
    return true;
}
