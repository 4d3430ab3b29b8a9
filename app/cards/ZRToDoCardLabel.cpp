/*
 * Draws a note over evenly spaced rules, then resizes itself to the text and records whether the
 * text passed the height limit.
 */
#include "app/cards/ZRToDoCardLabel.h"

#include "app/Category/ColorHelper.h"
#include "app/Category/DeviceHelper.h"
#include "phone/graphics/AttributedString.h"

ZRToDoCardLabel::ZRToDoCardLabel(phone::Point origin, double width, int64_t lines, double lineHeight)
    : phone::Label(phone::Rect(origin.x, origin.y, width, double(lines) * lineHeight)), lines_(lines), lineHeight_(lineHeight) {
    setNumberOfLines(0);
    setBackgroundColor(phone::Color::clear());
    setTextColor(ColorHelper::colorWithHexString("69696f"));
    setFont(phone::Font::systemFont(15));
    // One rule more than there are lines. With a height of 41 they lie at -13, 28, 69, 110 and
    // 151, the first above the label's top edge.
    for (int64_t i = 0; i <= lines; ++i) {
        auto rule = std::make_shared<phone::View>(phone::Rect(0, double(i) * lineHeight - 13, width, 1));
        rule->setBackgroundColor(ColorHelper::colorWithHexString("f6f6f6"));
        addSubview(rule);
    }
}

void ZRToDoCardLabel::setNoteText(const std::string& text, const phone::Color& colour) {
    phone::TextAttributes a;
    a.font = phone::Font::systemFont(15);
    a.color = colour;
    phone::ParagraphStyle p;
    p.lineSpacing = 22;
    a.paragraphStyle = p;
    setAttributedText(phone::AttributedString(text, a));
    const phone::Rect f = frame();
    const double fitted = sizeThatFits(phone::Size(f.width(), 10000)).height;
    // A note 120 points high sets the flag only on the small screen, where the limit is 98 instead
    // of 138.
    if (fitted > 138 || (DeviceHelper::iPhone5() && fitted > 98)) isNeedEllipsis_ = true;
    // The height follows the text, even past the limit; the caller has to mark or cover the
    // excess.
    setFrame(phone::Rect(f.x(), f.y(), f.width(), fitted));
}
