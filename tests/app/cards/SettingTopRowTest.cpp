// The target editor's opening row: a white 60-point row with its title and a hidden switch.
#include <gtest/gtest.h>

#include "app/cards/ZRSettingTopView.h"
#include "tests/app/Foundation/ShellFixture.h"
#include "tests/phone/graphics/PixelAssertions.h"

using zestrel::testing::ShellTest;

// Lays the row out in a window at two widths, checks its geometry and text, then renders it and
// counts dark pixels, so a switch that reports itself hidden but still draws fails too.
TEST_F(ShellTest, SettingTopRowShowsItsTitleWithTheSwitchOffAndHidden) {
    for (double width : {375.0, 320.0}) {
        SCOPED_TRACE(width);
        auto row = std::make_shared<ZRSettingTopView>(width, phone::Point(0, 74));
        window->addSubview(row);
        window->layoutIfNeeded();
        EXPECT_EQ(row->frame(), phone::Rect(0, 74, width, 60));
        auto* title = row->titleLabel();
        EXPECT_EQ(title->text(), "设定打卡目标");
        EXPECT_EQ(title->font().pointSize(), 16);
        EXPECT_EQ(title->textColor(), phone::Color::fromRGB255(105, 104, 111));
        EXPECT_EQ(title->frame().midY(), 30);
        auto* sw = row->switchItem();
        EXPECT_TRUE(sw->isHidden());
        EXPECT_FALSE(sw->isSwirchOn());
        EXPECT_EQ(sw->center(), phone::Point(width - 44, 30));

        // White, the title's ink on it, nothing of the hidden switch.
        auto img = row->snapshotImage(2, false);
        ASSERT_TRUE(img);
        // Takes a rect in the row's points and doubles it to match the 2x snapshot. A pixel counts
        // when its red is below 0.9: the title's 105/255, about 0.41, does, white does not.
        auto inked = [&](const phone::Rect& r) {
            int n = 0;
            for (int y = int(2 * r.minY()); y < int(2 * r.maxY()); ++y)
                for (int x = int(2 * r.minX()); x < int(2 * r.maxX()); ++x) n += img->pixelColor(x, y).red < 0.9;
            return n;
        };
        EXPECT_TRUE(phone::test::pixelIs(*img, 4, 4, phone::Color::white()));
        EXPECT_GT(inked(title->frame()), 0);
        // This box is centred on the switch: width - 70 + 26 gives width - 44, and 15 + 15 gives
        // 30.
        EXPECT_EQ(inked(phone::Rect(width - 70, 15, 52, 30)), 0);
        row->removeFromSuperview();
    }
}
