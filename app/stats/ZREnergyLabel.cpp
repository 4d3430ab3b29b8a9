/*
 * Draws a pill with a status icon and one line of text, whose position is worked out at layout
 * time from the measured text width. A new text therefore asks for a new layout, while a change of
 * status only swaps the icon and the text's opacity.
 */
#include "app/stats/ZREnergyLabel.h"

#include <algorithm>

#include "phone/ui/ImageNamed.h"

ZREnergyLabel::ZREnergyLabel(const phone::Rect& frame) : phone::View(frame) {
    setBackgroundColor(phone::Color(0, 0, 0, 0.6));
    layer()->setCornerRadius(frame.height() / 2);
    layer()->setMasksToBounds(true);
    iconView_ = std::make_shared<phone::ImageView>(phone::Rect());
    addSubview(iconView_);
    label_ = std::make_shared<phone::Label>(phone::Rect());
    label_->setTextAlignment(phone::TextAlignment::Center);
    label_->setFont(phone::Font::systemFont(13));
    addSubview(label_);
    // Sets the first icon and text colour, so both subviews must exist by now.
    setAchieved(false);
}

void ZREnergyLabel::setAchieved(bool achieved) {
    achieved_ = achieved;
    iconView_->setImage(phone::imageNamed(achieved ? "home_ic_achieve" : "home_ic_failed"));
    label_->setTextColor(phone::Color(1, 1, 1, achieved ? 0.8 : 0.5));
}

void ZREnergyLabel::setText(const std::string& text) {
    text_ = text;
    label_->setText(text);
    setNeedsLayout();
}

void ZREnergyLabel::layoutSubviews() {
    phone::View::layoutSubviews();
    const double w = bounds().width(), h = bounds().height();
    iconView_->setFrame(phone::Rect(3, 3, h - 6, h - 6));
    double f = label_->sizeThatFits({w, h}).width;
    double r = iconView_->frame().maxX() + 3;
    // Here r equals the height. In a 200 by 30 pill, text narrower than 140 is centred on the
    // whole pill, as its left edge then stays clear of the icon.
    if (2 * r + f < w) {
        label_->setFrame(bounds());
    } else {
        // Centred right of the icon; a text longer than that space ends in "…" rather than
        // running under the icon.
        f = std::min(f, w - r - h / 2);
        label_->setFrame(phone::Rect((r + w - f) * 0.5, 0, f, h));
    }
}
