/*
 * Builds a panel of five targets and a cancel button, and draws the picture that they share or
 * save. A tap runs buttonClick, which sends the save tag to save and the four platform tags to
 * share. Both take their picture from shareImageWithType, which draws an off-screen canvas and
 * keeps the standard result for later taps. A share then goes through ZRScreenshotSheet for
 * compression and ZRThirdOperateService for sending. The callbacks of share and save hold the
 * sheet weakly through shared_from_this, so a shared_ptr must own it.
 */
#include "app/Foundation/ZRShareActionSheet.h"

#include <algorithm>

#include "app/Category/ColorHelper.h"
#include "app/Category/DeviceHelper.h"
#include "app/Category/ViewHelper.h"
#include "app/Foundation/ZRAlertView.h"
#include "app/Foundation/ZRAppConfig.h"
#include "app/Foundation/ZRHUD.h"
#include "app/Foundation/ZRScreenshotSheet.h"
#include "app/Foundation/ZRThirdOperateService.h"
#include "phone/media/PhotoLibrary.h"
#include "phone/services/ShareKit.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Screen.h"

namespace zr_share_action_sheet {

struct Target {
    const char* image;
    const char* caption;
};
// The index becomes the button's tag, so the order must match the Tag enum: buttonClick and
// platformOfTag go by the tag, not by the picture or caption. Index 2, for instance, must stay
// Weibo.
const Target kTargets[] = {{"game_city_share_moment", "朋友圈"},
                           {"game_city_share_wechat", "微信"},
                           {"game_city_share_weibo", "微博"},
                           {"game_city_share_qq", "QQ"},
                           {"game_city_share_save", "本地"}};

// Sized to its text at once, since shareImageWithType reads the bounds to centre the two lines
// before it sets their frames.
std::shared_ptr<phone::Label> boldLabel(const std::string& text, double size, const phone::Color& color) {
    auto l = std::make_shared<phone::Label>();
    l->setText(text);
    l->setFont(phone::Font::boldSystemFont(size));
    l->setTextColor(color);
    l->sizeToFit();
    return l;
}

}  // namespace zr_share_action_sheet

ZRShareActionSheet::ZRShareActionSheet(phone::ImagePtr image)
    : phone::Control(phone::Screen::main().bounds()), image_(std::move(image)) {
    using namespace zr_share_action_sheet;
    const phone::Rect b = bounds();
    addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { hide(); });

    containerView_ = std::make_shared<phone::View>(phone::Rect(0, b.height() - kPanelHeight, b.width(), kPanelHeight));
    // Clear, so that the 10 points between the box and the cancel button, and the margins beside
    // the box, show what lies behind.
    containerView_->setBackgroundColor(phone::Color::clear());
    addSubview(containerView_);

    boxView_ = std::make_shared<phone::View>(phone::Rect(15, 0, b.width() - 30, kBoxHeight));
    boxView_->setBackgroundColor(phone::Color::white());
    containerView_->addSubview(boxView_);

    const double boxWidth = boxView_->bounds().width();
    for (int tag = 0; tag < 5; ++tag) {
        const int row = tag < 3 ? 0 : 1;
        const int column = tag < 3 ? tag : tag - 3;
        // Three columns with 30-point side margins (the 60) and three buttons (the 180); the rest
        // is split into two equal gaps. A screen 375 wide gives a box of 345, a step of 112.5 and
        // x = 30, 142.5 and 255, so the last button ends at 315. The second row fills the first
        // two columns.
        const double x = ((boxWidth - 60 - 180) / 2 + 60) * column + 30;
        const double y = row == 0 ? 24 : 134;
        auto button = std::make_shared<ZRShareButton>(phone::Rect(x, y, 60, 60));
        button->setImage(phone::imageNamed(kTargets[tag].image));
        button->setTag(tag);
        button->addAction(phone::ControlEventTouchUpInside,
                          [this](phone::Control& c) { buttonClick(static_cast<phone::Button&>(c)); });
        boxView_->addSubview(button);
        buttons_.push_back(button);

        auto caption = std::make_shared<phone::Label>(phone::Rect(x, y + 60 + 10, 60, 16));
        caption->setText(kTargets[tag].caption);
        caption->setFont(phone::Font::systemFont(14));
        caption->setTextAlignment(phone::TextAlignment::Center);
        caption->setTextColor(ColorHelper::colorWithHexString("333333"));
        boxView_->addSubview(caption);
        captions_.push_back(caption);
    }

    // Spans 250 to 300 in the 320-point panel, which leaves 20 points free below it.
    cancelButton_ = std::make_shared<phone::Button>(phone::Rect(0, kBoxHeight + 10, b.width(), 50));
    cancelButton_->setBackgroundColor(phone::Color::white());
    cancelButton_->setTitle(std::string("取消"));
    cancelButton_->setTitleColor(ColorHelper::colorWithHexString("333333"));
    cancelButton_->titleLabel()->setFont(phone::Font::boldSystemFont(18));
    cancelButton_->setBackgroundImage(phone::Image::withColor(ColorHelper::rgbColorWithRed(232, 232, 232)),
                                      phone::ControlStateHighlighted);
    cancelButton_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { hide(); });
    containerView_->addSubview(cancelButton_);
}

void ZRShareActionSheet::show() { ZRActionSheet::slideIn(*this, *containerView_, kAnimationSeconds); }

void ZRShareActionSheet::hide() { ZRActionSheet::slideOut(*this, *containerView_, kAnimationSeconds); }

int ZRShareActionSheet::platformOfTag(int tag) {
    switch (tag) {
        case TagMoments: return static_cast<int>(phone::SharePlatform::WechatTimeline);
        case TagWechat: return static_cast<int>(phone::SharePlatform::WechatSession);
        case TagWeibo: return static_cast<int>(phone::SharePlatform::SinaWeibo);
        case TagQQ: return static_cast<int>(phone::SharePlatform::QQFriend);
        // The save tag has no platform; buttonClick hands it to save, so share never asks for its
        // number.
        default: return 0;
    }
}

void ZRShareActionSheet::buttonClick(phone::Button& button) {
    if (button.tag() == TagSave) return save();
    if (button.tag() >= TagMoments && button.tag() <= TagQQ) share(button.tag());
}

void ZRShareActionSheet::share(int tag) {
    // Compression and sharing can end after the sheet has gone; a strong pointer in the callbacks
    // would keep it alive until then.
    std::weak_ptr<ZRShareActionSheet> weak = std::static_pointer_cast<ZRShareActionSheet>(shared_from_this());
    ZRScreenshotSheet::compressBehindHUD(
        weak,
        [weak, tag] {
            auto self = weak.lock();
            return self ? self->shareImageWithType(tag == TagWeibo ? 1 : 0) : nullptr;
        },
        [weak, tag](phone::ImagePtr compressed) {
            if (auto self = weak.lock()) self->compressShareImage_ = compressed;
            // Serves success and failure alike. A cancelled share calls neither block, so the
            // sheet stays open for another choice.
            auto done = [weak](const std::string& message) {
                ZRHUD::showWithStatus(message);
                if (auto sheet = weak.lock()) sheet->hide();
            };
            std::vector<phone::ImagePtr> images;
            // Without a compressed picture the list stays empty, and the service returns without
            // calling done.
            if (compressed) images.push_back(compressed);
            ZRThirdOperateService::shareNeedImageDescriptionPlatformType(images, std::string(), platformOfTag(tag),
                                                                         done, done);
        });
}

void ZRShareActionSheet::save() {
    std::weak_ptr<ZRShareActionSheet> weak = std::static_pointer_cast<ZRShareActionSheet>(shared_from_this());
    phone::PhotoLibrary::shared().saveImageToSavedPhotosAlbum(shareImageWithType(0), [weak](const phone::Error* error) {
        // After an error the sheet stays open; only a successful save hides it.
        if (error) return ZRHUD::showWithStatus(error->message);
        ZRHUD::showWithStatus("保存成功!");
        if (auto sheet = weak.lock()) sheet->hide();
    });
}

phone::ImagePtr ZRShareActionSheet::shareImageWithType(int type) {
    using namespace zr_share_action_sheet;
    const bool weibo = type == 1;
    // image_ is set once, in the constructor, so the kept picture cannot fall out of step with it.
    if (!weibo && shareImage_) return shareImage_;

    const phone::Rect screen = phone::Screen::main().bounds();
    const double s = DeviceHelper::adaptScale();
    auto canvas = std::make_shared<phone::View>(screen);
    canvas->setBackgroundColor(phone::Color::white());

    double imageHeight = 0;
    // A null picture or one of zero width skips the division and leaves the height at 0; the
    // footer then fills the whole canvas.
    if (image_ && image_->size().width > 0) {
        imageHeight = screen.width() * image_->size().height / image_->size().width;
        auto picture = std::make_shared<phone::ImageView>(phone::Rect(0, 0, screen.width(), imageHeight));
        picture->setImage(image_);
        canvas->addSubview(picture);
    }
    // On a 375 by 667 screen a 750 by 1000 picture is drawn 500 high and the footer takes the
    // other 167. A picture drawn 640 high would leave 27, so the footer is 80 high and, being
    // added later, covers the picture's lowest 53 points.
    const double footerHeight = std::max(80.0, screen.height() - imageHeight);
    auto footer = std::make_shared<phone::View>(
        phone::Rect(0, screen.height() - footerHeight, screen.width(), footerHeight));
    footer->setBackgroundColor(phone::Color::white());
    canvas->addSubview(footer);

    const double side = 64 * s;
    // Centres the logo in the footer's height and also serves as the left and right margin: a
    // footer of 167 at scale 1 gives 83.5 - 32 = 51.5.
    const double inset = footerHeight / 2 - side / 2;
    auto logo = std::make_shared<phone::ImageView>(phone::Rect(inset, inset, side, side));
    logo->setImage(phone::imageNamed("logo"));
    footer->addSubview(logo);

    const ZRAppSettings settings = ZRAppConfig::settings();
    auto name = boldLabel(ZRThirdOperateService::kShareTitle, 18 * s, ColorHelper::colorWithHexString("69696f"));
    auto line = boldLabel(weibo ? settings.productWebURL : settings.productSlogan, 12 * s, phone::Color(0, 0, 0, 0.3));
    const double textHeight = name->bounds().height() + 2 + line->bounds().height();
    const double textTop = inset + (side - textHeight) / 2;
    const double textLeft = logo->frame().maxX() + 13;
    // The texts end before the QR code (or the mirrored margin) rather than run under it.
    const double textRight = screen.width() - inset - (weibo ? 0 : side + 8);
    // With that inset the texts start at 128.5 and must end by 251.5, which leaves 123 points, or
    // 195 for Weibo. A high footer raises the inset until no room is left, and the lower bound
    // then keeps the widths from going negative.
    const double room = std::max(0.0, textRight - textLeft);
    name->setFrame({textLeft, textTop, std::min(room, name->bounds().width()), name->bounds().height()});
    line->setFrame({textLeft, name->frame().maxY() + 2, std::min(room, line->bounds().width()), line->bounds().height()});
    footer->addSubview(name);
    footer->addSubview(line);
    if (!weibo) {
        auto code = std::make_shared<phone::ImageView>(phone::Rect(screen.width() - inset - side, inset, side, side));
        code->setImage(phone::imageNamed("QRCode"));
        footer->addSubview(code);
    }
    // The canvas is never put on a window, so its layout is run by hand before it is drawn into a
    // picture.
    canvas->layoutIfNeeded();
    auto picture = ViewHelper::screenshot(*canvas);
    if (!weibo) shareImage_ = picture;
    return picture;
}
