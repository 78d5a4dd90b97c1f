/*
 * Drives the autoplay interval to both ends of its range, where a further step returns false and
 * changes nothing, and checks how it reads in seconds.
 */
#include <gtest/gtest.h>

#include "reports/autoplay.h"

namespace zrk {
namespace {

TEST(AutoPlaySpeed, StepsBetween200And10000) {
    AutoPlaySpeed speed;
    EXPECT_EQ(speed.interval(), 2000);
    // Nine steps averaging 200 cover 2000 - 200 = 1800.
    for (int i = 0; i < 9; ++i) EXPECT_TRUE(speed.faster()) << i;
    EXPECT_EQ(speed.interval(), 200);
    EXPECT_FALSE(speed.faster());
    EXPECT_EQ(speed.interval(), 200);

    speed.reset();
    // (10000 - 2000) / 200 = 40.
    for (int i = 0; i < 40; ++i) EXPECT_TRUE(speed.slower()) << i;
    EXPECT_EQ(speed.interval(), 10000);
    EXPECT_FALSE(speed.slower());
    EXPECT_EQ(speed.interval(), 10000);
}

TEST(AutoPlayRate, SecondsWithTwoDecimals) {
    EXPECT_EQ(autoPlayRateText(2000), "2.00 secs");
    EXPECT_EQ(autoPlayRateText(200), "0.20 secs");
    EXPECT_EQ(autoPlayRateText(10000), "10.00 secs");
}

} // namespace
} // namespace zrk
