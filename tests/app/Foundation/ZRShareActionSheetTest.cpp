// The share sheet: its layout, sharing the branded picture (the Weibo variant apart), saving
// to the album, and leaving without sharing.
#include "app/Foundation/ZRShareActionSheet.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/Foundation/ZRThirdOperateService.h"
#include "phone/foundation/RunLoop.h"
#include "phone/media/PhotoLibrary.h"
#include "phone/services/ShareKit.h"
#include "phone/ui/ProgressHUD.h"
#include "tests/app/Foundation/ShellFixture.h"
#include "tests/app/Foundation/ToastTestSupport.h"

using phone::SharePlatform;
using zestrel::testing::ShellTest;

namespace {

// Whether the picture has anything but white in the square (points at @scale).
bool inkIn(const phone::Image& image, phone::Rect r) {
    const auto px = image.rgbaPixels();
    const int w = image.pixelWidth();
    const double k = image.scale();
    for (int y = int(r.minY() * k); y < int(r.maxY() * k); ++y)
        for (int x = int(r.minX() * k); x < int(r.maxX() * k); ++x) {
            const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 4;
            if (px[i] < 200 || px[i + 1] < 200 || px[i + 2] < 200) return true;
        }
    return false;
}

}  // namespace

class ZRShareActionSheetTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ZRThirdOperateService::registerShareApps();
        // A red picture 375 x 500: the footer below it is 167 points high.
        sheet = std::make_shared<ZRShareActionSheet>(phone::Image::withColor(phone::Color(1, 0, 0, 1), {375, 500}));
        sheet->show();
        advance(0.35);
    }
    void TearDown() override {
        sheet.reset();
        ShellTest::TearDown();
    }
    void tapButton(int tag) {
        phone::View* b = sheet->buttons()[size_t(tag)].get();
        tap(b->convertPointToView({30, 30}, window.get()));
    }
    // The share runs after the HUD: the hop through a background queue (real time), the
    // picture, the kit's answer.
    void finishShare() {
        const size_t before = phone::ShareKit::shared().shares().size();
        for (int i = 0; i < 2000 && phone::ShareKit::shared().shares().size() == before; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            advance(0.001);
        }
        advance(0.1);
    }
    std::string toast() const {
        return zestrel::testing::shownToastText();
    }

    std::shared_ptr<ZRShareActionSheet> sheet;
};

TEST_F(ZRShareActionSheetTest, LaysOutFiveTargetsInTwoRowsAndTheCancelButton) {
    EXPECT_EQ(sheet->superview(), window.get());
    EXPECT_EQ(sheet->containerView()->frame(), phone::Rect(0, 667 - 320, 375, 320));
    EXPECT_EQ(sheet->boxView()->frame(), phone::Rect(15, 0, 345, 240));
    const phone::Rect expected[] = {{30, 24, 60, 60},  {142.5, 24, 60, 60}, {255, 24, 60, 60},
                                    {30, 134, 60, 60}, {142.5, 134, 60, 60}};
    const char* captions[] = {"朋友圈", "微信", "微博", "QQ", "本地"};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(sheet->buttons()[i]->frame(), expected[i]) << i;
        EXPECT_EQ(sheet->buttons()[i]->tag(), int(i));
        EXPECT_EQ(sheet->captions()[i]->text(), captions[i]);
        EXPECT_EQ(sheet->captions()[i]->frame(), phone::Rect(expected[i].minX(), expected[i].maxY() + 10, 60, 16));
    }
    EXPECT_EQ(sheet->cancelButton()->frame(), phone::Rect(0, 250, 375, 50));
    EXPECT_EQ(sheet->backgroundColor(), phone::Color(0, 0, 0, 0.5));
    const int platforms[] = {23, 22, 1, 24, 0};
    for (int tag = 0; tag < 5; ++tag) EXPECT_EQ(ZRShareActionSheet::platformOfTag(tag), platforms[tag]);
}

TEST_F(ZRShareActionSheetTest, WeiboGetsItsOwnVariantAndALaterWechatShareTheStandardPicture) {
    tapButton(ZRShareActionSheet::TagWeibo);
    EXPECT_TRUE(phone::ProgressHUD::isVisible());
    finishShare();
    auto& kit = phone::ShareKit::shared();
    ASSERT_EQ(kit.shares().size(), 1u);
    EXPECT_EQ(kit.shares()[0].platform, SharePlatform::SinaWeibo);
    EXPECT_EQ(kit.shares()[0].parameters.text, ZRThirdOperateService::weiboTopic());
    EXPECT_FALSE(sheet->shareImage());  // the Weibo variant is not kept
    EXPECT_EQ(toast(), "分享成功");
    advance(0.35);
    EXPECT_EQ(sheet->superview(), nullptr);

    // The same sheet again, to WeChat.
    sheet->show();
    advance(0.35);
    tapButton(ZRShareActionSheet::TagWechat);
    finishShare();
    ASSERT_EQ(kit.shares().size(), 2u);
    EXPECT_EQ(kit.shares()[1].platform, SharePlatform::WechatSession);
    EXPECT_EQ(kit.shares()[1].parameters.text, "");
    ASSERT_TRUE(sheet->shareImage());
    ASSERT_TRUE(sheet->compressShareImage());
    EXPECT_EQ(kit.shares()[1].pictures.at(0).lock(), sheet->compressShareImage());

    // The standard picture: the red picture on top, the logo at the left of the footer and the
    // QR code mirrored at the right; the Weibo variant has no QR code.
    const phone::Image& standard = *sheet->shareImage();
    EXPECT_EQ(standard.size(), phone::Size(375, 667));
    const double footer = 667 - 500, side = 64, inset = footer / 2 - side / 2;
    EXPECT_TRUE(inkIn(standard, {inset, 500 + inset, side, side}));
    // (the strip under the two text lines, where only the code has ink)
    const phone::Rect codeFoot{375 - inset - side, 500 + inset + side - 6, side, 6};
    EXPECT_TRUE(inkIn(standard, codeFoot));
    auto weibo = sheet->shareImageWithType(1);
    EXPECT_FALSE(inkIn(*weibo, codeFoot));
    EXPECT_NE(weibo, sheet->shareImage());
}

TEST_F(ZRShareActionSheetTest, AFailedShareSaysSoAndHidesTheSheet) {
    phone::ShareKit::shared().queueShareOutcome(phone::ShareState::Fail);
    tapButton(ZRShareActionSheet::TagQQ);
    finishShare();
    EXPECT_EQ(toast(), "分享失败");
    EXPECT_EQ(phone::ShareKit::shared().shares().at(0).platform, SharePlatform::QQFriend);
    advance(0.35);
    EXPECT_EQ(sheet->superview(), nullptr);
}

TEST_F(ZRShareActionSheetTest, SavingWritesTheStandardPictureOrShowsWhyNot) {
    auto& album = phone::PhotoLibrary::shared();
    album.setUserAnswer(phone::PhotoAuthorizationStatus::Denied);
    tapButton(ZRShareActionSheet::TagSave);
    advance(0.1);
    EXPECT_EQ(toast(), "没有访问相册的权限");
    advance(0.35);
    EXPECT_EQ(sheet->superview(), window.get());  // stays for another try
    EXPECT_TRUE(album.savedPhotos().empty());

    advance(3);
    album.setAuthorizationStatus(phone::PhotoAuthorizationStatus::Authorized);
    tapButton(ZRShareActionSheet::TagSave);
    advance(0.1);
    EXPECT_EQ(toast(), "保存成功!");
    EXPECT_EQ(album.savedPhotos().size(), 1u);
    EXPECT_TRUE(phone::ShareKit::shared().shares().empty());
    advance(0.35);
    EXPECT_EQ(sheet->superview(), nullptr);
}

TEST_F(ZRShareActionSheetTest, ATapOnTheDimmedAreaOrCancelHidesWithoutSharing) {
    tap({187, 100});
    advance(0.35);
    EXPECT_EQ(sheet->superview(), nullptr);
    sheet->show();
    advance(0.35);
    tap(sheet->cancelButton()->convertPointToView({100, 25}, window.get()));
    advance(0.35);
    EXPECT_EQ(sheet->superview(), nullptr);
    EXPECT_TRUE(phone::ShareKit::shared().shares().empty());
}
