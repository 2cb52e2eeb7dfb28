// A note (a message shown without a wait) at the end of a command stays over
// the field's and the battle's frames until a key goes down or another
// message comes: by the rules the next frame wiped it before it was read.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "battle/battle.h"
#include "core/gameState.h"
#include "fakeHost.h"
#include "scratchDir.h"
#include "townsScreenWatch.h"
#include "widgets/widgets.h"
#include "world/world.h"

using namespace townsTest;

namespace {

// Text pixels (colour 15) in the message window of the visible image.
int windowText()
{
    int count = 0;
    for (int y = WINDOW_TOP; y < WINDOW_BOTTOM; ++y)
        for (int x = WINDOW_LEFT; x < WINDOW_RIGHT; ++x)
            count += FakeHost::visiblePixel(x, y) == 15;
    return count;
}

class KeptNote : public FakeHostTest {
  protected:
    ScratchDir dir;
    void SetUp() override
    {
        FakeHostTest::SetUp();
        writeText(dir, "say.txt", sayFile({"076", "077", "094", "096", "115", "170", "093"}));
        std::memset(&gameState, 0, sizeof gameState);
        std::memset(&fieldMap, 0, sizeof fieldMap);
        gameState.mapNumber = 9;
        gameState.partySize = 1;
        HeroRecord& hero = gameState.heroes[0];
        std::snprintf(hero.name, sizeof hero.name, "hero");
        hero.job = 1;
        hero.hp = 50;
        hero.hpMax = 100;
        hero.defenceSpells[0].kind = 1;
        hero.defenceSpells[0].mpCost = 50;
        gameState.inventory[0].kind = 19;
        gameState.inventory[0].value = 10;
        gameState.inventory[0].count = 1;
        // Keys run out: the machine asks to quit, so an unforeseen wait ends.
        FakeHost::onPoll = [](int) {
            if (FakeHost::script.empty()) FakeHost::quit = true;
        };
    }
    void press(std::initializer_list<int> keys)
    {
        for (int key : keys) {
            FakeHost::script.push_back({key});
            FakeHost::script.push_back({});
        }
    }
};

} // namespace

TEST_F(KeptNote, ANoteStaysOverTheFramesUntilAKeyGoesDown)
{
    const struct {
        const char* what;
        std::initializer_list<int> keys;
        std::function<void()> command;
        std::function<void()> frame;
    } cases[] = {
        {"F5 finds nothing a 무사 can learn (\"077\")", {KEY_ENTER}, learnFromBag, drawFieldView},
        {"a remedy's result (\"170\")", {KEY_ENTER, KEY_ENTER}, useItem, drawFieldView},
        {"a spell refused for its 도력 (\"094\")",
         {KEY_ENTER, KEY_ENTER},
         castFieldSpell,
         drawFieldView},
        {"a battle's refusal (\"093\")", {}, [] { showMessage("093"); }, drawBattleView},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::memset(previousKeys, 0, sizeof previousKeys); // a fresh press for each menu
        press(c.keys);
        c.command();
        ASSERT_LE(FakeHost::script.size(), 1u) << "the command did not take its keys";
        FakeHost::script.clear(); // the last key's release
        ASSERT_GT(windowText(), 0) << "no note";
        for (int frame = 0; frame < 3; ++frame) {
            c.frame();
            EXPECT_GT(windowText(), 0) << "the note was wiped at frame " << frame;
        }
        FakeHost::script = {{}};
        EXPECT_EQ(readKey(), -1); // no key: still kept
        c.frame();
        EXPECT_GT(windowText(), 0);
        FakeHost::script = {{KEY_SPACE}, {}};
        EXPECT_EQ(readKey(), KEY_SPACE);
        c.frame();
        EXPECT_EQ(windowText(), 0) << "the note outlived the key";
        readKey();
        ASSERT_FALSE(gameQuitting()) << "keys ran out";
    }
}

// A message that waits for its key is cleared by the rules and not kept; a
// screen presented in between (another scene) ends the note too.
TEST_F(KeptNote, OnlyANoteStillOnTheScreenIsKept)
{
    showMessage("096");
    display->present(); // some other screen came and went
    drawFieldView();
    EXPECT_EQ(windowText(), 0);

    showMessage("096");
    showMessage("077"); // the next message takes its place
    drawFieldView();
    EXPECT_GT(windowText(), 0);
    FakeHost::script = {{KEY_ENTER}, {}};
    showMessageThenWait("094");
    drawFieldView();
    EXPECT_EQ(windowText(), 0);
}
