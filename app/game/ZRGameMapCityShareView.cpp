/*
 * Renders a share card once into an image and offers that image through a five-button sheet. The
 * constructor does the drawing, so shareImage_ is set before show() can bring the sheet up. A tap
 * goes to shareButtonClick, which either hands the full image to the photo library or passes a
 * compressed copy to the share service. That copy is kept in compressShareImage_ and serves the
 * later shares from the same sheet. Answers that arrive later hold the view weakly, so closing the
 * sheet does not depend on them.
 */
#include "app/game/ZRGameMapCityShareView.h"

#include <cstdio>

#include "app/Category/ColorHelper.h"
#include "app/Category/DeviceHelper.h"
#include "app/Category/DictionaryHelper.h"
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

namespace {

struct CityShareTarget {
    const char* image;
    const char* title;
    phone::SharePlatform platform;
};
// The row number is the button's tag: buildSheet reads image and title by it, shareButtonClick the
// platform. Moving a row therefore moves its meaning, and the saving row has to stay at index 4.
// The platform in that row is not read, because tag 4 returns before the lookup.
const CityShareTarget kCityShareTargets[] = {
    {"game_city_share_moment", "朋友圈", phone::SharePlatform::WechatTimeline},
    {"game_city_share_wechat", "微信", phone::SharePlatform::WechatSession},
    {"game_city_share_weibo", "微博", phone::SharePlatform::SinaWeibo},
    {"game_city_share_qq", "QQ", phone::SharePlatform::QQFriend},
    {"game_city_share_save", "本地", phone::SharePlatform::WechatSession},  // not shared: saved
};

// The frame is the text's fitted size, cut to the box. In a 200 x 26 box, a text that fits 90 x 24
// gets a frame of 90 x 24, while one that needs 230 x 29 gets 200 x 26. buildCard relies on this
// tight width to place what follows the name.
std::shared_ptr<phone::Label> cardLabel(const std::string& text, double fontSize, const phone::Size& box, double x, double y) {
    auto label = std::make_shared<phone::Label>();
    label->setText(text);
    label->setFont(phone::Font::boldSystemFont(fontSize));
    label->setTextColor(phone::Color::white());
    const phone::Size fit = label->sizeThatFits(box);
    label->setFrame({x, y, std::min(fit.width, box.width), std::min(fit.height, box.height)});
    return label;
}

// The detail line's text; empty when the entry lacks what it needs.
std::string cityDetailText(const phone::Json& info, const std::string& cityName) {
    const bool hasRanking = info.is_object() && info.contains("tRanking") && !info["tRanking"].is_null();
    // This one city shows the user's arrival rank; the others show the days taken and the share of
    // people beaten, and need both figures.
    if (cityName == "北京") {
        if (!hasRanking) return {};
        // In UTF-8 the fixed text takes 18 bytes and an int at most 11, so with the terminator 30
        // of the 64 are used.
        char text[64];
        std::snprintf(text, sizeof text, "第%i个到达的人", DictionaryHelper::zr_intForKey(info, "tRanking"));
        return text;
    }
    // Stricter than the ranking check above: a figure stored as text counts as absent here, not
    // just a null one.
    auto present = [&](const char* key) { return info.is_object() && info.contains(key) && info[key].is_number(); };
    if (!present("days") || !present("exceed")) return {};
    // Single precision, as the figure is stored: 0.8765 shows as 87.7.
    const float percent = static_cast<float>(DictionaryHelper::zr_doubleForKey(info, "exceed")) * 100.0f;
    // The fixed text is 26 bytes, an int at most 11, and the largest float with one decimal and a
    // sign 42: 80 with the terminator. A percent kept as a double could print over 300 digits and
    // be cut.
    char text[96];
    std::snprintf(text, sizeof text, "%i天抵达 超过了%.1f%%的人", DictionaryHelper::zr_intForKey(info, "days"),
                  static_cast<double>(percent));
    return text;
}

}  // namespace

// Info that is no object is replaced by an empty one, so the lookups below find no keys and the
// card is drawn without picture, names or figures.
ZRGameMapCityShareView::ZRGameMapCityShareView(const phone::Json& info)
    : phone::Control(phone::Screen::main().bounds()), shareInfo_(info.is_object() ? info : phone::Json::object()) {
    buildCard();
    buildSheet();
}

std::shared_ptr<phone::Label> ZRGameMapCityShareView::shadowLabelWithLabel(const phone::Label& label) {
    phone::Rect frame = label.frame();
    frame.origin.y += 2;
    auto shadow = std::make_shared<phone::Label>(frame);
    shadow->setFont(label.font());
    shadow->setText(label.text());
    shadow->setTextColor(phone::Color(0, 0, 0, 0.3));
    return shadow;
}

void ZRGameMapCityShareView::buildCard() {
    // The factor scales fonts, margins and the logo's side, but not the label boxes, the 8-point
    // gaps or the dot.
    const double f = DeviceHelper::iPhone5() ? DeviceHelper::iPhone5ScaleFactor() : 1.0;
    const phone::Rect screen = phone::Screen::main().bounds();
    card_ = std::make_shared<phone::View>(screen);
    card_->setBackgroundColor(phone::Color::white());

    // The picture at the card's width; one that does not load leaves no picture (height 0).
    auto picture = std::make_shared<phone::ImageView>();
    double pictureHeight = 0;
    if (auto path = DictionaryHelper::zr_stringForKey(shareInfo_, "filePath")) {
        if (auto image = phone::Image::fromFile(*path, 1); image && image->size().width > 0) {
            // Keeps the picture's proportions: 750 x 1000 on a screen 375 wide gives 0.5 * 1000 =
            // 500. The width test above keeps the division from meeting a zero.
            pictureHeight = static_cast<float>(screen.width() / image->size().width) * static_cast<float>(image->size().height);
            picture->setImage(image);
        }
    }
    picture->setFrame({0, 0, screen.width(), pictureHeight});
    card_->addSubview(picture);

    const std::string cityName = DictionaryHelper::zr_stringForKey(shareInfo_, "cityName").value_or("");
    // Subviews added later are drawn on top, so the shadow has to go in before its label.
    auto withShadow = [this](const std::shared_ptr<phone::Label>& label) {
        card_->addSubview(shadowLabelWithLabel(*label));
        card_->addSubview(label);
    };
    auto name = cardLabel(cityName, 24 * f, {200, 26}, 20 * f, 20 * f);
    withShadow(name);

    // The title row is chained from left to right: a name ending at x 70 puts the dot at 78 to 82
    // and the building's name at 90. Vertically the 4-point dot is centred on the name, from 31 to
    // 35 when the name's middle is 33; its shadow lies 2 lower.
    const phone::Rect nf = name->frame();
    auto dotShadow = std::make_shared<phone::View>(phone::Rect(nf.maxX() + 8, nf.midY() - 2 + 2, 4, 4));
    dotShadow->setBackgroundColor(phone::Color(0, 0, 0, 0.3));
    dotShadow->layer()->setCornerRadius(2);
    card_->addSubview(dotShadow);
    auto dot = std::make_shared<phone::View>(phone::Rect(nf.maxX() + 8, nf.midY() - 2, 4, 4));
    dot->setBackgroundColor(phone::Color::white());
    dot->layer()->setCornerRadius(2);
    card_->addSubview(dot);

    auto building = cardLabel(DictionaryHelper::zr_stringForKey(shareInfo_, "cityBuildingName").value_or(""), 24 * f,
                              {300, 26}, dot->frame().maxX() + 8, 20 * f);
    withShadow(building);

    // A missing figure would read "-1天抵达": without its figures the line stays off the card.
    detailText_ = cityDetailText(shareInfo_, cityName);
    if (!detailText_.empty()) withShadow(cardLabel(detailText_, 15 * f, {300, 20}, 20 * f, nf.maxY() + 6));

    // The footer takes the height the picture leaves: on a 667-point screen under a 500-point
    // picture it is 167. A picture as tall as the screen or taller leaves nothing, and the footer
    // then covers the lowest 80 points.
    double footerHeight = screen.height() - pictureHeight;
    if (footerHeight <= 0) footerHeight = 80;
    auto footer = std::make_shared<phone::View>(phone::Rect(0, screen.height() - footerHeight, screen.width(), footerHeight));
    footer->setBackgroundColor(phone::Color::white());
    const double side = 64 * f;
    // Centres the logo vertically and serves as side margin too: a 167-point footer with a
    // 64-point logo gives 51.5 on the left, and the same on the right of the QR code.
    const double m = (footerHeight - side) * 0.5;
    auto logo = std::make_shared<phone::ImageView>(phone::Rect(m, m, side, side));
    logo->setImage(phone::imageNamed("logo"));
    footer->addSubview(logo);
    // The two texts meet at the footer's middle: this one ends there and the slogan starts 2
    // points below.
    auto product = std::make_shared<phone::Label>(phone::Rect(logo->frame().maxX() + 13, footerHeight * 0.5 - 20, 120, 20));
    product->setText(ZRThirdOperateService::kShareTitle);
    product->setFont(phone::Font::boldSystemFont(18 * f));
    product->setTextColor(phone::Color(0, 0, 0, 0.3));
    footer->addSubview(product);
    auto slogan = std::make_shared<phone::Label>(phone::Rect(logo->frame().maxX() + 13, product->frame().maxY() + 2, 180, 20));
    slogan->setText(ZRAppConfig::settings().productSlogan);
    slogan->setFont(phone::Font::boldSystemFont(12 * f));
    slogan->setTextColor(phone::Color(0, 0, 0, 0.3));
    footer->addSubview(slogan);
    auto code = std::make_shared<phone::ImageView>(phone::Rect(screen.width() - m - side, m, side, side));
    code->setImage(phone::imageNamed("QRCode"));
    footer->addSubview(code);
    card_->addSubview(footer);

    // The card is not put into a window, so its layout is forced here, before the picture is
    // taken.
    card_->layoutIfNeeded();
    shareImage_ = ViewHelper::screenshot(*card_);
}

void ZRGameMapCityShareView::buildSheet() {
    const phone::Rect b = bounds();
    // Touches that reach the view itself, beside the sheet's own controls, close it just as the
    // cancel button does.
    addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { hide(); });

    // The 320 points hold the 240 panel, a gap of 10 and the 50-point cancel button, which leaves
    // 20 free below.
    containerView_ = std::make_shared<phone::View>(phone::Rect(0, 0, b.width(), 320));
    containerView_->setBackgroundColor(phone::Color::clear());
    addSubview(containerView_);

    auto panel = std::make_shared<phone::View>(phone::Rect(15, 0, containerView_->bounds().width() - 30, 240));
    panel->setBackgroundColor(phone::Color::white());
    panel->layer()->setCornerRadius(8);
    containerView_->addSubview(panel);

    const double panelWidth = panel->bounds().width();
    // Three targets in the first row, two in the second, which starts again at column 0. On a
    // 345-point panel the gap is (345 - 60 - 180) / 2 = 52.5, so the columns start at 30, 142.5
    // and 255, and the third ends 30 short of the edge. The second row's titles end at 134 + 60 +
    // 10 + 16 = 220, inside the panel's 240.
    for (int tag = 0; tag < 5; ++tag) {
        const int column = tag < 3 ? tag : tag - 3;
        const double x = ((panelWidth - 60 - 180) * 0.5 + 60) * column + 30;
        const double y = tag < 3 ? 24 : 134;
        auto button = std::make_shared<ZRGameMapCityShareButton>(phone::Rect(x, y, 60, 60));
        button->setImage(phone::imageNamed(kCityShareTargets[tag].image));
        button->setTag(tag);
        button->addAction(phone::ControlEventTouchUpInside,
                          [this](phone::Control& c) { shareButtonClick(static_cast<phone::Button&>(c)); });
        panel->addSubview(button);
        buttons_.push_back(button);

        auto title = std::make_shared<phone::Label>(phone::Rect(x, y + 60 + 10, 60, 16));
        title->setText(kCityShareTargets[tag].title);
        title->setTextAlignment(phone::TextAlignment::Center);
        title->setFont(phone::Font::systemFont(14));
        title->setTextColor(ColorHelper::rgbColorWithRed(105, 105, 111));
        panel->addSubview(title);
    }

    auto cancel = std::make_shared<phone::Button>(phone::Rect(15, panel->frame().maxY() + 10, containerView_->bounds().width() - 30, 50));
    cancel->layer()->setCornerRadius(8);
    cancel->layer()->setMasksToBounds(true);
    cancel->setBackgroundImage(phone::Image::withColor(phone::Color::white()), phone::ControlStateNormal);
    cancel->setBackgroundImage(phone::Image::withColor(ColorHelper::rgbColorWithRed(232, 232, 232)), phone::ControlStateHighlighted);
    cancel->setTitle(std::string("取消"));
    cancel->titleLabel()->setFont(phone::Font::boldSystemFont(18));
    cancel->setTitleColor(ColorHelper::rgbColorWithRed(105, 105, 110));
    cancel->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { hide(); });
    containerView_->addSubview(cancel);
}

void ZRGameMapCityShareView::show() { ZRActionSheet::slideIn(*this, *containerView_, kAnimationSeconds); }

void ZRGameMapCityShareView::hide() { ZRActionSheet::slideOut(*this, *containerView_, kAnimationSeconds); }

// Runs twice for the first platform share: the first pass starts the compression and returns, and
// the callback calls it again with the same button once the result is stored.
void ZRGameMapCityShareView::shareButtonClick(phone::Button& button) {
    const int tag = button.tag();
    // The tag becomes an index into the five-row table, so other values are turned away first.
    if (tag < 0 || tag > 4) return;
    std::weak_ptr<ZRGameMapCityShareView> weak = std::static_pointer_cast<ZRGameMapCityShareView>(shared_from_this());
    // Saving takes the full image, so it neither waits for the compression nor triggers it.
    if (tag == 4) {
        phone::PhotoLibrary::shared().saveImageToSavedPhotosAlbum(shareImage_, [weak](const phone::Error* error) {
            if (auto self = weak.lock()) self->image(self->shareImage_, error);
        });
        return;
    }
    if (!compressShareImage_) {
        // The first platform share compresses once, behind the progress indicator; later ones
        // from this sheet reuse the result.
        std::weak_ptr<phone::Button> target = std::static_pointer_cast<phone::Button>(button.shared_from_this());
        ZRScreenshotSheet::compressForSharing(weak, shareImage_, [weak, target](phone::ImagePtr compressed) {
            auto self = weak.lock();
            auto again = target.lock();
            // A null result has to stop here: with compressShareImage_ still empty, another click
            // would start another compression, and so on without end.
            if (!self || !again || !compressed) return;
            self->compressShareImage_ = compressed;
            self->shareButtonClick(*again);
        });
        return;
    }
    // One handler is given for both callbacks: whichever is called, its message is shown and the
    // sheet closes. The message appears even when the view is already gone.
    auto done = [weak](const std::string& message) {
        ZRHUD::showWithStatus(message);
        if (auto self = weak.lock()) self->hide();
    };
    ZRThirdOperateService::shareNeedImageDescriptionPlatformType({compressShareImage_}, std::string(),
                                                                 static_cast<int>(kCityShareTargets[tag].platform), done, done);
}

// An error leaves the sheet open, so the user can try again or choose another target; a success
// closes it.
void ZRGameMapCityShareView::image(const phone::ImagePtr&, const phone::Error* error) {
    if (error) return ZRHUD::showWithStatus(error->message);
    ZRHUD::showWithStatus(kSavedMessage);
    hide();
}
