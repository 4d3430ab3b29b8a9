#include "app/photo/ZRSkinListCell.h"

#include "app/Category/ColorHelper.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/ImageNamedAtScale.h"
#include "phone/ui/Screen.h"

namespace {
double skinCardScale() { return phone::Screen::main().bounds().size.width / 375; }
}  // namespace

ZRSkinListCell::ZRSkinListCell() : phone::TableViewCell(kReuseIdentifier) {
    const double W = phone::Screen::main().bounds().size.width, H = W * 136 / 375;
    setClipsToBounds(true);
    setSelectionStyle(phone::TableViewCellSelectionStyle::None);
    colorView_ = std::make_shared<phone::View>(phone::Rect(0, 0, W, H));
    contentView()->addSubview(colorView_);
    imageview_ = std::make_shared<phone::ImageView>(phone::Rect(0, 0, W, H));
    imageview_->setContentMode(phone::ContentMode::ScaleAspectFill);
    contentView()->addSubview(imageview_);
    lockCoverView_ = std::make_shared<phone::View>(phone::Rect(0, 0, W, H));
    lockCoverView_->setBackgroundColor(phone::Color(0, 0, 0, 0.3));
    contentView()->addSubview(lockCoverView_);
    cityNameLabel_ = std::make_shared<phone::Label>();
    cityNameLabel_->setFont(phone::Font::boldSystemFont(20));
    cityNameLabel_->setTextColor(ColorHelper::colorWithHexString("222222", 0.8f));
    contentView()->addSubview(cityNameLabel_);
    cityPinYinNameLabel_ = std::make_shared<phone::Label>();
    cityPinYinNameLabel_->setFont(phone::Font::systemFont(13));
    cityPinYinNameLabel_->setTextColor(ColorHelper::colorWithHexString("222222", 0.5f));
    contentView()->addSubview(cityPinYinNameLabel_);
    selectFlag_ = std::make_shared<phone::ImageView>(phone::imageNamed("skin_select_flag"));
    contentView()->addSubview(selectFlag_);
    lockSkinFlag_ = std::make_shared<phone::ImageView>(phone::imageNamed("skin_lock"));
    contentView()->addSubview(lockSkinFlag_);
    lockTitleLabel_ = std::make_shared<phone::Label>();
    lockTitleLabel_->setText(kLockCaption);
    lockTitleLabel_->setFont(phone::Font::systemFont(13));
    lockTitleLabel_->setTextColor(phone::Color(1, 1, 1, 0.9));
    lockTitleLabel_->setTextAlignment(phone::TextAlignment::Center);
    contentView()->addSubview(lockTitleLabel_);
    setIsLocked(false);
    setIsSelected(false);

    phone::View& content = *contentView();
    // The skyline stands on the bottom edge, as wide as the card.
    imageview_->leadingAnchor().equalTo(content.leadingAnchor());
    imageview_->trailingAnchor().equalTo(content.trailingAnchor());
    imageview_->bottomAnchor().equalTo(content.bottomAnchor());
    imageWidthCon_ = imageview_->heightAnchor().equalToConstant(0);
    const double k = skinCardScale();
    cityNameLabel_->leadingAnchor().equalTo(content.leadingAnchor(), 20 * k);
    cityNameToTopCon_ = cityNameLabel_->topAnchor().equalTo(content.topAnchor(), 40 * k);
    cityPinYinNameLabel_->leadingAnchor().equalTo(content.leadingAnchor(), 20 * k);
    cityPinYinNameLabel_->topAnchor().equalTo(cityNameLabel_->bottomAnchor(), 2 * k);
    selectFlag_->trailingAnchor().equalTo(content.trailingAnchor(), -16 * k);
    selectFlag_->topAnchor().equalTo(content.topAnchor(), 14 * k);
    flagViewWidthCon_ = selectFlag_->widthAnchor().equalToConstant(21 * k);
    flagViewHeightCon_ = selectFlag_->heightAnchor().equalToConstant(21 * k);
}

void ZRSkinListCell::setCalendarStyle(const ZRCalendarStyle& style) {
    // The skylines are 750 points wide and drawn across the card: decoded with the pixels that
    // takes (a quarter of their files' on a 375-point 2x screen, six of them in view), off the
    // main thread, so that the list opens at once and each card's skyline comes in when it is
    // made (at once when it was made before).
    const double pixelsPerPoint = phone::Screen::main().scale() * phone::Screen::main().bounds().size.width / 750;
    imageName_ = style.cityImage.value_or("");
    showPicture(nullptr);
    std::weak_ptr<phone::View> weak = weak_from_this();
    phone::imageNamedAtScaleAsync(imageName_, pixelsPerPoint, [weak, name = imageName_](phone::ImagePtr picture) {
        auto self = std::static_pointer_cast<ZRSkinListCell>(weak.lock());
        // A card reused for another city while this one was decoded keeps its new city's.
        if (self && self->imageName_ == name) self->showPicture(picture);
    });
    cityNameLabel_->setText(style.cityName.value_or(""));
    cityPinYinNameLabel_->setText(style.cityPinyin.value_or(""));
    // One colour view behind the picture, recoloured when the card is reused.
    colorView_->setBackgroundColor(ColorHelper::colorWithHexString(style.calendarBackgroundColor.value_or("")));
    setNeedsLayout();
}

void ZRSkinListCell::showPicture(const phone::ImagePtr& picture) {
    // The skylines are 750 points wide: half their height, scaled to the card, is their height
    // across it.
    imageWidthCon_->setConstant(skinCardScale() * (picture ? picture->size().height * 0.5 : 0));
    imageview_->setImage(picture);
    setNeedsLayout();
}

void ZRSkinListCell::setIsLocked(bool locked) {
    lockSkinFlag_->setHidden(!locked);
    lockTitleLabel_->setHidden(!locked);
    lockCoverView_->setHidden(!locked);
}

void ZRSkinListCell::setIsSelected(bool selected) { selectFlag_->setHidden(!selected); }

void ZRSkinListCell::layoutSubviews() {
    phone::TableViewCell::layoutSubviews();
    const double k = skinCardScale(), W = bounds().size.width, H = bounds().size.height;
    colorView_->setFrame(phone::Rect(0, 0, W, H));
    lockCoverView_->setFrame(phone::Rect(0, 0, W, H));
    cityNameToTopCon_->setConstant(40 * k);
    flagViewWidthCon_->setConstant(21 * k);
    flagViewHeightCon_->setConstant(21 * k);
    cityNameLabel_->setBounds(phone::Rect(0, 0, W * 0.6, 28 * k));
    cityPinYinNameLabel_->setBounds(phone::Rect(0, 0, W * 0.6, 18 * k));
    lockSkinFlag_->setFrame(phone::Rect((W - 28 * k) / 2, H / 2 - 30 * k, 28 * k, 28 * k));
    lockTitleLabel_->setFrame(phone::Rect(0, H / 2 + 2 * k, W, 20 * k));
}
