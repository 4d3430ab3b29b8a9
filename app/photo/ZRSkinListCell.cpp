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
}

void ZRSkinListCell::setCalendarStyle(const ZRCalendarStyle& style) {
    // The skylines are 750 points wide and drawn across the card: decoded with the pixels that
    // takes (a quarter of their files' on a 375-point 2x screen, six of them in view).
    const double pixelsPerPoint = phone::Screen::main().scale() * phone::Screen::main().bounds().size.width / 750;
    const std::string image = style.cityImage.value_or("");
    phone::ImagePtr picture = image.empty() ? nullptr : phone::imageNamedAtScale(image, pixelsPerPoint);
    imageWidthCon_ = skinCardScale() * (picture ? picture->size().height * 0.5 : 0);
    imageview_->setImage(picture);
    cityNameLabel_->setText(style.cityName.value_or(""));
    cityPinYinNameLabel_->setText(style.cityPinyin.value_or(""));
    // One colour view behind the picture, recoloured when the card is reused.
    colorView_->setBackgroundColor(ColorHelper::colorWithHexString(style.calendarBackgroundColor.value_or("")));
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
    // The skyline stands on the bottom edge, as wide as the card.
    const phone::ImagePtr& picture = imageview_->image();
    const double ph = picture && picture->size().width > 0 ? W * picture->size().height / picture->size().width : 0;
    imageview_->setContentMode(phone::ContentMode::ScaleAspectFill);
    imageview_->setFrame(phone::Rect(0, H - ph, W, ph));
    cityNameLabel_->setFrame(phone::Rect(20 * k, 40 * k - 20 * k, W * 0.6, 28 * k));
    cityPinYinNameLabel_->setFrame(phone::Rect(20 * k, 40 * k + 10 * k, W * 0.6, 18 * k));
    const double flag = 21 * k;
    selectFlag_->setFrame(phone::Rect(W - flag - 16 * k, 14 * k, flag, flag));
    lockSkinFlag_->setFrame(phone::Rect((W - 28 * k) / 2, H / 2 - 30 * k, 28 * k, 28 * k));
    lockTitleLabel_->setFrame(phone::Rect(0, H / 2 + 2 * k, W, 20 * k));
}
