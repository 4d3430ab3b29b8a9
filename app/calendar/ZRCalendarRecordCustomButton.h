#pragma once
// The front of the add-card control: a tab with a plus on its left and a card edge on its
// right that stretches to the button's height; both turn to their pressed pictures while the
// button is held.
#include <memory>

#include "phone/ui/Button.h"
#include "phone/ui/ImageView.h"

class ZRCalendarRecordCustomButton : public phone::Button {
public:
    explicit ZRCalendarRecordCustomButton(const phone::Rect& frame = phone::Rect());

    void setHighlighted(bool highlighted) override;
    void layoutSubviews() override;

    phone::ImageView* leftImageView() const { return leftImageView_.get(); }
    phone::ImageView* rightImageView() const { return rightImageView_.get(); }

private:
    std::shared_ptr<phone::ImageView> leftImageView_, rightImageView_;
};
