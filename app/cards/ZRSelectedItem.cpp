/*
 * Draws a round button from two independent flags, chosen and greyed; both setters end in restyle,
 * so the look always matches the flags.
 */
#include "app/cards/ZRSelectedItem.h"

#include "phone/ui/Label.h"

ZRSelectedItem::ZRSelectedItem(const phone::Rect& frame) : phone::Button(frame) {
    // Half the width gives a full circle only for a square frame, which ZRSegmentView::itemFrame
    // supplies.
    layer()->setCornerRadius(frame.size.width / 2);
    setClipsToBounds(true);
    titleLabel()->setFont(phone::Font::systemFont(21));
    restyle();
}

void ZRSelectedItem::setIsSelected(bool selected) {
    isSelected_ = selected;
    restyle();
}

void ZRSelectedItem::setGreyed(bool greyed) {
    greyed_ = greyed;
    restyle();
}

void ZRSelectedItem::restyle() {
    const phone::Color active = phone::Color::fromRGB255(255, 222, 0);
    const phone::Color grey = greyed_ ? phone::Color::fromRGB255(196, 198, 203) : phone::Color::fromRGB255(178, 178, 178);
    if (isSelected_) {
        setBackgroundColor(greyed_ ? grey : active);
        setTitleColor(phone::Color::white());
        // Removes the ring left by an earlier unchosen state.
        layer()->setBorderWidth(0);
    } else {
        setBackgroundColor(phone::Color::white());
        setTitleColor(grey);
        layer()->setBorderWidth(1);
        layer()->setBorderColor(grey);
    }
}
