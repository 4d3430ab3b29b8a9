/*
 * Lays out one friend's cell at fixed offsets from its corner; the pictures, the name and the
 * button's action are filled in by whoever makes the cell.
 */
#include "app/game/ZRSelectUserView.h"

#include "app/Category/ColorHelper.h"
#include "phone/ui/ImageNamed.h"

ZRSelectUserView::ZRSelectUserView(const phone::Rect& frame) : phone::View(frame) {
    headerImageView = std::make_shared<phone::ImageView>(phone::Rect(15, 15, 50, 50));
    // Half of the 50-point side, so the mask cuts a circle.
    headerImageView->layer()->setCornerRadius(25);
    headerImageView->layer()->setMasksToBounds(true);
    headerImageView->layer()->setBorderWidth(1);
    headerImageView->layer()->setBorderColor(ColorHelper::rgbColorWithRed(235, 241, 245, 0.3));
    headerImageView->setContentMode(phone::ContentMode::ScaleAspectFit);
    addSubview(headerImageView);

    // Centred on x = 40, like the avatar (15 + 25).
    nickNameLabel = std::make_shared<phone::Label>(phone::Rect(0, 70, 80, 24));
    nickNameLabel->setFont(phone::Font::systemFont(12));
    nickNameLabel->setTextColor(ColorHelper::rgbColorWithRed(114, 139, 163));
    nickNameLabel->setTextAlignment(phone::TextAlignment::Center);
    addSubview(nickNameLabel);

    // Its right edge, 51 + 14 = 65, meets the avatar's.
    selectImageView = std::make_shared<phone::ImageView>(phone::Rect(51, 15, 14, 14));
    selectImageView->setContentMode(phone::ContentMode::ScaleAspectFit);
    selectImageView->setImage(phone::imageNamed(kUntickedImage));
    addSubview(selectImageView);

    // Added last, so it lies over the pictures and takes taps anywhere in the cell.
    selectBtn = std::make_shared<phone::Button>(bounds());
    addSubview(selectBtn);
}
