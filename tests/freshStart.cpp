// Every unit test starts from the game as the program starts, whatever ran
// before it in the same process: one reset of the game's mutable globals.
#include <gtest/gtest.h>

#include "shell/shell.h"

namespace {

class FreshStart : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { resetGameForTests(); }
};

const bool INSTALLED = (testing::UnitTest::GetInstance()->listeners().Append(new FreshStart), true);

} // namespace
