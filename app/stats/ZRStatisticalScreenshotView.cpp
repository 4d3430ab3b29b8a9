/*
 * Puts a share panel over the whole screen and prepares two pictures: the one passed in, for the
 * preview, and a copy with a footer, for sending and saving. Taps on the bar arrive in
 * shareButtonClick by tag. The first platform share waits for a compression and then enters the
 * same method again with its tag, while saving uses the uncompressed copy at once. The callbacks
 * for compressing, sharing and saving hold the panel weakly, so it may be closed and destroyed
 * while they are pending.
 */
#include "app/stats/ZRStatisticalScreenshotView.h"

#include "app/Category/DeviceHelper.h"
#include "app/Category/ViewHelper.h"
#include "app/Foundation/ZRAppConfig.h"
#include "app/Foundation/ZRHUD.h"
#include "app/Foundation/ZRScreenshotSheet.h"
#include "app/Foundation/ZRThirdOperateService.h"
#include "app/Services/ZRAnalysisService.h"
#include "phone/graphics/GraphicsContext.h"
#include "phone/media/PhotoLibrary.h"
#include "phone/ui/Button.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"
#include "phone/ui/Screen.h"

ZRStatisticalScreenshotView::ZRStatisticalScreenshotView(const phone::ImagePtr& image)
    : phone::View(phone::Screen::main().bounds()), image_(image) {
    setupUI();
}

int ZRStatisticalScreenshotView::platformOfTag(int tag) { return ZRScreenshotSheet::platformOfTag(tag); }

void ZRStatisticalScreenshotView::setupUI() {
    const double w = bounds().width(), hs = phone::Screen::main().bounds().size.height;
    // Goes in first so that the container added below lies on top of it.
    maskView_ = ZRScreenshotSheet::addBackdrop(*this, [this] { hide(); });

    // Without an image the preview height becomes 0 and the container holds just the share bar.
    const double iw = image_ ? image_->size().width : w, ih = image_ ? image_->size().height : 0;
    // Scales the picture to 80% of the width. On a 375 by 667 screen a 750 by 1000 image gives cw
    // = 300, a ratio of 2.5 and ph = 400; with b = 88 the container starts at (667 - 488) / 2 =
    // 89.5.
    const double cw = w * 0.8, ph = iw > 0 ? ih / (iw / cw) : 0, b = DeviceHelper::iPhone5() ? 58 : 88;
    containerView_ = std::make_shared<phone::View>(phone::Rect(w * 0.1, (hs - ph - b) / 2, cw, ph + b));
    addSubview(containerView_);
    auto previewArea = std::make_shared<phone::View>(phone::Rect(0, 0, cw, ph));
    auto preview = std::make_shared<phone::ImageView>(phone::Rect(0, 0, cw, ph));
    preview->setImage(image_);
    previewArea->addSubview(preview);
    containerView_->addSubview(previewArea);
    if (!screenshotImage_) screenshotImage_ = createPerView(image_);

    containerView_->addSubview(ZRScreenshotSheet::makeShareBar(phone::Rect(0, ph, cw, b), [this](int tag) { shareButtonClick(tag); }));
}

phone::ImagePtr ZRStatisticalScreenshotView::createPerView(const phone::ImagePtr& image) {
    if (!image) return nullptr;
    const double ws = phone::Screen::main().bounds().size.width;
    const auto size = image->size();
    const double ih = size.width > 0 ? size.height / (size.width / ws) : 0;
    // The canvas is the scaled picture plus 100 points of footer: 750 by 1000 on a 375-point
    // screen becomes 375 by 600.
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
    // The canvas is never put on screen; its layer tree is drawn straight into the bitmap context
    // at the screen's scale.
    canvas->layer()->renderInContext(*ctx);
    return ctx->makeImage();
}

// shared_from_this needs a shared_ptr that already owns the panel, so this cannot be called from
// the constructor.
void ZRStatisticalScreenshotView::show() { ZRScreenshotSheet::show(shared_from_this(), maskView_); }

void ZRStatisticalScreenshotView::hide() { ZRScreenshotSheet::hide(weak_from_this()); }

void ZRStatisticalScreenshotView::shareButtonClick(int tag) {
    std::weak_ptr<ZRStatisticalScreenshotView> weak = std::static_pointer_cast<ZRStatisticalScreenshotView>(shared_from_this());
    // One compression: a compressor that gives nothing is not asked again on every tap, the
    // screenshot is shared as it is.
    if (tag >= 0 && tag <= 3 && !compressScreenshot_ && !compressionTried_) {
        // Set before the request, so that the second pass through this method does not start
        // another compression even when the callback delivers null.
        compressionTried_ = true;
        ZRScreenshotSheet::compressForSharing(weak, screenshotImage_, [weak, tag](phone::ImagePtr picture) {
            auto self = weak.lock();
            if (!self) return;
            self->compressScreenshot_ = std::move(picture);
            // Repeats the tap now that the attempt is made: with a picture it goes on to the
            // share, without one it ends in the failure branch below.
            self->shareButtonClick(tag);
        });
        return;
    }
    if (tag >= 0 && tag <= 3 && !compressScreenshot_) {
        ZRHUD::showWithStatus(ZRThirdOperateService::kFailureMessage);
        hide();
        return;
    }
    if (tag >= 0 && tag <= 3) {
        // The event and the message do not depend on the panel still existing; closing it does,
        // hence the lock.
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
            // A null error means the picture was saved. The user gets the result even if the panel
            // has gone meanwhile. Unlike a share, saving does not close the panel.
            if (auto self = weak.lock()) self->imageDidFinishSavingWithErrorContextInfo(self->screenshotImage_, error);
            else ZRHUD::showWithStatus(error ? error->message : kSavedText);
        });
    }
}

void ZRStatisticalScreenshotView::imageDidFinishSavingWithErrorContextInfo(const phone::ImagePtr&, const phone::Error* error) {
    ZRHUD::showWithStatus(error ? error->message : kSavedText);
}
