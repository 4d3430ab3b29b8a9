/*
 * Lays out the strip once, in the constructor, and passes taps on to whatever blocks the owner has
 * set. The strip decides nothing itself: the owner changes the signal image and blinks the dot
 * through the accessors.
 */
#include "app/Running/ZRRunningTopView.h"

#include "app/Category/StringHelper.h"
#include "app/Running/ZRRunScreenParts.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Screen.h"

ZRRunningTopView::ZRRunningTopView(const phone::Rect& frame) : phone::View(frame) { setUpSubviews(); }

void ZRRunningTopView::setUpSubviews() {
    setBackgroundColor(phone::Color::clear());
    const double h = bounds().height(), w = bounds().width();
    const double sw = phone::Screen::main().bounds().width();
    mapBtn_ = std::make_shared<phone::Button>(phone::Rect{0, 0, h, h});
    mapBtn_->setImage(phone::imageNamed("map"));
    mapBtn_->setAccessibilityLabel("地图");
    mapBtn_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { goToMapView(*mapBtn_); });
    addSubview(mapBtn_);
    mapDotImageView_ = std::make_shared<phone::ImageView>(phone::Rect{0, 0, h, h});
    mapDotImageView_->setImage(phone::imageNamed("map_dot"));
    // The dot image covers the same square as the map button and lies in front of it, so it must
    // let touches through or the button would get none.
    mapDotImageView_->setUserInteractionEnabled(false);
    addSubview(mapDotImageView_);

    const phone::Font font = phone::Font::boldSystemFont(12);
    const double tw = StringHelper::textSizeWithFont("GPS", font).width;
    // Caption, 5 point gap and 12 point icon are centred as one: with w 375 and tw 28, x is 165
    // and the icon ends at 210, leaving 165 on the right.
    const double x = (w - tw - 5 - 12) / 2;
    gpsLabel_ = std::make_shared<phone::Label>(phone::Rect{x, sw * 21 / 375, tw, 12});
    gpsLabel_->setText("GPS");
    gpsLabel_->setFont(font);
    gpsLabel_->setBackgroundColor(phone::Color::clear());
    gpsLabel_->setTextAlignment(phone::TextAlignment::Center);
    addSubview(gpsLabel_);
    gpsImageView_ = std::make_shared<phone::ImageView>(phone::Rect{x + tw + 5, sw * 20 / 375, 12, 11});
    gpsImageView_->setImage(phone::imageNamed("gps_1"));  // weak until the first refresh
    addSubview(gpsImageView_);

    settingBtn_ = ZRRunScreenParts::addSettingButton(*this, [this](phone::Button& b) { settingBtnClick(b); });
}

void ZRRunningTopView::goToMapView(phone::Button& sender) {
    // Calling an empty std::function throws, so a tap before the owner sets its block is dropped.
    if (mapBtnClickBlock) mapBtnClickBlock(sender);
}

void ZRRunningTopView::settingBtnClick(phone::Button& sender) {
    if (settingClickBlock) settingClickBlock(sender);
}
