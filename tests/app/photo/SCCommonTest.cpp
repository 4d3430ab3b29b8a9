// The camera's line drawing: a filled rectangle on top of the layer it is drawn in.
#include <gtest/gtest.h>

#include "app/photo/SCCommon.h"
#include "phone/graphics/GraphicsContext.h"
#include "tests/phone/graphics/PixelAssertions.h"

// Renders a small host layer with one blue sublayer and a line drawn over it, and reads the result
// back as pixels. The list of sublayers is checked before the picture, so a line attached in the
// wrong place is told apart from one painted wrongly. At scale 1 a point is a pixel, so row 4 is
// the whole line.
TEST(SCCommonTest, ALineIsAThinFilledRectangleOnTopOfTheLayer) {
    phone::Layer host;
    host.setFrame(phone::Rect(0, 0, 20, 10));
    host.setBackgroundColor(phone::Color(0, 0, 0, 1));
    auto under = std::make_shared<phone::Layer>();
    under->setFrame(phone::Rect(0, 0, 20, 10));
    under->setBackgroundColor(phone::Color(0, 0, 1, 1));
    host.addSublayer(under);
    auto line = SCCommon::drawALineWithFrame(phone::Rect(0, 4, 20, 1), phone::Color(1, 1, 1, 1), host);
    ASSERT_EQ(host.sublayers().size(), 2u);
    EXPECT_EQ(host.sublayers().back(), line);
    EXPECT_EQ(line->frame(), phone::Rect(0, 4, 20, 1));
    auto ctx = phone::GraphicsContext::create(phone::Size(20, 10), 1, false);
    ASSERT_TRUE(ctx);
    host.renderInContext(*ctx);
    auto img = ctx->makeImage();
    EXPECT_TRUE(phone::test::pixelIs(*img, 10, 4, phone::Color(1, 1, 1, 1), 3)) << "the line, over the layer below";
    EXPECT_TRUE(phone::test::pixelIs(*img, 10, 2, phone::Color(0, 0, 1, 1), 3));
}
