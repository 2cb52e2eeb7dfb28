// The display device: set-up and its failure log, present, pictures.
#include <gtest/gtest.h>

#include "core/text.h"
#include "fakeHost.h"
#include "scratchDir.h"

using DeviceTest = FakeHostTest;

TEST_F(DeviceTest, PresentExchangesTheSurfacesAndClearsNeither)
{
    // Set-up cleared both surfaces to index 0.
    EXPECT_EQ(std::count(FakeHost::shown, FakeHost::shown + 640 * 480, 0), 640 * 480);
    EXPECT_EQ(std::count(FakeHost::hidden, FakeHost::hidden + 640 * 480, 0), 640 * 480);
    display->clearSurface(BACK, 3);
    display->present();
    EXPECT_EQ(FakeHost::visiblePixel(7, 7), 3);
    // The second present tells an exchange from a copy: the 0 that set-up left on the first
    // visible surface comes back into view and the 3 returns to the back buffer. A copy would show
    // 3 again.
    display->present();
    EXPECT_EQ(FakeHost::visiblePixel(7, 7), 0);
    EXPECT_EQ(FakeHost::backPixel(7, 7), 3);
}

TEST_F(DeviceTest, PicturesReplaceTheScreenAndMissingOnesLeaveIt)
{
    ScratchDir dir;
    std::vector<uint8_t> picture(128, 0);
    picture[12] = 0x7F, picture[13] = 0x02, picture[16] = 0xDF, picture[17] = 0x01; // 639, 479
    // 0xC2 is a run whose low six bits give its length, 2, so pixels 0 and 1 become 0x11; 0x12
    // stands for itself at pixel 2. The file ends there.
    picture.insert(picture.end(), {0xC2, 0x11, 0x12});
    dir.write("logo.dta", picture);

    display->clearSurface(VISIBLE, 8);
    // The scratch directory holds no open1.dta, so neither the present count nor the visible
    // surface may change.
    showPicture("open1.dta");
    EXPECT_EQ(FakeHost::presents, 0);
    EXPECT_EQ(FakeHost::visiblePixel(0, 0), 8);

    showPicture("logo.dta");
    EXPECT_EQ(FakeHost::presents, 1);
    EXPECT_EQ(FakeHost::visiblePixel(1, 0), 0x11);
    EXPECT_EQ(FakeHost::visiblePixel(2, 0), 0x12);
    EXPECT_EQ(FakeHost::visiblePixel(3, 0), 0); // what the short file lacks is black
    EXPECT_EQ(FakeHost::backPixel(0, 0), 8);    // the old image is now the back buffer
}

TEST(DisplaySetUp, EachFailureLeavesOnlyItsTextInTheErrorFile)
{
    ScratchDir dir;
    FakeHost::install();
    const char* texts[] = {"드로우 객체 생성 실패", "해상도 설정 실패", "1차 표면 생성 실패",
                           "2차 표면 생성 실패"};
    for (int code = 1; code <= 4; ++code) {
        // A hundred old bytes go in first, so a log that appends, or overwrites without
        // truncating, fails the comparison; the last text takes only 18 bytes in cp949.
        dir.write("error.txt", std::vector<uint8_t>(100, 'x'));
        FakeHost::failure = code;
        DisplayDevice device;
        EXPECT_EQ(device.initFullScreen(640, 480, 8), 0);
        EXPECT_FALSE(device.ready());
        std::string cp949 = T(texts[code - 1]);
        EXPECT_EQ(dir.read("error.txt"), std::vector<uint8_t>(cp949.begin(), cp949.end()));
    }
    EXPECT_EQ(dir.read("error.txt").size(), std::string(T("2차 표면 생성 실패")).size());
    FakeHost::uninstall();
}
