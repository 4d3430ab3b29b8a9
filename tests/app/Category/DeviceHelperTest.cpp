/*
 * Runs the device predicates and the layout scale through a table of screens, configuring the
 * shared main screen before each row because the helper's calls take no size.
 */
#include <gtest/gtest.h>

#include "app/Category/DeviceHelper.h"
#include "phone/ui/Screen.h"

TEST(DeviceHelper, ScreenClassesAndLayoutScale) {
    const struct {
        double w, h, scale;
        bool pad;
        bool iPhone4, iPhone5, iPad;
        // At scale 2 the phone rows equal pixel width over 750, so 320 points give 640 / 750,
        // while 414 points at scale 3 expect 1.1.
        double adapt;
    } cases[] = {
        {320, 480, 2, false, true, true, false, 640.0 / 750},
        {320, 568, 2, false, false, true, false, 640.0 / 750},
        {375, 667, 2, false, false, false, false, 1.0},
        {375, 812, 3, false, false, false, false, 1.0},
        {414, 736, 3, false, false, false, false, 1.1},
        {768, 1024, 2, false, false, false, true, 0.8},
        {768, 1024, 1, true, false, false, true, 0.8},
        {414, 896, 2, false, false, false, false, 828.0 / 750},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + "@" + std::to_string(c.scale));
        phone::Screen::main().configure(phone::Size(c.w, c.h), c.scale, c.pad);
        EXPECT_EQ(DeviceHelper::iPhone4(), c.iPhone4);
        EXPECT_EQ(DeviceHelper::iPhone5(), c.iPhone5);
        EXPECT_EQ(DeviceHelper::iPad(), c.iPad);
        EXPECT_NEAR(DeviceHelper::adaptScale(), c.adapt, 1e-6);
    }
    // Drops the last row's 414 by 896 setup, since the main screen is shared with other tests.
    phone::Screen::main().reset();
    EXPECT_NEAR(DeviceHelper::iPhone5ScaleFactor(), 320.0 / 375, 1e-7);
    EXPECT_FALSE(DeviceHelper::machineName().empty());
}
