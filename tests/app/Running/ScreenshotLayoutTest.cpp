// The full-screen screenshot layout of a run picture: its frames at two screen widths, and what
// setTime and setImage fill in.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/Running/ZRRunningResultScreenshotPrepareView.h"
#include "phone/graphics/GraphicsContext.h"
#include "phone/ui/ImageNamed.h"
#include "tests/app/Foundation/ShellFixture.h"
#include "tests/phone/graphics/PixelAssertions.h"

using zestrel::testing::ShellTest;

TEST_F(ShellTest, ScreenshotLayoutPlacesHeaderPictureShadowAndFooterByTheScreenWidth) {
    for (phone::Size screen : {phone::Size(375, 667), phone::Size(320, 568)}) {
        const double W = screen.width, H = screen.height;
        SCOPED_TRACE(W);
        auto layout = std::make_shared<ZRRunningResultScreenshotPrepareView>(phone::Rect(0, 0, W, H));
        window->addSubview(layout);
        window->layoutIfNeeded();
        EXPECT_EQ(layout->backgroundView()->frame(), phone::Rect(0, 0, W, H - 100));
        EXPECT_EQ(layout->timeLabel()->frame(), phone::Rect(0, 20, W, 20));
        EXPECT_EQ(layout->imageView()->frame(), phone::Rect(15, 60, W - 30, W - 30));
        EXPECT_EQ(layout->shadowView()->frame(), phone::Rect(7, 58, W - 14, W - 14));
        EXPECT_EQ(layout->footerView()->frame(), phone::Rect(0, H - 100, W, 100));
        EXPECT_EQ(layout->logoView()->frame(), phone::Rect(15, 18, 64, 64));
        EXPECT_EQ(layout->qrCodeView()->frame(), phone::Rect(W - 79, 18, 64, 64));
        // The picture lies over its shadow, the shadow stretched by its own corners.
        const auto& views = layout->subviews();
        auto at = [&](const phone::View* v) { return std::find_if(views.begin(), views.end(), [&](auto& p) { return p.get() == v; }); };
        EXPECT_LT(at(layout->shadowView()), at(layout->imageView()));
        ASSERT_TRUE(layout->shadowView()->image());
        EXPECT_EQ(layout->shadowView()->image()->capInsets(), phone::EdgeInsets(15, 15, 20, 15));
        layout->removeFromSuperview();
    }
}

TEST_F(ShellTest, ScreenshotLayoutShowsTheTimeAndPictureItIsGivenOverTheBrandedFooter) {
    auto layout = std::make_shared<ZRRunningResultScreenshotPrepareView>(window->bounds());
    window->addSubview(layout);
    layout->setTime("2017年06月15日 07:30");
    phone::GraphicsContext ctx(phone::Size(100, 100), 1);
    ctx.setFillColor(phone::Color(1, 0, 0, 1));
    ctx.fillRect(phone::Rect(0, 0, 100, 100));
    layout->setImage(ctx.makeImage());

    auto* time = layout->timeLabel();
    EXPECT_EQ(time->text(), "2017年06月15日 07:30");
    EXPECT_EQ(time->font(), phone::Font::boldSystemFont(18));
    EXPECT_EQ(time->textAlignment(), phone::TextAlignment::Center);
    EXPECT_EQ(time->textColor(), phone::Color(51 / 255.0f, 51 / 255.0f, 51 / 255.0f, 0.7f));
    EXPECT_EQ(layout->nameLabel()->text(), "Zestrel");
    EXPECT_EQ(layout->nameLabel()->font(), phone::Font::boldSystemFont(18));
    EXPECT_EQ(layout->sloganLabel()->font(), phone::Font::boldSystemFont(12));
    for (auto* l : {layout->nameLabel(), layout->sloganLabel()}) EXPECT_EQ(l->textColor(), phone::Color(0, 0, 0, 0.3));
    EXPECT_EQ(layout->logoView()->image(), phone::imageNamed("logo"));
    EXPECT_EQ(layout->qrCodeView()->image(), phone::imageNamed("QRCode"));

    // On screen: the red square, a shadow just below it, the white footer.
    auto img = window->snapshotImage(2, true);
    ASSERT_TRUE(img);
    EXPECT_TRUE(phone::test::pixelIs(*img, 375, 2 * (60 + 172), phone::Color(1, 0, 0, 1)));
    const phone::Color belowPicture = img->pixelColor(375, 2 * (60 + 345 + 4));
    const phone::Color header = img->pixelColor(375, 2 * (60 + 345 + 40));
    auto light = [](const phone::Color& c) { return c.red + c.green + c.blue; };
    EXPECT_LT(light(belowPicture), light(header) - 0.1) << phone::test::describe(belowPicture) << " on "
                                                   << phone::test::describe(header);
    EXPECT_TRUE(phone::test::pixelIs(*img, 2 * 200, 2 * (667 - 8), phone::Color::white()));
}
