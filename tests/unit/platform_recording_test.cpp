// Key recordings: what is written comes back poll for poll, and damaged or
// newer files are refused with a reason.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/keyRecording.h"

namespace {

// Key polls go out to a recording and come back, through a file or as bytes in memory, and must
// match what went in. somePolls gives the key codes down at each poll, and fill turns one such
// list into the 256-byte state that the recorder takes and the replay gives back. The refusal
// tests start from a valid encoding, alter a copy and compare the exact message, so a change to
// the layout moves the byte offsets quoted there.
std::vector<std::vector<uint8_t>> somePolls()
{
    // Nothing, Enter held three polls, Enter with Up, nothing, Esc.
    std::vector<std::vector<uint8_t>> polls = {{}, {}, {28}, {28}, {28}, {28, 200}, {}, {1}};
    return polls;
}

void fill(const std::vector<uint8_t>& down, uint8_t keys[256])
{
    // Callers reuse one buffer from poll to poll, so without the clearing a key of an earlier poll
    // would still read as down.
    std::memset(keys, 0, 256);
    for (uint8_t code : down)
        keys[code] = 0x80;
}

} // namespace

TEST(KeyRecording, RecordsAndReplaysEveryPoll)
{
    std::string path = (std::filesystem::temp_directory_path() /
                        ("ravmel_rec_" + std::to_string(getpid()) + ".keys"))
                           .string();
    KeyRecorder recorder;
    std::string error;
    ASSERT_TRUE(openKeyRecorder(recorder, path, error)) << error;
    uint8_t keys[256];
    for (const auto& down : somePolls()) {
        fill(down, keys);
        recordKeyPoll(recorder, keys);
    }
    // The recorder is closed before the load opens the same path, so that the file is complete
    // when read.
    closeKeyRecorder(recorder);

    KeyReplay replay;
    ASSERT_TRUE(loadKeyRecording(path, replay.recording, error)) << error;
    // The eight polls fold into two empty, three of {28}, one of {28, 200}, one empty and one of
    // {1}.
    EXPECT_EQ(replay.recording.runs.size(), 5u); // run-length coded
    for (const auto& down : somePolls()) {
        uint8_t expected[256];
        fill(down, expected);
        ASSERT_TRUE(replayKeyPoll(replay, keys));
        // All 256 bytes are compared, so releases count too: the empty poll after {28, 200} must
        // clear both keys from the reused buffer.
        EXPECT_EQ(std::memcmp(keys, expected, 256), 0);
    }
    EXPECT_FALSE(replayKeyPoll(replay, keys)); // used up: the run ends
    std::remove(path.c_str());
}

TEST(KeyRecording, KeepsTheExtraBlockAndRunsThroughEncoding)
{
    KeyRecording recording;
    recording.extra = {1, 2, 3};
    // 70000 polls do not fit in 16 bits, so this run fails if the count is ever narrowed.
    recording.runs = {{5, {}}, {1, {42, 200}}, {70000, {57}}};
    std::vector<uint8_t> bytes = encodeKeyRecording(recording);
    // Header 16, extra block 3, then per run a four-byte count, a key-count byte and one byte per
    // key: 5 + 0, 5 + 2 and 5 + 1.
    ASSERT_EQ(bytes.size(), 16u + 3 + 5 + 7 + 6);
    // Numbers are stored low byte first: the version at byte 8, the length of the extra block at
    // byte 12.
    EXPECT_EQ(std::memcmp(bytes.data(), "RVMLKEYS\x01\x00\x00\x00\x03\x00\x00\x00", 16), 0);
    KeyRecording back;
    std::string error;
    ASSERT_TRUE(decodeKeyRecording(bytes.data(), bytes.size(), back, error)) << error;
    EXPECT_EQ(back.extra, recording.extra);
    ASSERT_EQ(back.runs.size(), 3u);
    EXPECT_EQ(back.runs[2].polls, 70000u);
    EXPECT_EQ(back.runs[1].down, (std::vector<uint8_t>{42, 200}));
}

TEST(KeyRecording, CarriesTheComfortsInTheSecondVersion)
{
    KeyRecording recording;
    recording.extra = {9};
    recording.hasComforts = true;
    recording.comforts = "quick_save = yes\n";
    recording.runs = {{2, {67}}};
    std::vector<uint8_t> bytes = encodeKeyRecording(recording);
    // The comforts add a four-byte length and their 17 characters between the one-byte extra block
    // and the run.
    ASSERT_EQ(bytes.size(), 16u + 1 + 4 + 17 + 6);
    EXPECT_EQ(bytes[8], 2);
    KeyRecording back;
    std::string error;
    ASSERT_TRUE(decodeKeyRecording(bytes.data(), bytes.size(), back, error)) << error;
    EXPECT_TRUE(back.hasComforts);
    EXPECT_EQ(back.comforts, recording.comforts);
    EXPECT_EQ(back.extra, recording.extra);
    ASSERT_EQ(back.runs.size(), 1u);
    // Without comforts the file is the first version's, byte for byte.
    recording.hasComforts = false;
    // The comforts text is still set here, so it is the flag alone that picks the version.
    EXPECT_EQ(encodeKeyRecording(recording)[8], 1);
}

TEST(KeyRecording, RefusesDamagedAndNewerFiles)
{
    KeyRecording recording;
    recording.runs = {{3, {28}}, {2, {}}};
    // 27 bytes long: the header, a six-byte run at 16 and a five-byte run at 22. The offsets in
    // the messages below follow from this.
    const std::vector<uint8_t> good = encodeKeyRecording(recording);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* error;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, "not a key recording"});
    auto bad = good;
    bad[0] = 'X';
    cases.push_back({"magic", bad, "not a key recording"});
    bad = good;
    bad[8] = 3;
    cases.push_back({"version", bad, "key recording of version 3, this program reads version 2"});
    bad.assign(good.begin(), good.begin() + 16);
    bad[8] = 2; // a second version's file whose comforts block is missing
    cases.push_back({"comforts", bad, "key recording ends inside its header"});
    bad = good;
    // The header now claims 200 extra bytes where only 11 follow it.
    bad[12] = 200;
    cases.push_back({"extra", bad, "key recording ends inside its header"});
    bad = good;
    bad.pop_back();
    cases.push_back({"cut run", bad, "key recording cut short at byte 22"});
    bad = good;
    // Leaves two of the four count bytes of the second run; the message names where the run
    // starts, not where the bytes end.
    bad.resize(good.size() - 3);
    cases.push_back({"cut count", bad, "key recording cut short at byte 22"});
    bad = good;
    bad.insert(bad.end(), {0, 0, 0, 0, 0});
    cases.push_back({"empty run", bad, "key recording has an empty run at byte 27"});
    // Keys within a run must strictly ascend: the lists break this by a descent, a repeat, and a
    // descent after a good first pair.
    for (std::vector<uint8_t> keys : {std::vector<uint8_t>{200, 28}, {28, 28}, {1, 57, 30}}) {
        bad = good;
        bad.insert(bad.end(), {1, 0, 0, 0, uint8_t(keys.size())});
        bad.insert(bad.end(), keys.begin(), keys.end());
        cases.push_back({"keys out of order", bad,
                         "key recording's run at byte 27 lists its keys out of order or twice"});
    }
    for (const Case& c : cases) {
        KeyRecording out;
        std::string error;
        EXPECT_FALSE(decodeKeyRecording(c.bytes.data(), c.bytes.size(), out, error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
}

// A file over the limit is refused as too long, never read as a cut one.
TEST(KeyRecording, AFileOverTheLimitIsTooLong)
{
    std::string path = ::testing::TempDir() + "ravmel-long-" + std::to_string(::getpid()) + ".keys";
    KeyRecording recording;
    recording.runs = {{3, {28}}};
    std::vector<uint8_t> bytes = encodeKeyRecording(recording);
    // The padding zeros would decode as an empty run at byte 22, so the message checked below
    // proves that the size was what got the file refused.
    bytes.resize(KEY_RECORDING_LIMIT + 1, 0);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    KeyRecording out;
    std::string error;
    EXPECT_FALSE(loadKeyRecording(path, out, error));
    EXPECT_EQ(error, path + ": too long (a key recording holds at most 64 MiB)");
    std::filesystem::remove(path);
}
