/*
 * Builds the common card of the introduction pages from top to bottom and leaves title and
 * subtitle empty for the page to fill. The base constructor has finished before a page's own body
 * runs, so the page can rely on the card's frame, the labels and the scale. addPicture then hangs
 * the page's picture from the subtitle's lower edge.
 */
#include "app/account/ZRUpgradeContentView.h"

#include "app/Category/ColorHelper.h"
#include "app/Category/DeviceHelper.h"
#include "app/Foundation/ZRAppConfig.h"
#include "phone/ui/ImageNamed.h"

ZRUpgradeContentView::ZRUpgradeContentView()
    : phone::View(phone::Rect()), s_(static_cast<float>(DeviceHelper::adaptScale())) {
    const double s = s_;
    // Set first, because the background and the labels take their sizes from this frame.
    setFrame(phone::Rect(0, 0, 285 * s, 400 * s));
    const double w = frame().width(), h = frame().height();

    auto background = std::make_shared<phone::ImageView>(bounds());
    background->setBackgroundColor(ColorHelper::colorWithHexString("d278d5"));
    background->setImage(phone::imageNamed("upgrade_img_bg"));
    background->layer()->setCornerRadius(6);
    // Without clipping, the picture would cover the rounded corners.
    background->setClipsToBounds(true);
    addSubview(background);

    const phone::Color text = ColorHelper::colorWithHexString("ffffdb");
    titleLabel_ = std::make_shared<phone::Label>(phone::Rect(0, 30 * s, w, 36));
    titleLabel_->setTextAlignment(phone::TextAlignment::Center);
    titleLabel_->setFont(phone::Font::systemFont(30 * s));
    titleLabel_->setTextColor(text);
    addSubview(titleLabel_);

    // The label heights are fixed while offsets and fonts scale. At scale 1 the title spans 30 to
    // 66 and the subtitle 78 to 98.
    desLabel_ = std::make_shared<phone::Label>(phone::Rect(0, titleLabel_->frame().maxY() + 12 * s, w, 20));
    desLabel_->setTextAlignment(phone::TextAlignment::Center);
    desLabel_->setFont(phone::Font::systemFont(18 * s));
    desLabel_->setTextColor(text);
    addSubview(desLabel_);

    footerLabel_ = std::make_shared<phone::Label>(phone::Rect(0, h - 25, w, 15));
    footerLabel_->setTextAlignment(phone::TextAlignment::Center);
    footerLabel_->setFont(phone::Font::systemFont(12));
    footerLabel_->setTextColor(phone::Color(0, 0, 0, 0.4));
    // The slogan is read once, so a later change of the settings doesn't reach an existing card.
    footerLabel_->setText("Zestrel-" + ZRAppConfig::settings().productSlogan);
    addSubview(footerLabel_);
}

std::shared_ptr<phone::ImageView> ZRUpgradeContentView::addPicture(const char* name, double x) {
    const double s = s_;
    // At scale 1 the picture runs from 98 + 35 = 133 down to 321. It is added after the background
    // and so lies above it.
    auto picture = std::make_shared<phone::ImageView>(
        phone::Rect(x, desLabel_->frame().maxY() + 35 * s, 208 * s, 188 * s));
    picture->setImage(phone::imageNamed(name));
    addSubview(picture);
    return picture;
}
