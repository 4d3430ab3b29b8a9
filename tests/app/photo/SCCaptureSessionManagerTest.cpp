// The camera's square cut keeps the shot's pixels: a test pattern frame taken as the camera takes
// it (JPEG, decoded as the shot is), cut for a square preview and for a taller one, and a picture
// stored turned.
#include "app/photo/SCCaptureSessionManager.h"

#include <gtest/gtest.h>

#include "phone/graphics/GraphicsContext.h"
#include "phone/media/CaptureSession.h"
#include "phone/media/PhotoImageReader.h"

namespace {

uint64_t squareCutPixelHash(const phone::ImagePtr& image) {
    uint64_t h = 1469598103934665603ull;
    for (uint8_t b : image->rgbaPixels()) h = (h ^ b) * 1099511628211ull;
    return h;
}

TEST(SCCaptureSessionManagerTest, TheSquareCutOfAShotKeepsItsPixels) {
    const phone::ImagePtr frame =
        phone::CaptureFrameSource::testPattern().frameAt(0.35, phone::CaptureDevicePosition::Back);
    const phone::ImagePtr shot = phone::PhotoImageReader::decode(frame->jpegData(0.9));
    ASSERT_TRUE(shot);
    struct Case {
        phone::ImagePtr image;
        double previewHeight;
        uint64_t hash;  // of the square's pixels: filled at high quality, then cut
    } cases[] = {
        {shot, 375, 3106540046519140144ull},
        {shot, 450, 5663279142353741440ull},
        {shot->withOrientation(phone::ImageOrientation::Right), 375, 2098662562274761827ull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "preview height " << c.previewHeight << ", orientation "
                                        << int(c.image->orientation()));
        phone::ImagePtr square = SCCaptureSessionManager::squareCut(c.image, 375, c.previewHeight);
        ASSERT_TRUE(square);
        EXPECT_EQ(square->pixelWidth(), 750);
        EXPECT_EQ(square->pixelHeight(), 750);
        EXPECT_EQ(squareCutPixelHash(square), c.hash);
    }
    EXPECT_FALSE(SCCaptureSessionManager::squareCut(nullptr, 375, 375));
}

// The square is turned by the phone's hold at the press: portrait keeps it as cut, lying flat
// redraws it unturned, the landscape holds turn it a quarter either way by the camera.
TEST(SCCaptureSessionManagerTest, TheSquareTurnsByTheHoldAtThePress) {
    auto ctx = phone::GraphicsContext::create(phone::Size(40, 40), 1, true);
    ctx->setFillColor(phone::Color(1, 0, 0, 1));
    ctx->fillRect(phone::Rect(0, 0, 20, 40));
    ctx->setFillColor(phone::Color(0, 0, 1, 1));
    ctx->fillRect(phone::Rect(20, 0, 20, 40));
    const phone::ImagePtr square = ctx->makeImage();  // red left, blue right
    EXPECT_EQ(SCCaptureSessionManager::turnedUpright(square, 1, true), square);
    struct Case {
        int orientation;
        bool back;
        const char* redAt;  // where the red half lies afterwards
    } cases[] = {{0, true, "left"}, {2, false, "right"}, {3, false, "top"}, {3, true, "bottom"},
                 {4, false, "bottom"}, {4, true, "top"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "orientation " << c.orientation << (c.back ? " back" : " front"));
        phone::ImagePtr turned = SCCaptureSessionManager::turnedUpright(square, c.orientation, c.back);
        ASSERT_TRUE(turned);
        EXPECT_NE(turned, square);
        EXPECT_EQ(turned->pixelWidth(), 40);
        EXPECT_EQ(turned->pixelHeight(), 40);
        const std::string at = c.redAt;
        const phone::Point probe = at == "left" ? phone::Point(5, 20) : at == "right" ? phone::Point(35, 20)
                                 : at == "top"  ? phone::Point(20, 5)  : phone::Point(20, 35);
        EXPECT_GT(turned->pixelColor(int(probe.x), int(probe.y)).red, 0.9);
        EXPECT_LT(turned->pixelColor(40 - 1 - int(probe.x), 40 - 1 - int(probe.y)).red, 0.1);
    }
}

}  // namespace
