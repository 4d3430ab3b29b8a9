/*
 * Builds the item's picture, check mark and sample button from its pack. The check mark follows
 * the control's selected state, which the host sets. The button leaves that state alone and sends
 * the pack up the router for a host to play.
 */
#include "app/Running/ZRRunAudioItemView.h"

#include "app/Category/ColorHelper.h"
#include "phone/ui/ImageNamed.h"

ZRRunAudioItemView::ZRRunAudioItemView(ZRRunAudioConfig config)
    : phone::Control(phone::Rect(0, 0, 100, 160)), config_(std::move(config)) {
    picture_ = std::make_shared<phone::ImageView>(phone::Rect(0, 0, 100, 100));
    // Reads config_, as the parameter has already been moved from.
    picture_->setImage(phone::imageNamed(config_.image));
    addSubview(picture_);
    // Spans x from 84 to 106, so it sticks out 6 points past the item's right edge; clipping the
    // item would cut it.
    check_ = std::make_shared<phone::ImageView>(phone::Rect(84, 6, 22, 22));
    check_->setImage(phone::imageNamed("voice_select"));
    check_->setHidden(true);
    addSubview(check_);
    button_ = std::make_shared<phone::Button>(phone::Rect(12, 120, 77, 30));
    button_->setBackgroundImage(phone::imageNamed("voice_button"));
    button_->setBackgroundImage(phone::imageNamed("voice_button_hightlight"), phone::ControlStateHighlighted);
    button_->setTitle(config_.name);
    button_->titleLabel()->setFont(phone::Font::systemFont(15));
    // A four-character pack name still fits beside the play mark.
    button_->titleLabel()->setAdjustsFontSizeToFitWidth(true);
    // The left inset of 20 leaves 57 of the button's 77 points for the name, and the 15-point font
    // may shrink to 10.5.
    button_->titleLabel()->setMinimumScaleFactor(0.7);
    button_->setTitleColor(ColorHelper::colorWithHexString("#48484d"));
    button_->setTitleEdgeInsets(phone::EdgeInsets(0, 20, 0, 0));
    button_->setAccessibilityLabel(config_.name);
    button_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) {
        // The event starts at the item, so it climbs through the item's superviews to the chooser.
        routerEventWithName(kAudioButtonClickEvent, {{"config", config_}});
    });
    addSubview(button_);
}

void ZRRunAudioItemView::stateDidChange() {
    phone::Control::stateDidChange();
    // Derived from the state at each change, so the mark needs no separate call from the host.
    check_->setHidden(!isSelected());
}
