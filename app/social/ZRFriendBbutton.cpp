/*
 * Lays out a picture, a title, a number, a badge and an arrow over a button's coloured ground. The
 * constructor does all placing from the frame it is given; there is no layout override, so a
 * different width needs a new button. Callers change texts and visibility through the label
 * accessors.
 */
#include "app/social/ZRFriendBbutton.h"

#include "app/Category/ImageHelper.h"
#include "phone/ui/ImageNamed.h"

ZRFriendBbutton::ZRFriendBbutton(const phone::Rect& frame, phone::ImagePtr image, const std::string& title)
    : phone::Button(frame) {
    layer()->setCornerRadius(5);
    // Without clipping, the square background image would cover the rounded corners.
    setClipsToBounds(true);
    const double W = frame.width(), mid = frame.height() / 2;
    // Each part is centred on half the button's height.
    auto centred = [mid](double x, double w, double h) { return phone::Rect(x, mid - h / 2, w, h); };
    const phone::Color dark = phone::Color::fromRGB255(34, 34, 34);

    // The left group chains from here: picture 18 to 66, title 76 to 116, number 126 to 166. In a
    // button 80 high the picture's top is 40 - 26 = 14.
    pictureView_ = std::make_shared<phone::ImageView>(centred(18, 48, 52));
    pictureView_->setContentMode(phone::ContentMode::ScaleAspectFit);
    pictureView_->setImage(std::move(image));
    addSubview(pictureView_);

    nameLabel_ = std::make_shared<phone::Label>(centred(pictureView_->frame().maxX() + 10, 40, 20));
    nameLabel_->setFont(phone::Font::systemFont(18));
    nameLabel_->setTextColor(dark);
    nameLabel_->setText(title);
    addSubview(nameLabel_);

    numLabel_ = std::make_shared<phone::Label>(centred(nameLabel_->frame().maxX() + 10, 40, 20));
    numLabel_->setFont(phone::Font::systemFont(18));
    numLabel_->setTextColor(dark);
    numLabel_->setText("2");
    addSubview(numLabel_);

    // The right group is measured from the far edge: at width 300 the arrow starts at 272 and the
    // badge at 240, ending at 261.
    arrowView_ = std::make_shared<phone::ImageView>(centred(W - 28, 10, 18));
    arrowView_->setContentMode(phone::ContentMode::ScaleAspectFit);
    arrowView_->setImage(phone::imageNamed("more.png"));
    addSubview(arrowView_);

    whiteDotLab_ = std::make_shared<phone::Label>(centred(arrowView_->frame().minX() - 32, 21, 21));
    whiteDotLab_->setFont(phone::Font::systemFont(14));
    whiteDotLab_->setTextColor(phone::Color::fromRGB255(249, 65, 77));
    whiteDotLab_->setBackgroundColor(phone::Color::white());
    whiteDotLab_->setTextAlignment(phone::TextAlignment::Center);
    // The 2.0 keeps the half, 10.5; whole-number division would give 10 and a badge not quite
    // round.
    whiteDotLab_->layer()->setCornerRadius(21 / 2.0);
    whiteDotLab_->setClipsToBounds(true);
    addSubview(whiteDotLab_);

    // The parts only show; the button takes the taps.
    for (phone::View* v : {static_cast<phone::View*>(pictureView_.get()), static_cast<phone::View*>(nameLabel_.get()),
                           static_cast<phone::View*>(numLabel_.get()), static_cast<phone::View*>(arrowView_.get()),
                           static_cast<phone::View*>(whiteDotLab_.get())}) {
        v->setUserInteractionEnabled(false);
    }
}

phone::ImagePtr ZRFriendBbutton::imageWithColor(const phone::Color& color) { return ImageHelper::imageWithColor(color); }

void ZRFriendBbutton::setBackColor(const phone::Color& color) {
    // Kept because backColor() cannot read the colour back from the image.
    backColor_ = color;
    setBackgroundImage(imageWithColor(color));
}
