#pragma once
// A label that draws its text with an outline: the fill and, around it, a stroke of
// outlineWidth (percent of the font size) in outlineColor. Without an outline it draws as any
// label.
#include "phone/ui/Label.h"

class ZROutlinedLabel : public phone::Label {
public:
    using phone::Label::Label;

    phone::Color outlineColor = phone::Color::white();
    double outlineWidth = 0;

    // The text as drawn: the label's text with the outline's stroke attributes.
    phone::AttributedString outlinedText() const;
    void draw(phone::GraphicsContext& ctx, const phone::Rect& rect) override;
};
