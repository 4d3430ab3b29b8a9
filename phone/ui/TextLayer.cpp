/*
 * Draws a plain or attributed string inside a layer's bounds and exposes font size and colour by
 * key path. The setters store values that drawInContext() turns into an attributed string with a
 * paragraph style, then draws wrapped, truncated or cut at the edge. Key paths it does not handle
 * go to the base layer.
 */
#include "phone/ui/TextLayer.h"

#include "phone/graphics/GraphicsContext.h"
#include "phone/ui/UiError.h"

namespace phone {

void TextLayer::setString(std::string s) { string_ = std::move(s); }
void TextLayer::setAttributedString(std::optional<AttributedString> s) { attributed_ = std::move(s); }
void TextLayer::setFont(const Font& f) { font_ = f; }
// Resizes the current font, so a later setFont() replaces this size as well.
void TextLayer::setFontSize(double size) { font_ = font_.withSize(size); }
void TextLayer::setForegroundColor(const Color& c) { foregroundColor_ = c; }
void TextLayer::setAlignmentMode(TextLayerAlignment a) { alignment_ = a; }
void TextLayer::setWrapped(bool w) { wrapped_ = w; }
void TextLayer::setTruncatesTail(bool t) { truncatesTail_ = t; }

void TextLayer::drawInContext(GraphicsContext& ctx) {
    Layer::drawInContext(ctx);
    Rect b = bounds();
    if (b.isEmpty()) return;
    ParagraphStyle para;
    switch (alignment_) {
        case TextLayerAlignment::Natural: para.alignment = TextAlignment::Natural; break;
        case TextLayerAlignment::Left: para.alignment = TextAlignment::Left; break;
        case TextLayerAlignment::Right: para.alignment = TextAlignment::Right; break;
        case TextLayerAlignment::Center: para.alignment = TextAlignment::Center; break;
        case TextLayerAlignment::Justified: para.alignment = TextAlignment::Justified; break;
    }
    para.lineBreakMode = truncatesTail_ ? LineBreakMode::TruncatingTail : LineBreakMode::WordWrapping;
    AttributedString text;
    // Attributed text wins over the plain string and ignores the layer's own font and colour.
    if (attributed_) {
        text = *attributed_;
    } else {
        if (string_.empty()) return;
        TextAttributes attrs;
        attrs.font = font_;
        attrs.color = foregroundColor_;
        text = AttributedString(string_, attrs);
    }
    TextAttributes style;
    // A paragraph style already present at the start of the text takes precedence over the layer's
    // alignment and line breaking.
    if (!text.attributesAt(0).paragraphStyle) {
        style.paragraphStyle = para;
        text.addAttributes(style, TextRange{0, 1});
    }
    // The clip must not outlast this call, so it sits between save and restore.
    ctx.save();
    ctx.clipToRect(b);
    if (wrapped_) ctx.drawText(text, b);
    else if (truncatesTail_ || text.size().width <= b.width()) ctx.drawText(text, b, 1);
    else ctx.drawText(text, b.origin);  // one line, cut at the edge
    ctx.restore();
}

void TextLayer::setValueForKeyPath(const std::string& k, const LayerValue& v) {
    if (k == "fontSize") {
        // The value must hold exactly a double; any other alternative, even another numeric type,
        // throws and leaves the font unchanged.
        const double* d = std::get_if<double>(&v);
        if (!d) throwUiError(UiError::WrongValueType, "wrong type of value for key path \"" + k + "\"");
        setFontSize(*d);
    } else if (k == "foregroundColor") {
        const Color* c = std::get_if<Color>(&v);
        if (!c) throwUiError(UiError::WrongValueType, "wrong type of value for key path \"" + k + "\"");
        setForegroundColor(*c);
    } else {
        Layer::setValueForKeyPath(k, v);
    }
}

LayerValue TextLayer::valueForKeyPath(const std::string& k) const {
    // Answers the same two keys that the setter accepts, so a value read here can be written back.
    if (k == "fontSize") return font_.pointSize();
    if (k == "foregroundColor") return foregroundColor_;
    return Layer::valueForKeyPath(k);
}

std::shared_ptr<Layer> TextLayer::makeCopy() const {
    auto c = std::make_shared<TextLayer>();
    // The base class copies its own properties and the lines below copy those of this class; a
    // field added to TextLayer needs a line here, or copies will fall back to its default.
    copyPropertiesTo(*c);
    c->string_ = string_;
    c->attributed_ = attributed_;
    c->font_ = font_;
    c->foregroundColor_ = foregroundColor_;
    c->alignment_ = alignment_;
    c->wrapped_ = wrapped_;
    c->truncatesTail_ = truncatesTail_;
    return c;
}

}  // namespace phone
