// Colours from hex texts, the image operations and the view frame and style helpers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "app/Category/ColorHelper.h"
#include "app/Category/ImageHelper.h"
#include "app/Category/ViewHelper.h"
#include "phone/graphics/GraphicsContext.h"
#include "phone/ui/Screen.h"
#include "phone/ui/View.h"
#include "phone/foundation/Logger.h"
#include "phone/media/PhotoLibrary.h"
#include "tests/phone/graphics/PixelAssertions.h"
#include "tests/phone/media/PhotoFileTestSupport.h"

using phone::test::inkPixels;
using phone::test::pixelIs;

namespace {

const phone::Color kRed(1, 0, 0, 1), kBlue(0, 0, 1, 1), kWhite(1, 1, 1, 1);

// A w x h pixel picture, red on its left half and blue on its right, with `orientation`.
phone::ImagePtr halves(int w, int h, phone::ImageOrientation orientation = phone::ImageOrientation::Up,
                       double scale = 1) {
    std::vector<uint8_t> px(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(size_t(y) * w + x) * 4];
            p[0] = x < w / 2 ? 255 : 0;
            p[2] = x < w / 2 ? 0 : 255;
            p[3] = 255;
        }
    return phone::Image::fromRGBA(w, h, px.data(), 0, false, scale, orientation);
}

// A w x h pixel picture with one red pixel in the top-left corner, the rest white.
phone::ImagePtr marked(int w, int h, phone::ImageOrientation orientation) {
    std::vector<uint8_t> px(size_t(w) * h * 4, 255);
    px[1] = px[2] = 0;
    return phone::Image::fromRGBA(w, h, px.data(), 0, false, 1, orientation);
}

}  // namespace

TEST(ColorHelper, HexTextsGiveTheColourOrClear) {
    const phone::Color product = ColorHelper::zestrelColor();
    EXPECT_EQ(product, ColorHelper::rgbColorWithRed(255, 223, 72));
    for (const char* text : {"#FFDF48", "ffdf48", "0xFFDF48", " #ffdf48 \n", "0X#FFDF48"})
        EXPECT_EQ(ColorHelper::colorWithHexString(text), product) << text;
    for (const char* text : {"#FFF", "#FFDF4880", "FFDF4", "", "0x#FFDF4"})
        EXPECT_EQ(ColorHelper::colorWithHexString(text), phone::Color::clear()) << text;
    // A pair is read from its start: "1G" counts 1, a pair without a leading digit 0.
    EXPECT_EQ(ColorHelper::colorWithHexString("1G2GZZ"), ColorHelper::rgbColorWithRed(1, 2, 0));
    phone::Color half = ColorHelper::colorWithHexString("000000", 0.5f);
    EXPECT_EQ(half, phone::Color(0, 0, 0, 0.5));
    EXPECT_EQ(ColorHelper::lineDescColor(), ColorHelper::rgbColorWithRed(173, 173, 173));
}

TEST(ImageHelper, SolidAndTintedImagesAreDrawnAtScaleOne) {
    auto dot = ImageHelper::imageWithColor(kRed);
    ASSERT_TRUE(dot);
    EXPECT_EQ(dot->size(), phone::Size(1, 1));
    EXPECT_EQ(dot->scale(), 1);
    auto bar = ImageHelper::imageWithColor(kBlue, {30, 4});
    EXPECT_EQ(bar->pixelWidth(), 30);
    EXPECT_TRUE(pixelIs(*bar, 29, 3, kBlue));

    // The tint keeps the picture's own transparency: its clear half stays clear.
    auto ctx = phone::GraphicsContext::create({10, 10}, 2);
    ctx->setFillColor(kWhite);
    ctx->fillRect({0, 0, 5, 10});
    auto tinted = ImageHelper::imageWithTintColor(*ctx->makeImage(), ColorHelper::zestrelColor());
    ASSERT_TRUE(tinted);
    EXPECT_EQ(tinted->scale(), 1);
    EXPECT_EQ(tinted->pixelColor(8, 5).alpha, 0);
    EXPECT_GT(tinted->pixelColor(2, 5).alpha, 0.99);
}

TEST(ImageHelper, FixOrientationStandsEveryOrientationUpright) {
    auto up = halves(4, 2);
    EXPECT_EQ(ImageHelper::fixOrientation(up), up);  // the very same image

    // Each orientation comes out as the platform shows it (what Image::normalized draws).
    for (int o = 1; o < 8; ++o) {
        SCOPED_TRACE(o);
        auto image = marked(4, 3, phone::ImageOrientation(o));
        auto fixed = ImageHelper::fixOrientation(image);
        ASSERT_TRUE(fixed);
        auto shown = image->normalized();
        EXPECT_EQ(fixed->orientation(), phone::ImageOrientation::Up);
        EXPECT_EQ(fixed->scale(), 1);
        ASSERT_EQ(fixed->size(), shown->size());
        for (int y = 0; y < shown->pixelHeight(); ++y)
            for (int x = 0; x < shown->pixelWidth(); ++x)
                EXPECT_TRUE(pixelIs(*fixed, x, y, shown->pixelColor(x, y), 8)) << x << "," << y;
    }

    // A right-oriented 30 x 40 point photo (stored 40 x 30) comes back 30 x 40 points at scale 1.
    auto photo = ImageHelper::fixOrientation(halves(40, 30, phone::ImageOrientation::Right));
    EXPECT_EQ(photo->size(), phone::Size(30, 40));
}

// A camera photo stored turned (EXIF 6) comes out whole and upright; what is no picture, nothing.
TEST(ImageHelper, ImageWithAssetGivesTheWholePictureUpright) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("zr-image-asset-" + std::to_string(::getpid()));
    fs::create_directories(root / "Camera Roll");
    ASSERT_TRUE(zestrel::testing::writeJpegFile((root / "Camera Roll" / "turned.jpg").string(), 60, 40, 6,
                                                "2017:06:01 08:00:00"));
    std::ofstream((root / "Camera Roll" / "broken.jpg").string()) << "not a picture";
    auto& library = phone::PhotoLibrary::shared();
    library.setLibraryRoot(root.string());

    auto image = ImageHelper::imageWithAsset(library.fetchAsset("Camera Roll/turned.jpg"));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->orientation(), phone::ImageOrientation::Up);
    EXPECT_EQ(image->scale(), 1);
    EXPECT_EQ(image->pixelWidth(), 40);
    EXPECT_EQ(image->pixelHeight(), 60);
    // The scene's sun sits in its top-left quarter and its dark bar along the bottom.
    EXPECT_TRUE(pixelIs(*image, 10, 15, phone::Color::fromRGB255(255, 214, 80), 40));
    EXPECT_TRUE(pixelIs(*image, 20, 58, phone::Color::fromRGB255(30, 30, 30), 40));

    std::vector<std::string> errors;
    phone::Logger::shared().addCallbackSink([&](phone::Logger::Level, const std::string& m) { errors.push_back(m); });
    EXPECT_FALSE(ImageHelper::imageWithAsset(library.fetchAsset("Camera Roll/broken.jpg")));
    EXPECT_FALSE(ImageHelper::imageWithAsset(nullptr));
    phone::Logger::shared().removeAllSinks();
    phone::Logger::shared().addConsoleSink();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Camera Roll/broken.jpg"), std::string::npos);
    library.reset();
    fs::remove_all(root);
}

TEST(ImageHelper, CropAndCutWorkInPixelsAndPoints) {
    auto image = halves(40, 20, phone::ImageOrientation::Down, 2);
    auto crop = ImageHelper::croppedImage(*image, {0, 0, 10, 10});
    EXPECT_EQ(crop->scale(), 2);
    EXPECT_EQ(crop->orientation(), phone::ImageOrientation::Down);
    EXPECT_EQ(crop->pixelWidth(), 10);

    phone::Screen::main().configure({375, 667}, 2);
    auto cut = ImageHelper::cutImage(*halves(40, 20), {10, 0, 10, 10});  // pixels 20..39: the blue half
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->pixelWidth(), 20);
    EXPECT_EQ(cut->scale(), 1);
    EXPECT_TRUE(pixelIs(*cut, 0, 0, kBlue));
    phone::Screen::main().reset();
}

TEST(ImageHelper, ResizeByContentModeKeepsThePicture) {
    auto image = halves(1500, 1000);
    auto fill = ImageHelper::resizedImageWithContentMode(*image, ImageHelper::kContentModeScaleAspectFill, {750, 750},
                                                         phone::InterpolationQuality::Default);
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->size(), phone::Size(1125, 750));
    // Not squeezed into the transposed rect: the red half stays the left half, top to bottom.
    EXPECT_TRUE(pixelIs(*fill, 100, 700, kRed));
    EXPECT_TRUE(pixelIs(*fill, 1000, 50, kBlue));
    auto fit = ImageHelper::resizedImageWithContentMode(*image, ImageHelper::kContentModeScaleAspectFit, {750, 750},
                                                        phone::InterpolationQuality::Default);
    EXPECT_EQ(fit->size(), phone::Size(750, 500));
    EXPECT_TRUE(fit->isOpaque());

    // A sideways photo is turned upright while it is resized.
    auto sideways = ImageHelper::resizedImage(*halves(40, 20, phone::ImageOrientation::Right), {10, 20},
                                              phone::InterpolationQuality::Default);
    EXPECT_EQ(sideways->size(), phone::Size(10, 20));
    EXPECT_TRUE(pixelIs(*sideways, 5, 2, kRed));  // the stored left half is on top once turned

    try {
        ImageHelper::resizedImageWithContentMode(*image, 3, {10, 10}, phone::InterpolationQuality::Default);
        FAIL() << "mode 3 was accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Unsupported content mode: 3");
    }
}

TEST(ImageHelper, RotationTilingAndStampedText) {
    auto turned = ImageHelper::rotatedByDegrees(*halves(200, 100), 90);
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->size(), phone::Size(100, 200));
    EXPECT_TRUE(pixelIs(*turned, 50, 20, kRed));  // clockwise: the left half goes to the top
    EXPECT_TRUE(pixelIs(*turned, 50, 180, kBlue));

    // A 20-point tile at scale 1, width 25: copies 10 points wide at x = 0, 10 and 20.
    auto tiled = ImageHelper::horizontalTiledImage(*halves(20, 4), {25, 3.5});
    ASSERT_TRUE(tiled);
    EXPECT_EQ(tiled->scale(), 2);
    EXPECT_EQ(tiled->pixelHeight(), 7);
    for (int x : {2, 22, 42}) EXPECT_TRUE(pixelIs(*tiled, x, 2, kRed)) << x;
    for (int x : {12, 32}) EXPECT_TRUE(pixelIs(*tiled, x, 2, kBlue)) << x;

    phone::Screen::main().configure({375, 667}, 3);
    auto canvas = phone::GraphicsContext::createWithPixels(81, 61, 2);  // 40.5 x 30.5 points
    canvas->setFillColor(kBlue);
    canvas->fillRect({0, 0, 41, 31});
    auto stamped = ImageHelper::addText(*canvas->makeImage(), "12");
    ASSERT_TRUE(stamped);
    EXPECT_EQ(stamped->scale(), 3);
    EXPECT_EQ(stamped->size(), phone::Size(40, 30));
    // White ink around the middle, a little above it.
    int white = 0;
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 120; ++x) white += stamped->pixelColor(x, y).red > 0.8;
    EXPECT_GT(white, 40);
    EXPECT_TRUE(pixelIs(*stamped, 3, 3, kBlue));
    phone::Screen::main().reset();
}

// Each load of an interface file is a new object with no owner; a name without one gives none.
TEST(ViewHelper, InterfaceFilesLoadTheirFirstObjectByName) {
    int made = 0;
    ViewHelper::registerNib("ZRViewHelperTestNib", [&made] {
        ++made;
        return std::make_shared<phone::View>(phone::Rect(0, 0, 10, 20));
    });
    auto a = ViewHelper::instantceWithNibName("ZRViewHelperTestNib");
    auto b = ViewHelper::instantceWithNibName("ZRViewHelperTestNib");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a.use_count(), 1);
    EXPECT_FALSE(a->superview());
    EXPECT_EQ(a->frame(), phone::Rect(0, 0, 10, 20));
    EXPECT_EQ(made, 2);
    EXPECT_FALSE(ViewHelper::instantceWithNibName("ZRNoSuchNib"));
    ViewHelper::registerNib("ZRViewHelperTestNib", nullptr);
    EXPECT_FALSE(ViewHelper::instantceWithNibName("ZRViewHelperTestNib"));
}

TEST(ViewHelper, FrameSettersAndStyles) {
    phone::View v(phone::Rect(10, 20, 100, 50));
    ViewHelper::setRight(v, 300);
    ViewHelper::setBottom(v, 400);
    EXPECT_EQ(v.frame(), phone::Rect(200, 350, 100, 50));
    ViewHelper::setWidth(v, 40);
    ViewHelper::setCenterY(v, 0);
    EXPECT_EQ(v.frame(), phone::Rect(200, -25, 40, 50));
    EXPECT_EQ(ViewHelper::centerX(v), 220);
    EXPECT_EQ(ViewHelper::animationOptionsForCurve(3), 3u << 16);

    ViewHelper::setCornerRadius(v, 6);
    EXPECT_EQ(ViewHelper::cornerRadius(v), 6);
    EXPECT_TRUE(v.clipsToBounds());

    // The corner mask is made for the bounds of the moment and does not grow with the view.
    auto card = std::make_shared<phone::View>(phone::Rect(0, 0, 20, 20));
    card->setBackgroundColor(kRed);
    ViewHelper::roundingCorners(*card, phone::RectCornerTopLeft, 10);
    card->setFrame({0, 0, 40, 20});
    auto shot = ViewHelper::screenshot(*card);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->pixelColor(1, 1).alpha, 0);    // rounded corner
    EXPECT_TRUE(pixelIs(*shot, 38, 38, kRed));      // square corner
    EXPECT_EQ(shot->pixelColor(70, 20).alpha, 0);  // the grown part is outside the mask
    EXPECT_EQ(ViewHelper::screenshotForCroppingRect(*card, {0, 0, 0, 10}), nullptr);
    auto part = ViewHelper::screenshotForCroppingRect(*card, {10, 0, 10, 10});
    EXPECT_EQ(part->size(), phone::Size(10, 10));
}
