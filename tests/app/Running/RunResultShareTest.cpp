// The result share sheet: its layout, one compression per sheet behind the progress HUD (and a
// compressor that gives nothing tried once, then the page sent as it is), the footer of the
// first platform tapped, saving to the album and the outcomes of the sharing kit.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/Foundation/ZRThirdOperateService.h"
#include "app/Running/ZRRunningResultScreenshotView.h"
#include "app/Running/ZRRunningResultShareView.h"
#include "phone/graphics/GraphicsContext.h"
#include "tests/app/Running/RunResultFixture.h"
#include "tests/support/FullDisk.h"

namespace {

class RunResultShare : public zrtest::RunResultTest {
protected:
    void SetUp() override {
        RunResultTest::SetUp();
        ZRThirdOperateService::registerShareApps();
    }
    void TearDown() override {
        sheet.reset();
        RunResultTest::TearDown();
    }
    // A sheet over the window with a page picture 375 × 579 (a result page).
    void open() {
        auto ctx = phone::GraphicsContext::create(phone::Size(375, 579), 2, false);
        ctx->setFillColor(phone::Color(0.2, 0.6, 0.9, 1));
        ctx->fillRect(phone::Rect(0, 0, 375, 579));
        sheet = std::make_shared<ZRRunningResultShareView>(window->bounds(), ctx->makeImage(), phone::Rect(0, 0, 375, 579));
        sheet->show();
        advance(1);
    }
    // Waits out the hop through the global queue and the share's answer.
    void settle(size_t shares) {
        for (int i = 0; i < 2000 && phone::ShareKit::shared().shares().size() < shares; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            advance(0.001);
        }
        advance(0.5);
    }
    void tapTarget(int tag) { sheet->shareButtonClick(*sheet->targetButton(tag)); }

    std::shared_ptr<ZRRunningResultShareView> sheet;
};

TEST_F(RunResultShare, TheBarFillsTheWidthAndTheCloseButtonWaitsForTheOpening) {
    auto ctx = phone::GraphicsContext::create(phone::Size(375, 579), 2, false);
    sheet = std::make_shared<ZRRunningResultShareView>(window->bounds(), ctx->makeImage(), phone::Rect(0, 0, 375, 579));
    sheet->show();
    EXPECT_TRUE(sheet->closeButton()->isHidden());
    advance(1);
    EXPECT_FALSE(sheet->closeButton()->isHidden());
    EXPECT_EQ(sheet->operationView()->frame(), phone::Rect(0, 579, 375, 88));
    auto* first = sheet->targetButton(0);
    auto* last = sheet->targetButton(4);
    EXPECT_NEAR(sheet->targetButton(1)->frame().x() - first->frame().maxX(), 6, 1e-4);
    EXPECT_NEAR(last->frame().maxX(), 375 - 12, 1e-3);  // 4 gaps of 6 inside, 36 points in all
    sheet->hide();
    advance(0.5);
    EXPECT_FALSE(sheet->superview());
}

TEST_F(RunResultShare, TheFirstPlatformShareCompressesOnceAndLaterOnesReuseIt) {
    open();
    tapTarget(2);  // Weibo first: its footer goes into the picture
    EXPECT_TRUE(phone::ProgressHUD::isVisible());
    EXPECT_FALSE(sheet->sinaFlagView()->isHidden());
    EXPECT_TRUE(phone::ShareKit::shared().shares().empty());  // only after the compression
    phone::ShareKit::shared().queueShareOutcome(phone::ShareState::Cancel);
    settle(1);
    ASSERT_EQ(phone::ShareKit::shared().shares().size(), 1u);
    EXPECT_FALSE(phone::ProgressHUD::isVisible());
    EXPECT_EQ(sheet->compressionCount(), 1);
    ASSERT_TRUE(sheet->shareImage());
    const auto weibo = sheet->shareImage();
    EXPECT_DOUBLE_EQ(weibo->size().height, 667);  // the page and its footer
    EXPECT_EQ(phone::ShareKit::shared().shares()[0].platform, phone::SharePlatform::SinaWeibo);
    EXPECT_TRUE(sheet->superview());  // cancelled: the sheet stays

    // Moments next: at once, the same picture (Weibo footer included), then the sheet closes.
    tapTarget(0);
    settle(2);
    ASSERT_EQ(phone::ShareKit::shared().shares().size(), 2u);
    EXPECT_EQ(phone::ShareKit::shared().shares()[1].platform, phone::SharePlatform::WechatTimeline);
    EXPECT_EQ(sheet->shareImage(), weibo);
    EXPECT_EQ(sheet->compressionCount(), 1);
    EXPECT_EQ(toast(), ZRThirdOperateService::kSuccessMessage);
    EXPECT_FALSE(sheet->superview());
}

TEST_F(RunResultShare, ACompressorThatGivesNothingIsTriedOnceThenThePageGoesAsItIs) {
    open();
    {
        zestrel::testing::FullDisk full;  // the compressor cannot write its files
        tapTarget(1);
        settle(1);
    }
    ASSERT_EQ(phone::ShareKit::shared().shares().size(), 1u);
    EXPECT_EQ(sheet->compressionCount(), 1);
    EXPECT_FALSE(phone::ProgressHUD::isVisible());
    ASSERT_TRUE(sheet->shareImage());
    EXPECT_EQ(phone::ShareKit::shared().shares()[0].platform, phone::SharePlatform::WechatSession);
}

TEST_F(RunResultShare, SavingKeepsTheSheetAndNeverCompresses) {
    open();
    tapTarget(ZRRunningResultShareView::kSaveTag);
    advance(0.5);
    EXPECT_EQ(toast(), ZRRunningResultShareView::kSavedText);
    EXPECT_EQ(phone::PhotoLibrary::shared().savedPhotos().size(), 1u);
    EXPECT_EQ(sheet->compressionCount(), 0);
    EXPECT_FALSE(sheet->shareImage());
    EXPECT_TRUE(sheet->superview());
    EXPECT_TRUE(sheet->sinaFlagView()->isHidden());

    // A refused album says why and still keeps the sheet.
    phone::PhotoLibrary::shared().setAuthorizationStatus(phone::PhotoAuthorizationStatus::Denied);
    tapTarget(ZRRunningResultShareView::kSaveTag);
    advance(0.5);
    EXPECT_NE(toast(), ZRRunningResultShareView::kSavedText);
    EXPECT_TRUE(sheet->superview());
}

TEST_F(RunResultShare, AFailedShareSaysSoAndCloses) {
    open();
    phone::ShareKit::shared().queueShareOutcome(phone::ShareState::Fail);
    tapTarget(3);
    settle(1);
    advance(0.5);
    EXPECT_EQ(toast(), ZRThirdOperateService::kFailureMessage);
    EXPECT_FALSE(sheet->superview());
}

// The stand-alone screenshot sheet: a save, then a share, quantises once, at the share.
TEST_F(RunResultShare, TheScreenshotSheetQuantisesOnceAtTheFirstShare) {
    auto ctx = phone::GraphicsContext::create(phone::Size(300, 300), 2, false);
    ctx->setFillColor(phone::Color(0.9, 0.4, 0.2, 1));
    ctx->fillRect(phone::Rect(0, 0, 300, 300));
    auto picture = ctx->makeImage();
    auto shot = std::make_shared<ZRRunningResultScreenshotView>(picture, picture, "06月15日 12:00");
    shot->show();
    advance(1);
    shot->shareButtonClick(4);
    advance(0.5);
    EXPECT_EQ(toast(), ZRRunningResultScreenshotView::kSavedText);
    EXPECT_EQ(shot->compressionCount(), 0);
    EXPECT_TRUE(shot->superview());
    shot->shareButtonClick(3);
    EXPECT_TRUE(phone::ProgressHUD::isVisible());
    settle(1);
    ASSERT_EQ(phone::ShareKit::shared().shares().size(), 1u);
    EXPECT_EQ(phone::ShareKit::shared().shares()[0].platform, phone::SharePlatform::QQFriend);
    EXPECT_EQ(shot->compressionCount(), 1);
    EXPECT_TRUE(shot->compressScreenshot());
    EXPECT_FALSE(shot->superview());
}

}  // namespace
