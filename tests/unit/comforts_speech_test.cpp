// The speech comfort against a recording stub: what the widgets say, what the
// screen's texts gather into, the keys it takes, and silence while it is off.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "comforts/comforts.h"
#include "comforts/comfortsInside.h"
#include "core/comfortSettings.h"
#include "core/speech.h"
#include "core/text.h"
#include "fakeHost.h"
#include "widgets/widgets.h"

namespace {

// Everything spoken in these tests lands here instead of in a voice: the fixture points
// speechOutput at a stub that appends each utterance in order. Tests draw text, run widgets or
// feed key tables, then compare this list, so it must be emptied before each one.
std::vector<std::pair<std::string, bool>> heard; // (UTF-8 text, cut off what came before)

void record(const std::string& utf8, bool interrupt)
{
    heard.emplace_back(utf8, interrupt);
}

class Speech : public FakeHostTest {
  protected:
    void SetUp() override
    {
        // The reset comes before the switch and the recorder are set, so nothing it does can undo
        // them.
        FakeHostTest::SetUp();
        resetSpeech();
        speechOn = true;
        speechOutput = record;
        heard.clear();
        std::memset(MenuTextBuffer, 0, sizeof MenuTextBuffer);
        // A widget still waiting for a key after 5000 polls is ended by a quit, so a wrong key
        // script fails instead of hanging.
        FakeHost::onPoll = [](int n) {
            if (n > 5000) FakeHost::quit = true;
        };
    }
    void TearDown() override
    {
        resetSpeech();
        // The settings are global, so a switch set by one test would otherwise still hold in the
        // next.
        activeComforts = ComfortSettings{};
        FakeHostTest::TearDown();
    }
    static std::vector<std::string> texts()
    {
        std::vector<std::string> out;
        for (const auto& entry : heard)
            out.push_back(entry.first);
        return out;
    }
};

std::vector<std::string> cp949Lines(std::initializer_list<const char*> utf8)
{
    std::vector<std::string> lines;
    for (const char* line : utf8)
        lines.push_back(T(line));
    return lines;
}

} // namespace

TEST_F(Speech, MessagePagesAreSaidWholeEachCuttingOffTheOneBefore)
{
    // Enter stays down throughout, so no page waits for a script. Seven lines give two utterances:
    // the first five, then the sixth alone, since the seventh is only spaces.
    FakeHost::held = {KEY_ENTER};
    showLinesThenWait(cp949Lines({"하나", "둘", "셋", "넷", "다섯", "여섯", "     "}));
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], std::make_pair(std::string("하나 둘 셋 넷 다섯"), true));
    EXPECT_EQ(heard[1], std::make_pair(std::string("여섯"), true));
    // The window's own lines are not gathered again as screen texts.
    sayDrawnTexts();
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(Speech, MenuSaysWhatStandsAboveItThenTheRowUnderTheCursor)
{
    drawText(VISIBLE, 100, 60, T("무기를산다"), 15);
    setMenuRow(0, T("죽도"));
    setMenuRow(1, T("나무활"));
    setMenuRow(2, T("모자"));
    // The empty polls let a key go between presses, so the second Down counts as a new press. The
    // cursor runs 0, 1, 2, 1, and Enter takes row 1, spoken as 2/3 because speech counts from one.
    for (std::set<int> poll :
         {std::set<int>{KEY_DOWN}, {}, {KEY_DOWN}, {}, {KEY_UP}, {}, {KEY_ENTER}})
        FakeHost::script.push_back(poll);
    EXPECT_EQ(selectFromMenu(280, 100, 3, 15, 4), 1);
    EXPECT_EQ(texts(), (std::vector<std::string>{"무기를산다", "죽도, 1/3", "나무활, 2/3",
                                                 "모자, 3/3", "나무활, 2/3"}));
    EXPECT_FALSE(heard[1].second) << "the first row comes after the title";
    EXPECT_TRUE(heard[2].second) << "a move cuts off the row before";
}

TEST_F(Speech, ScreenTextsAreSaidColumnByColumnAndOnlyWhenTheyChange)
{
    auto drawBars = [](const char* secondHp) {
        // Names are drawn first and numbers below them, 10 pixels further left, yet each name must
        // be said with its own number despite the offset and the drawing order.
        drawText(BACK, 200, 400, T("바우"), 15);
        drawText(BACK, 300, 400, T("연화"), 15);
        drawText(BACK, 190, 420, "HP : 90/ 90", 15);
        drawText(BACK, 290, 420, secondHp, 15);
    };
    drawBars("HP : 80/ 80");
    sayDrawnTexts();
    drawBars("HP : 80/ 80");
    sayDrawnTexts(); // nothing new: nothing said
    drawBars("HP : 72/ 80");
    sayDrawnTexts();
    // The third drawing changes one number, so only that is said, led by its column's name to tell
    // whose it is.
    EXPECT_EQ(texts(), (std::vector<std::string>{"바우, HP : 90/ 90, 연화, HP : 80/ 80",
                                                 "연화 HP : 72/ 80"}));
}

TEST_F(Speech, AnotherPageInTheSamePlacesIsSaidWholeEvenWhereAFigureIsTheSame)
{
    // Two heroes' status pages, one after the other, with the same defence.
    auto page = [](const char* name, const char* hp) {
        drawText(VISIBLE, 100, 100, T(name), 15);
        drawText(VISIBLE, 100, 120, hp, 15);
        // This text is the same at the same place on both pages, yet it is repeated because the
        // name above it has changed.
        drawText(VISIBLE, 100, 140, T("방어력 12"), 15);
        sayDrawnTexts();
    };
    page("바우", "HP 90");
    page("연화", "HP 80");
    EXPECT_EQ(texts(),
              (std::vector<std::string>{"바우, HP 90, 방어력 12", "연화, HP 80, 방어력 12"}));
}

TEST_F(Speech, OffSaysAndTracesNothingAndTakesNoKey)
{
    // The recorder stays connected, so anything spoken despite the switch would show up in the
    // list.
    speechOn = false;
    FakeHost::held = {KEY_ENTER};
    showLinesThenWait(cp949Lines({"하나"}));
    drawText(VISIBLE, 10, 10, "HP", 15);
    sayDrawnTexts();
    speak(T("하나"));
    EXPECT_TRUE(heard.empty());
    // Searching backwards from position 0 can match only at the start, so this rejects just the
    // traces that begin with the prefix.
    for (const std::string& line : FakeHost::traces)
        EXPECT_NE(line.rfind("text ", 0), 0u) << line;
    // The comfort's keys reach the game as any key does.
    uint8_t keys[256] = {};
    keys[WHERE_AM_I_KEY] = keys[REPEAT_KEY] = 0x80;
    takeSpeechKeys(keys);
    EXPECT_TRUE(keys[WHERE_AM_I_KEY] && keys[REPEAT_KEY]);
}

TEST_F(Speech, ItsKeysAreTakenFromEveryPollAndActAsTheyGoDown)
{
    activeComforts.values["speech"] = "on";
    startSpeechIfOn(); // headless: the trace is the voice
    // Set again after the start, so the recorder listens whatever output the start chose.
    speechOutput = record;
    speak(T("보물을 찾았다!"));
    auto poll = [](std::initializer_list<int> down) {
        uint8_t keys[256] = {};
        for (int code : down)
            keys[code] = 0x80;
        takeSpeechKeys(keys);
        std::vector<int> left;
        for (int code = 0; code < 256; ++code)
            if (keys[code]) left.push_back(code);
        // What remains is what the game would see of this poll.
        return left;
    };
    EXPECT_TRUE(poll({REPEAT_KEY}).empty());
    EXPECT_TRUE(poll({REPEAT_KEY}).empty()); // held: said once, as it went down
    EXPECT_TRUE(poll({}).empty());
    EXPECT_EQ(poll({REPEAT_KEY, KEY_ENTER}), std::vector<int>{KEY_ENTER});
    // One from speak itself and one from each of the two times the repeat key went down; the held
    // poll added none.
    EXPECT_EQ(texts(), (std::vector<std::string>(3, "보물을 찾았다!")));
    EXPECT_TRUE(poll({WHERE_AM_I_KEY}).empty());
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_NE(heard[3].first.find("보고 있다."), std::string::npos) << heard[3].first;
}
