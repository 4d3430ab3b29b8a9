#include "app/stats/ZRStatisticalScreenshotView.h"

#include "app/Category/ColorHelper.h"
#include "app/Category/DeviceHelper.h"
#include "app/Category/PNGCompression.h"
#include "app/Category/ViewHelper.h"
#include "app/Foundation/ZRAppConfig.h"
#include "app/Foundation/ZRExpandButton.h"
#include "app/Foundation/ZRHUD.h"
#include "app/Foundation/ZRThirdOperateService.h"
#include "app/Services/ZRAnalysisService.h"
#include "phone/foundation/DispatchQueue.h"
#include "phone/graphics/GraphicsContext.h"
#include "phone/media/PhotoLibrary.h"
#include "phone/services/ShareKit.h"
#include "phone/ui/Animation.h"
#include "phone/ui/Button.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"
#include "phone/ui/ProgressHUD.h"
#include "phone/ui/Screen.h"
#include "phone/ui/VisualEffectView.h"
#include "phone/ui/Window.h"

ZRStatisticalScreenshotView::ZRStatisticalScreenshotView(const phone::ImagePtr& image)
    : phone::View(phone::Screen::main().bounds()), image_(image) {
    setupUI();
}

int ZRStatisticalScreenshotView::platformOfTag(int tag) {
    switch (tag) {
        case 0: return static_cast<int>(phone::SharePlatform::WechatTimeline);
        case 1: return static_cast<int>(phone::SharePlatform::WechatSession);
        case 2: return static_cast<int>(phone::SharePlatform::SinaWeibo);
        case 3: return static_cast<int>(phone::SharePlatform::QQFriend);
        default: return 0;
    }
}

void ZRStatisticalScreenshotView::setupUI() {
    const double w = bounds().width(), hs = phone::Screen::main().bounds().size.height;
    auto backdrop = std::make_shared<phone::VisualEffectView>(bounds(), phone::BlurEffect{phone::BlurEffectStyle::Dark});
    addSubview(backdrop);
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

    const double iw = image_ ? image_->size().width : w, ih = image_ ? image_->size().height : 0;
    const double cw = w * 0.8, ph = iw > 0 ? ih / (iw / cw) : 0, b = DeviceHelper::iPhone5() ? 58 : 88;
    containerView_ = std::make_shared<phone::View>(phone::Rect(w * 0.1, (hs - ph - b) / 2, cw, ph + b));
    addSubview(containerView_);
    auto previewArea = std::make_shared<phone::View>(phone::Rect(0, 0, cw, ph));
    auto preview = std::make_shared<phone::ImageView>(phone::Rect(0, 0, cw, ph));
    preview->setImage(image_);
    previewArea->addSubview(preview);
    containerView_->addSubview(previewArea);
    if (!screenshotImage_) screenshotImage_ = createPerView(image_);

    auto bar = std::make_shared<phone::View>(phone::Rect(0, ph, cw, b));
    bar->setBackgroundColor(phone::Color::white());
    auto label = std::make_shared<phone::Label>(phone::Rect(14, (b - 30) / 2, 60, 30));
    label->setFont(phone::Font::boldSystemFont(16));
    label->setTextColor(ColorHelper::rgbColorWithRed(201, 201, 201));
    label->setText("分享到");
    bar->addSubview(label);
    const double s = (cw - 80 - 6 * (5 + 1)) / 5;
    const char* icons[] = {"game_city_share_moment", "game_city_share_wechat", "game_city_share_weibo", "game_city_share_qq",
                           "game_city_share_save"};
    const char* names[] = {"朋友圈", "微信", "微博", "QQ", "保存"};
    for (int i = 0; i < 5; ++i) {
        auto button = std::make_shared<phone::Button>(phone::Rect(80 + (s + 6) * i, (b - s) / 2, s, s));
        button->setTag(i);
        button->setImage(phone::imageNamed(icons[i]));
        button->setAccessibilityLabel(names[i]);
        button->addAction(phone::ControlEventTouchUpInside, [this, i](phone::Control&) { shareButtonClick(i); });
        bar->addSubview(button);
    }
    containerView_->addSubview(bar);
}

phone::ImagePtr ZRStatisticalScreenshotView::createPerView(const phone::ImagePtr& image) {
    if (!image) return nullptr;
    const double ws = phone::Screen::main().bounds().size.width;
    const auto size = image->size();
    const double ih = size.width > 0 ? size.height / (size.width / ws) : 0;
    auto canvas = std::make_shared<phone::View>(phone::Rect(0, 0, ws, ih + 100));
    auto picture = std::make_shared<phone::ImageView>(phone::Rect(0, 0, ws, ih));
    picture->setImage(image);
    canvas->addSubview(picture);
    auto footer = std::make_shared<phone::View>(phone::Rect(0, ih, ws, 100));
    footer->setBackgroundColor(phone::Color::white());
    auto logo = std::make_shared<phone::ImageView>(phone::Rect(15, 18, 64, 64));
    logo->setImage(phone::imageNamed("logo"));
    footer->addSubview(logo);
    auto name = std::make_shared<phone::Label>(phone::Rect(logo->frame().maxX() + 13, 28, 120, 20));
    name->setFont(phone::Font::boldSystemFont(18));
    name->setTextColor(phone::Color(0, 0, 0, 0.3));
    name->setText("Zestrel");
    footer->addSubview(name);
    auto slogan = std::make_shared<phone::Label>(phone::Rect(logo->frame().maxX() + 13, name->frame().maxY() + 2, 180, 20));
    slogan->setFont(phone::Font::boldSystemFont(12));
    slogan->setTextColor(phone::Color(0, 0, 0, 0.3));
    slogan->setText(ZRAppConfig::settings().productSlogan);
    footer->addSubview(slogan);
    auto qr = std::make_shared<phone::ImageView>(phone::Rect(ws - 15 - 64, 18, 64, 64));
    qr->setImage(phone::imageNamed("QRCode"));
    footer->addSubview(qr);
    canvas->addSubview(footer);
    auto ctx = phone::GraphicsContext::create(canvas->bounds().size, phone::Screen::main().scale(), false);
    if (!ctx) return nullptr;
    canvas->layer()->renderInContext(*ctx);
    return ctx->makeImage();
}

void ZRStatisticalScreenshotView::show() {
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

void ZRStatisticalScreenshotView::hide() {
    std::weak_ptr<phone::View> weak = shared_from_this();
    phone::animateWithDuration(0.25, [weak] {
        if (auto self = weak.lock()) self->setAlpha(0);
    }, [weak](bool) {
        if (auto self = weak.lock()) self->removeFromSuperview();
    });
}

void ZRStatisticalScreenshotView::shareButtonClick(int tag) {
    std::weak_ptr<ZRStatisticalScreenshotView> weak = std::static_pointer_cast<ZRStatisticalScreenshotView>(shared_from_this());
    if (tag >= 0 && tag <= 3 && !compressScreenshot_) {
        phone::ProgressHUD::show();
        // A short hop off the main queue lets the HUD reach the screen before the compression.
        phone::DispatchQueue::global(phone::DispatchQueue::Priority::High).async([weak, tag] {
            phone::DispatchQueue::main().after(0.0002, [weak, tag] {
                auto self = weak.lock();
                if (!self) return phone::ProgressHUD::dismiss();
                self->compressScreenshot_ = self->screenshotImage_ ? compressPNGImage(*self->screenshotImage_) : nullptr;
                phone::ProgressHUD::dismiss();
                if (self->compressScreenshot_) self->shareButtonClick(tag);
            });
        });
        return;
    }
    if (tag >= 0 && tag <= 3) {
        auto success = [weak](const std::string& message) {
            ZRAnalysisService::sharedService().recordEvent("statics_share_succeed");
            ZRHUD::showWithStatus(message);
            if (auto self = weak.lock()) self->hide();
        };
        auto failure = [weak](const std::string& message) {
            ZRHUD::showWithStatus(message);
            if (auto self = weak.lock()) self->hide();
        };
        ZRThirdOperateService::shareNeedImageDescriptionPlatformType({compressScreenshot_}, std::string(), platformOfTag(tag),
                                                                     success, failure);
    } else if (tag == 4) {
        phone::PhotoLibrary::shared().saveImageToSavedPhotosAlbum(screenshotImage_, [weak](const phone::Error* error) {
            if (auto self = weak.lock()) self->imageDidFinishSaving(error);
            else ZRHUD::showWithStatus(error ? error->message : kSavedText);
        });
    }
}

void ZRStatisticalScreenshotView::imageDidFinishSaving(const phone::Error* error) {
    ZRHUD::showWithStatus(error ? error->message : kSavedText);
}
