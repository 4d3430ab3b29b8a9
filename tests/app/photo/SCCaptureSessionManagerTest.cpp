// The camera's square cut keeps the shot's pixels: a test pattern frame taken as the camera takes
// it (JPEG, decoded as the shot is), cut for a square preview and for a taller one, and a picture
// stored turned.
#include "app/photo/SCCaptureSessionManager.h"

#include <gtest/gtest.h>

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
        uint64_t hash;  // of the square's pixels as the camera has always cut them
    } cases[] = {
        {shot, 375, 10855379437899888606ull},
        {shot, 450, 8727647563251815843ull},
        {shot->withOrientation(phone::ImageOrientation::Right), 375, 14495143466704860599ull},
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

}  // namespace
