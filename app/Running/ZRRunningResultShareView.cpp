/*
 * Stacks a backdrop, the result picture with two alternative footers, and a bar of share buttons,
 * then renders the picture and one footer into the image that leaves the app. Each button tap goes
 * through shareButtonClick(), which renders first and then either starts the single compression,
 * shares its stored result, or saves the fresh rendering. The compression ends by replaying the
 * tap that started it. The sheet must be owned by a shared_ptr before show(), hide() or a tap, as
 * these take shared or weak pointers to it.
 */
#include "app/Running/ZRRunningResultShareView.h"

#include "app/Category/ColorHelper.h"
#include "app/Category/ImageHelper.h"
#include "app/Category/StringHelper.h"
#include "app/Foundation/ZRAppConfig.h"
#include "app/Foundation/ZRExpandButton.h"
#include "app/Foundation/ZRHUD.h"
#include "app/Foundation/ZRScreenshotSheet.h"
#include "app/Foundation/ZRThirdOperateService.h"
#include "app/Running/ZRRunResultParts.h"
#include "app/Services/ZRAnalysisService.h"
#include "phone/media/PhotoLibrary.h"
#include "phone/ui/Animation.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"
#include "phone/ui/TapGestureRecognizer.h"
#include "phone/ui/Window.h"

ZRRunningResultShareView::ZRRunningResultShareView(const phone::Rect& frame, phone::ImagePtr runningResultImage,
                                                   const phone::Rect& imageFrame)
    : phone::View(frame), runningResultImage_(std::move(runningResultImage)), imageFrame_(imageFrame) {
    setUpSubviews();
}

int ZRRunningResultShareView::platformOfTag(int tag) { return ZRScreenshotSheet::platformOfTag(tag); }

// The strip below the picture, shared by both footers and the button bar so that they cover one
// another exactly. With a picture of 375 by 567 in a sheet 667 high it is (0, 567, 375, 100). Only
// the picture's size counts, so its frame is expected to start at the origin.
phone::Rect ZRRunningResultShareView::footerFrame() const {
    return phone::Rect(0, imageFrame_.height(), imageFrame_.width(), bounds().height() - imageFrame_.height());
}

// The order is back to front: the backdrop lies lowest and the button bar on top, covering the
// footers. The footers go into shareContentView_, so that view has to be made before them.
void ZRRunningResultShareView::setUpSubviews() {
    setUpBackgroundView();
    setUpCloseBtn();
    setUpShareContentView();
    setUpNormalFlagView();
    setUpSinaFlagView();
    setUpOperationView();
}

void ZRRunningResultShareView::setUpBackgroundView() {
    backgroundView_ = std::make_shared<phone::View>(bounds());
    backgroundView_->setBackgroundColor(phone::Color(0, 0, 0, 0.8));
    addSubview(backgroundView_);
}

void ZRRunningResultShareView::setUpCloseBtn() {
    auto close = std::make_shared<ZRExpandButton>(phone::Rect(15, 20, 18, 18));
    close->setExpandMargin(20);
    close->setImage(phone::imageNamed("run_result_screenshot_close"));
    close->setAccessibilityLabel("关闭");
    // Hidden at first because the full-size content covers this corner; show() reveals it once the
    // content has shrunk.
    close->setHidden(true);
    close->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { hide(); });
    closeButton_ = close;
    addSubview(close);
}

// Whatever is added to this view ends up in the shared image, because getShareImage() renders it.
// The backdrop, the close button and the button bar are therefore siblings, not children.
void ZRRunningResultShareView::setUpShareContentView() {
    shareContentView_ = std::make_shared<phone::View>(bounds());
    auto picture = std::make_shared<phone::ImageView>(imageFrame_);
    picture->setImage(runningResultImage_);
    shareContentView_->addSubview(picture);
    addSubview(shareContentView_);
}

// The footer used for every tag but 2, and the one visible at the start.
void ZRRunningResultShareView::setUpNormalFlagView() {
    const double W = bounds().width();
    normalFlagView_ = std::make_shared<phone::View>(footerFrame());
    normalFlagView_->setBackgroundColor(phone::Color::white());
    auto logo = ZRRunResultParts::icon(phone::Rect(15, 12, 64, 64), "logo");
    normalFlagView_->addSubview(logo);
    auto name = ZRRunResultParts::label(phone::Rect(logo->frame().maxX() + 13, 25, 120, 20), "Zestrel",
                                        phone::Font::boldSystemFont(18), ColorHelper::colorWithHexString("69696f"));
    normalFlagView_->addSubview(name);
    normalFlagView_->addSubview(ZRRunResultParts::label(
        phone::Rect(logo->frame().maxX() + 13, name->frame().maxY() + 2, 180, 20),
        ZRAppConfig::settings().productSlogan, phone::Font::boldSystemFont(12), phone::Color(0, 0, 0, 0.3)));
    normalFlagView_->addSubview(ZRRunResultParts::icon(phone::Rect(W - 15 - 64, 12, 64, 64), "QRCode"));
    shareContentView_->addSubview(normalFlagView_);
}

// The footer for tag 2, Weibo. It has the product's web address as a third line, which the normal
// footer lacks, and stays hidden until getShareImage() picks it.
void ZRRunningResultShareView::setUpSinaFlagView() {
    sinaFlagView_ = std::make_shared<phone::View>(footerFrame());
    sinaFlagView_->setBackgroundColor(phone::Color::white());
    auto logo = ZRRunResultParts::icon(phone::Rect(0, 0, 64, 64), "logo");
    // 15 is the left margin and 32 half the logo's width. In a footer 100 high the logo spans y =
    // 18 to 82, and the three text lines are placed from its top.
    logo->setCenter(phone::Point(15 + 32, sinaFlagView_->bounds().height() / 2));
    sinaFlagView_->addSubview(logo);
    const double x = logo->frame().maxX() + 13;
    auto name = ZRRunResultParts::label(phone::Rect(x, logo->frame().y() + 2, 120, 20), "Zestrel",
                                        phone::Font::boldSystemFont(18), ColorHelper::colorWithHexString("69696f"));
    sinaFlagView_->addSubview(name);
    auto slogan = ZRRunResultParts::label(phone::Rect(x, name->frame().maxY() + 6, 180, 20),
                                          ZRAppConfig::settings().productSlogan, phone::Font::boldSystemFont(12),
                                          phone::Color(0, 0, 0, 0.3));
    sinaFlagView_->addSubview(slogan);
    sinaFlagView_->addSubview(ZRRunResultParts::label(phone::Rect(x, slogan->frame().maxY() - 2, 180, 20),
                                                      ZRAppConfig::settings().productWebURL,
                                                      phone::Font::boldSystemFont(12), phone::Color(0, 0, 0, 0.3)));
    sinaFlagView_->setHidden(true);
    shareContentView_->addSubview(sinaFlagView_);
}

// The buttons sit in a transparent container of the sheet's full size, so that show() can scale it
// by the same factor as the content and the bar stays exactly over the footer.
void ZRRunningResultShareView::setUpOperationView() {
    barContainer_ = std::make_shared<phone::View>(bounds());
    barContainer_->setBackgroundColor(phone::Color(0, 0, 0, 0));
    operationView_ = std::make_shared<phone::View>(footerFrame());
    operationView_->setBackgroundColor(phone::Color::white());
    const double bw = operationView_->bounds().width(), bh = operationView_->bounds().height();
    const phone::Font font = phone::Font::systemFont(16);
    // Rounded up to whole points so that the label is not narrower than its text.
    const phone::Size t = StringHelper::textSizeWithFont("分享到", font).ceiled();
    auto title = ZRRunResultParts::label(phone::Rect(15, (bh - t.height) / 2, t.width, t.height), "分享到", font,
                                         ColorHelper::rgbColorWithRed(201, 201, 201));
    operationView_->addSubview(title);
    const double x0 = title->frame().maxX() + 10;
    // Five square buttons share the width right of the title; the 36 points are four gaps of 6 and
    // a right margin of 12. With a bar 375 wide and a title 48 wide, x0 is 73 and s is 53.2, so
    // the last button ends at 363.
    const float s = float((bw - x0 - 36) / 5);
    const char* images[] = {"game_city_share_moment", "game_city_share_wechat", "game_city_share_weibo",
                            "game_city_share_qq", "game_city_share_save"};
    const char* names[] = {"朋友圈", "微信", "微博", "QQ", "保存"};
    for (int i = 0; i < 5; ++i) {
        auto b = std::make_shared<phone::Button>(phone::Rect(x0 + i * (s + 6), (bh - s) / 2, s, s));
        // The tag is the button's index in both arrays. It also selects the footer, the platform
        // and the album branch, so reordering the arrays means changing those too.
        b->setTag(i);
        b->setImage(phone::imageNamed(images[i]));
        b->setAccessibilityLabel(names[i]);
        b->addAction(phone::ControlEventTouchUpInside, [this](phone::Control& c) { shareButtonClick(static_cast<phone::Button&>(c)); });
        operationView_->addSubview(b);
        buttons_.push_back(b);
    }
    barContainer_->addSubview(operationView_);
    addSubview(barContainer_);
}

// Gives null for a tag without a button, such as -1 or 5.
phone::Button* ZRRunningResultShareView::targetButton(int tag) const {
    return tag >= 0 && size_t(tag) < buttons_.size() ? buttons_[size_t(tag)].get() : nullptr;
}

void ZRRunningResultShareView::show() {
    auto* window = phone::Window::keyWindow();
    // Without a key window there is nothing to attach to, and the call has no effect.
    if (!window) return;
    // Keeps a repeated show() from adding a second recognizer.
    if (!closeTapAdded_) {
        // A tap on the sheet outside its buttons closes it (attached once the sheet is shared).
        auto tap = std::make_shared<phone::TapGestureRecognizer>([this](phone::GestureRecognizer&) { hide(); });
        phone::addGestureRecognizer(*this, tap);
        closeTapAdded_ = true;
    }
    window->addSubview(shared_from_this());
    // A white view over the whole window imitates a camera flash. It waits 0.2 seconds and fades
    // for 0.3, so it is gone at 0.5, just when the content starts to shrink.
    auto flash = std::make_shared<phone::View>(window->bounds());
    flash->setBackgroundColor(phone::Color::white());
    window->addSubview(flash);
    phone::animateWithDuration(0.3, 0.2, 0, [flash] { flash->setAlpha(0); }, [flash](bool) { flash->removeFromSuperview(); });
    std::weak_ptr<phone::View> weak = weak_from_this();
    phone::animateWithDuration(
        0.2, 0.5, 0,
        [weak] {
            auto self = std::static_pointer_cast<ZRRunningResultShareView>(weak.lock());
            if (!self) return;
            self->setBackgroundColor(phone::Color(0, 0, 0, 0.2));
            // At 0.85 a sheet of 375 by 667 shrinks to about 319 by 567, which leaves some 50
            // points free at the top for the close button.
            self->shareContentView_->setTransform(phone::AffineTransform::scale(0.85, 0.85));
            self->barContainer_->setTransform(phone::AffineTransform::scale(0.85, 0.85));
        },
        [weak](bool) {
            if (auto self = std::static_pointer_cast<ZRRunningResultShareView>(weak.lock())) self->closeButton_->setHidden(false);
        });
}

// Fades out first and leaves the superview only when the fade has ended. The weak pointers let the
// sheet go early if nobody else holds it.
void ZRRunningResultShareView::hide() {
    std::weak_ptr<phone::View> weak = weak_from_this();
    phone::animateWithDuration(0.25, [weak] {
        if (auto self = weak.lock()) self->setAlpha(0);
    }, [weak](bool) {
        if (auto self = weak.lock()) self->removeFromSuperview();
    });
}

// Exactly one footer is visible after this call, and it stays so until the next one. The change
// goes unnoticed on screen because the button bar covers the footers.
phone::ImagePtr ZRRunningResultShareView::getShareImage(int tag) {
    sinaFlagView_->setHidden(tag != 2);
    normalFlagView_->setHidden(tag == 2);
    return ImageHelper::imageFromView(*shareContentView_, false);
}

// True means that a compression has started and the caller must stop, as the tap will be replayed.
// False lets the caller go on: for the album tag, when the image exists, or when an earlier
// attempt gave nothing.
bool ZRRunningResultShareView::compress(phone::Button& button, const phone::ImagePtr& picture) {
    const int tag = button.tag();
    if (tag < 0 || tag > 3 || shareImage_ || compressionTried_) return false;
    // Set before the compressor runs, so that a null result leads the replayed tap to the failure
    // message and not into another attempt.
    compressionTried_ = true;
    std::weak_ptr<phone::View> weak = weak_from_this();
    std::weak_ptr<phone::Button> weakButton = std::static_pointer_cast<phone::Button>(button.shared_from_this());
    ZRScreenshotSheet::compressForSharing(weak, picture, [weak, weakButton](phone::ImagePtr shared) {
        auto self = std::static_pointer_cast<ZRRunningResultShareView>(weak.lock());
        if (!self) return;
        ++self->compressions_;
        // Must be stored before the replay below, which looks at it to decide whether there is
        // something to send.
        self->shareImage_ = std::move(shared);
        if (auto b = weakButton.lock()) self->shareButtonClick(*b);
    });
    return true;
}

void ZRRunningResultShareView::shareButtonClick(phone::Button& button) {
    const int tag = button.tag();
    // Rendered on each tap, but a platform share sends shareImage_ once that exists. If Weibo is
    // tapped first, the stored image carries the Weibo footer, and a later tap on QQ sends that
    // same image.
    phone::ImagePtr picture = getShareImage(tag);
    if (compress(button, picture)) return;
    std::weak_ptr<phone::View> weak = weak_from_this();
    if (tag >= 0 && tag <= 3) {
        if (!shareImage_) {
            // Nothing to send at all (the page could not be drawn): the tap ends here.
            ZRHUD::showWithStatus(ZRThirdOperateService::kFailureMessage);
            hide();
            return;
        }
        // Recording the event and showing the message work without the sheet; only closing it
        // needs the weak pointer to lock.
        auto success = [weak](const std::string& message) {
            ZRAnalysisService::sharedService().recordEvent(ZRAnalysisEvent::RunningResultShareSucceed);
            ZRHUD::showWithStatus(message);
            if (auto self = std::static_pointer_cast<ZRRunningResultShareView>(weak.lock())) self->hide();
        };
        auto failure = [weak](const std::string& message) {
            ZRHUD::showWithStatus(message);
            if (auto self = std::static_pointer_cast<ZRRunningResultShareView>(weak.lock())) self->hide();
        };
        ZRThirdOperateService::shareNeedImageDescriptionPlatformType({shareImage_}, std::string(), platformOfTag(tag),
                                                                     success, failure);
    } else if (tag == kSaveTag) {
        // Saves the rendering made for this tap, which has the normal footer since the tag is not
        // 2. The callback holds the picture itself, so it outlives the sheet if need be.
        phone::PhotoLibrary::shared().saveImageToSavedPhotosAlbum(picture, [weak, picture](const phone::Error* error) {
            if (auto self = std::static_pointer_cast<ZRRunningResultShareView>(weak.lock())) self->image(picture, error);
            else ZRHUD::showWithStatus(error ? error->message : kSavedText);
        });
    }
}

// A null error stands for success.
void ZRRunningResultShareView::image(const phone::ImagePtr&, const phone::Error* error) {
    ZRHUD::showWithStatus(error ? error->message : kSavedText);
}
