/*
 * Puts the label's font, colour and alignment into an attributed string with a stroke, and draws
 * that in place of the plain text.
 */
#include "app/stats/ZROutlinedLabel.h"

#include "phone/graphics/GraphicsContext.h"

phone::AttributedString ZROutlinedLabel::outlinedText() const {
    phone::TextAttributes attrs;
    attrs.font = font();
    attrs.color = textColor();
    phone::ParagraphStyle paragraph;
    paragraph.alignment = textAlignment();
    attrs.paragraphStyle = paragraph;
    attrs.strokeColor = outlineColor;
    // A negative width fills the glyphs and strokes them.
    attrs.strokeWidth = -outlineWidth;
    return phone::AttributedString(text(), attrs);
}

void ZROutlinedLabel::draw(phone::GraphicsContext& ctx, const phone::Rect& rect) {
    if (outlineWidth <= 0) return phone::Label::draw(ctx, rect);
    phone::AttributedString s = outlinedText();
    phone::Size size = s.boundingSize(phone::Size(rect.width(), rect.height()));
    // Centres the text vertically: 20 high in a rect 40 high, it starts 10 below the top. The full
    // width stays available for the paragraph's alignment.
    ctx.drawText(s, phone::Rect(rect.minX(), rect.minY() + (rect.height() - size.height) / 2, rect.width(), size.height), 1);
}
