#include "app/Running/ZRRunningResultScreenshotView.h"

#include "app/Category/ColorHelper.h"
#include "app/Category/DeviceHelper.h"
#include "app/Category/PNGCompression.h"
#include "app/Foundation/ZRExpandButton.h"
#include "app/Foundation/ZRHUD.h"
#include "app/Foundation/ZRThirdOperateService.h"
#include "app/Running/ZRRunningResultShareView.h"
#include "app/Services/ZRAnalysisService.h"
#include "app/calendar/ZRCalendarBackgroundView.h"
#include "phone/foundation/DispatchQueue.h"
#include "phone/media/PhotoLibrary.h"
#include "phone/ui/Animation.h"
#include "phone/ui/Button.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"
#include "phone/ui/ProgressHUD.h"
#include "phone/ui/Screen.h"
#include "phone/ui/VisualEffectView.h"
#include "phone/ui/Window.h"

ZRRunningResultScreenshotView::ZRRunningResultScreenshotView(phone::ImagePtr image, phone::ImagePtr screenshot, std::string time)
    : phone::View(phone::Screen::main().bounds()),
      image_(std::move(image)),
      screenshotImage_(std::move(screenshot)),
      time_(std::move(time)) {
    setupUI();
}

void ZRRunningResultScreenshotView::setupUI() {
    const double w = bounds().width(), h = bounds().height();
    const double B = DeviceHelper::iPhone5() ? 58 : 88;
    addSubview(std::make_shared<phone::VisualEffectView>(bounds(), phone::BlurEffect{phone::BlurEffectStyle::Dark}));
    maskView_ = std::make_shared<phone::Control>(bounds());
    maskView_->setBackgroundColor(phone::Color(1, 1, 1, 0));
    maskView_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { hide(); });
    addSubview(maskView_);
    auto close = std::make_shared<ZRExpandButton>(phone::Rect(15, 20, 18, 18));
    close->setImage(phone::imageNamed("run_result_screenshot_close"));
    close->setExpandMargin(20);
    close->setAccessibilityLabel("关闭");
    close->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { hide(); });
    addSubview(close);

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
    auto bar = std::make_shared<phone::View>(phone::Rect(0, background->frame().height(), cw, B));
    bar->setBackgroundColor(phone::Color::white());
    auto title = std::make_shared<phone::Label>(phone::Rect(14, (B - 30) / 2, 60, 30));
    title->setText("分享到");
    title->setFont(phone::Font::boldSystemFont(16));
    title->setTextColor(ColorHelper::rgbColorWithRed(201, 201, 201));
    bar->addSubview(title);
    const int n = 5;
    const double s = (cw - 80 - 6 * (n + 1)) / n;
    const char* images[] = {"game_city_share_moment", "game_city_share_wechat", "game_city_share_weibo",
                            "game_city_share_qq", "game_city_share_save"};
    const char* names[] = {"朋友圈", "微信", "微博", "QQ", "保存"};
    for (int i = 0; i < n; ++i) {
        auto b = std::make_shared<phone::Button>(phone::Rect(80 + (s + 6) * i, (B - s) / 2, s, s));
        b->setTag(i);
        b->setImage(phone::imageNamed(images[i]));
        b->setAccessibilityLabel(names[i]);
        b->addAction(phone::ControlEventTouchUpInside, [this, i](phone::Control&) { shareButtonClick(i); });
        bar->addSubview(b);
    }
    containerView_->addSubview(bar);
    addSubview(containerView_);
}

void ZRRunningResultScreenshotView::show() {
    auto* window = phone::Window::keyWindow();
    if (!window) return;
    window->addSubview(shared_from_this());
    auto flash = std::make_shared<phone::View>(window->bounds());
    flash->setBackgroundColor(phone::Color::white());
    window->addSubview(flash);
    phone::animateWithDuration(0.6, 0.2, 0, [flash] { flash->setAlpha(0); }, [flash](bool) { flash->removeFromSuperview(); });
    std::weak_ptr<phone::Control> mask = maskView_;
    phone::animateWithDuration(0.4, 0.5, 0, [mask] {
        if (auto m = mask.lock()) m->setBackgroundColor(phone::Color(0, 0, 0, 0.2));
    });
}

void ZRRunningResultScreenshotView::hide() {
    std::weak_ptr<phone::View> weak = weak_from_this();
    phone::animateWithDuration(0.25, [weak] {
        if (auto self = weak.lock()) self->setAlpha(0);
    }, [weak](bool) {
        if (auto self = weak.lock()) self->removeFromSuperview();
    });
}

void ZRRunningResultScreenshotView::shareButtonClick(int tag) {
    std::weak_ptr<phone::View> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<ZRRunningResultScreenshotView>(weak.lock()); };
    if (tag >= 0 && tag <= 3 && !compressScreenshot_ && !compressionTried_) {
        compressionTried_ = true;
        phone::ProgressHUD::show();
        // A short hop off the main queue lets the HUD reach the screen before the quantisation.
        phone::DispatchQueue::global(phone::DispatchQueue::Priority::High).async([self, tag] {
            phone::DispatchQueue::main().after(0.0002, [self, tag] {
                auto sheet = self();
                if (!sheet) return phone::ProgressHUD::dismiss();
                ++sheet->compressions_;
                auto& shot = sheet->screenshotImage_;
                sheet->compressScreenshot_ = shot ? compressPNGImage(*shot) : nullptr;
                // A quantiser that gives nothing is not asked again: the screenshot goes as it is.
                if (!sheet->compressScreenshot_) sheet->compressScreenshot_ = shot;
                phone::ProgressHUD::dismiss();
                sheet->shareButtonClick(tag);
            });
        });
        return;
    }
    if (tag >= 0 && tag <= 3) {
        if (!compressScreenshot_) {
            ZRHUD::showWithStatus(ZRThirdOperateService::kFailureMessage);
            hide();
            return;
        }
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
        phone::PhotoLibrary::shared().saveImageToSavedPhotosAlbum(screenshotImage_, [self](const phone::Error* error) {
            if (auto s = self()) s->imageDidFinishSaving(error);
            else ZRHUD::showWithStatus(error ? error->message : kSavedText);
        });
    }
}

void ZRRunningResultScreenshotView::imageDidFinishSaving(const phone::Error* error) {
    ZRHUD::showWithStatus(error ? error->message : kSavedText);
}
