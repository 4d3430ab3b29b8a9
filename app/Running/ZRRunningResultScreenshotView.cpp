/*
 * Builds a card with the picture, the time line and a share bar over a tappable backdrop, then
 * handles the bar's taps by tag. Two images are in play: image_ is only displayed, while
 * screenshotImage_ is what gets shared or saved. The first platform tap starts the compression and
 * returns; when the result arrives, the same tap is replayed and goes on to the sharing service.
 * The sheet must be owned by a shared_ptr before show(), which calls shared_from_this().
 */
#include "app/Running/ZRRunningResultScreenshotView.h"

#include "app/Category/ColorHelper.h"
#include "app/Category/DeviceHelper.h"
#include "app/Foundation/ZRHUD.h"
#include "app/Foundation/ZRScreenshotSheet.h"
#include "app/Foundation/ZRThirdOperateService.h"
#include "app/Running/ZRRunningResultShareView.h"
#include "app/Services/ZRAnalysisService.h"
#include "app/calendar/ZRCalendarBackgroundView.h"
#include "phone/media/PhotoLibrary.h"
#include "phone/ui/Button.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"
#include "phone/ui/Screen.h"

ZRRunningResultScreenshotView::ZRRunningResultScreenshotView(phone::ImagePtr image, phone::ImagePtr screenshot, std::string time)
    : phone::View(phone::Screen::main().bounds()),
      image_(std::move(image)),
      screenshotImage_(std::move(screenshot)),
      time_(std::move(time)) {
    setupUI();
}

void ZRRunningResultScreenshotView::setupUI() {
    const double w = bounds().width(), h = bounds().height();
    // The share bar's height. The skin background stops where the bar starts.
    const double B = DeviceHelper::iPhone5() ? 58 : 88;
    maskView_ = ZRScreenshotSheet::addBackdrop(*this, [this] { hide(); });

    // The card takes the middle 80% of the screen: on 375 by 667 it is 300 by 533.6 at (37.5,
    // 66.7), and the square picture inside is 270 wide.
    containerView_ = std::make_shared<phone::View>(phone::Rect(0.1 * w, 0.1 * h, w - 0.2 * w, h - 0.2 * h));
    const double cw = containerView_->bounds().width(), ch = containerView_->bounds().height();
    auto background = std::make_shared<ZRCalendarBackgroundView>(phone::Rect(0, 0, cw, ch - B));
    background->updateUI();
    containerView_->addSubview(background);
    auto timeLabel = std::make_shared<phone::Label>(phone::Rect(0, 14, cw, 20));
    timeLabel->setFont(phone::Font::systemFont(16));
    timeLabel->setTextColor(ColorHelper::rgbColorWithRed(44, 44, 44, 0.8f));
    timeLabel->setTextAlignment(phone::TextAlignment::Center);
    timeLabel->setText(time_);
    containerView_->addSubview(timeLabel);
    auto picture = std::make_shared<phone::ImageView>(phone::Rect(15, 48, cw - 30, cw - 30));
    picture->setImage(image_);
    containerView_->addSubview(picture);
    containerView_->addSubview(ZRScreenshotSheet::makeShareBar(phone::Rect(0, background->frame().height(), cw, B),
                                                               [this](int tag) { shareButtonClick(tag); }));
    addSubview(containerView_);
}

void ZRRunningResultScreenshotView::show() { ZRScreenshotSheet::show(shared_from_this(), maskView_); }

void ZRRunningResultScreenshotView::hide() { ZRScreenshotSheet::hide(weak_from_this()); }

void ZRRunningResultScreenshotView::shareButtonClick(int tag) {
    std::weak_ptr<phone::View> weak = weak_from_this();
    // The callbacks below hold the sheet weakly, so a slow compression or share does not keep it
    // alive; each one locks the pointer again before use.
    auto self = [weak] { return std::static_pointer_cast<ZRRunningResultScreenshotView>(weak.lock()); };
    if (tag >= 0 && tag <= 3 && !compressScreenshot_ && !compressionTried_) {
        // Set before the work starts. If the compressor returns null, the replayed tap skips this
        // branch and ends in the failure message instead of compressing again.
        compressionTried_ = true;
        ZRScreenshotSheet::compressForSharing(weak, screenshotImage_, [self, tag](phone::ImagePtr picture) {
            auto sheet = self();
            if (!sheet) return;
            ++sheet->compressions_;
            // Stored before the replay, which reads it to decide between sharing and failing.
            sheet->compressScreenshot_ = std::move(picture);
            sheet->shareButtonClick(tag);
        });
        return;
    }
    if (tag >= 0 && tag <= 3) {
        if (!compressScreenshot_) {
            ZRHUD::showWithStatus(ZRThirdOperateService::kFailureMessage);
            hide();
            return;
        }
        // The event and the message do not depend on the sheet, so they still happen when it is
        // already gone; only hide() needs it.
        auto success = [self](const std::string& message) {
            ZRAnalysisService::sharedService().recordEvent(ZRAnalysisEvent::RunningResultShareSucceed);
            ZRHUD::showWithStatus(message);
            if (auto s = self()) s->hide();
        };
        auto failure = [self](const std::string& message) {
            ZRHUD::showWithStatus(message);
            if (auto s = self()) s->hide();
        };
        ZRThirdOperateService::shareNeedImageDescriptionPlatformType(
            {compressScreenshot_}, std::string(), ZRRunningResultShareView::platformOfTag(tag), success, failure);
    } else if (tag == 4) {
        // The album gets the original screenshot, so this tag never waits for the compressor. The
        // message appears whether or not the sheet still exists.
        phone::PhotoLibrary::shared().saveImageToSavedPhotosAlbum(screenshotImage_, [self](const phone::Error* error) {
            if (auto s = self()) s->imageDidFinishSavingWithErrorContextInfo(s->screenshotImage_, error);
            else ZRHUD::showWithStatus(error ? error->message : kSavedText);
        });
    }
}

// A null error means that the picture was saved.
void ZRRunningResultScreenshotView::imageDidFinishSavingWithErrorContextInfo(const phone::ImagePtr&, const phone::Error* error) {
    ZRHUD::showWithStatus(error ? error->message : kSavedText);
}
