/*
 * Builds a two-picture button and keeps both pictures in step with the button's pressed state. The
 * constructor loads a normal and a highlighted image for each side, setHighlighted passes the
 * state on to both views, and layoutSubviews places them from the current bounds.
 */
#include "app/calendar/ZRCalendarRecordCustomButton.h"

#include "phone/ui/ImageNamed.h"

namespace {

phone::ImagePtr recordCustomButtonEdge(const char* name) {
    auto image = phone::imageNamed(name);
    // The side caps of 6 points add up to the 12-point width given in layoutSubviews, so the
    // picture stretches in height alone. A missing image yields null.
    return image ? image->resizable(phone::EdgeInsets(16, 6, 16, 6)) : nullptr;
}

}  // namespace

ZRCalendarRecordCustomButton::ZRCalendarRecordCustomButton(const phone::Rect& frame) : phone::Button(frame) {
    leftImageView_ = std::make_shared<phone::ImageView>(phone::imageNamed("pic_card_add_left"));
    leftImageView_->setHighlightedImage(phone::imageNamed("pic_card_add_click_left"));
    rightImageView_ = std::make_shared<phone::ImageView>();
    rightImageView_->setImage(recordCustomButtonEdge("pic_card_add_right"));
    rightImageView_->setHighlightedImage(recordCustomButtonEdge("pic_card_add_click_right"));
    addSubview(leftImageView_);
    addSubview(rightImageView_);
}

void ZRCalendarRecordCustomButton::setHighlighted(bool highlighted) {
    phone::Button::setHighlighted(highlighted);
    leftImageView_->setHighlighted(highlighted);
    rightImageView_->setHighlighted(highlighted);
}

void ZRCalendarRecordCustomButton::layoutSubviews() {
    phone::Button::layoutSubviews();
    const double W = bounds().width(), H = bounds().height();
    leftImageView_->setFrame(phone::Rect(0, (H - 57) / 2, 20, 57));
    rightImageView_->setFrame(phone::Rect(W - 16, 0, 12, H));
}
