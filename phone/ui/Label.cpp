#include "phone/ui/Label.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "phone/graphics/GraphicsContext.h"

namespace phone {

namespace {
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Every run's font scaled by `factor` (the label's font where a run has none).
AttributedString scaledFonts(const AttributedString& text, const Font& fallback, double factor) {
    AttributedString out = text;
    for (const auto& run : text.runs()) {
        TextAttributes a;
        const Font& f = run.attributes.font ? *run.attributes.font : fallback;
        a.font = f.withSize(f.pointSize() * factor);
        out.addAttributes(a, run.range);
    }
    return out;
}

// UTF-16 units a line may show per point of its width: more than any visible glyph's, so the
// text cut at this many still runs past the line and is truncated (or clipped) where it was.
constexpr double kUnitsPerPoint = 2;
constexpr size_t kUnitsAtLeast = 64;

}  // namespace

Label::Label() : Label(Rect::zero()) {}

Label::Label(const Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
    setOpaque(false);
}

void Label::setText(std::string text) {
    text_ = std::move(text);
    attributed_.reset();
    changed();
}

void Label::setAttributedText(std::optional<AttributedString> text) {
    attributed_ = std::move(text);
    text_ = attributed_ ? attributed_->string() : std::string();
    changed();
}

void Label::setFont(const Font& font) {
    font_ = font;
    changed();
}

void Label::setTextColor(const Color& c) {
    textColor_ = c;
    changed();
}

void Label::setHighlightedTextColor(std::optional<Color> c) {
    highlightedTextColor_ = c;
    changed();
}

void Label::setHighlighted(bool h) {
    highlighted_ = h;
    changed();
}

void Label::setEnabled(bool e) {
    enabled_ = e;
    changed();
}

void Label::setTextAlignment(TextAlignment a) {
    alignment_ = a;
    changed();
}

void Label::setNumberOfLines(int n) {
    numberOfLines_ = std::max(0, n);
    changed();
}

void Label::setLineBreakMode(LineBreakMode m) {
    lineBreakMode_ = m;
    changed();
}

void Label::setAdjustsFontSizeToFitWidth(bool a) {
    adjustsFontSize_ = a;
    changed();
}

void Label::setMinimumScaleFactor(double f) {
    minimumScaleFactor_ = std::clamp(f, 0.0, 1.0);
    changed();
}

AttributedString Label::displayedText() const {
    TextAttributes base;
    base.font = font_;
    Color color = textColor_;
    if (highlighted_ && highlightedTextColor_) color = *highlightedTextColor_;
    base.color = color;
    ParagraphStyle para;
    para.alignment = alignment_;
    para.lineBreakMode = lineBreakMode_;
    base.paragraphStyle = para;
    AttributedString out(text_, base);
    if (attributed_) {
        for (const auto& run : attributed_->runs()) {
            TextAttributes a = run.attributes;
            if (highlighted_ && highlightedTextColor_) a.color.reset();
            out.addAttributes(a, run.range);
        }
    }
    if (!enabled_) {
        TextAttributes grey;
        grey.color = Color(0.56, 0.56, 0.58, 1);
        out.addAttributes(grey);
    }
    return out;
}

void Label::changed() {
    ++generation_;
    setNeedsDisplay();
}

AttributedString Label::shownText(double width, int lines) const {
    AttributedString text = displayedText();
    // A label lays out no more than it can show: a name of 100 KB from a reply was laid out at
    // every change for the few letters before its ellipsis, and a comment of 1 MB in a label of
    // any number of lines took two seconds to measure and draw. A line holds fewer units than
    // kUnitsPerPoint a point and one for its break, so `lines` lines cut there still run past
    // their last and end where they did; a label of any number of lines (or lines without a
    // width to wrap in) shows kMaxLaidOutUnits at most. A one-line label that shrinks its font
    // without a floor may show its text down to any size: only that bound holds for it.
    const size_t length = text.length();
    if (length <= kUnitsAtLeast) return text;
    if (length <= kMaxLaidOutUnits) {
        if (lines != 1 || !(width > 0) || !std::isfinite(width)) return text;
        if (adjustsFontSize_ && minimumScaleFactor_ <= 0) return text;
    }
    double units = kMaxLaidOutUnits;
    const bool wraps = width > 0 && std::isfinite(width);
    if (wraps && lines > 1) {
        units = lines * (kUnitsPerPoint * width + 1);
    } else if (wraps && lines == 1 && !(adjustsFontSize_ && minimumScaleFactor_ <= 0)) {
        units = kUnitsPerPoint * width / (adjustsFontSize_ ? minimumScaleFactor_ : 1.0);
    }
    const size_t keep = std::min(kMaxLaidOutUnits, kUnitsAtLeast + static_cast<size_t>(std::min(units, 1e9)));
    // A text truncated at its head or middle shows its end too (on the last line of several):
    // past twice that (and a code point either way a cut may take whole) both ends are kept. A
    // line truncates another text the same way past twice that; lines keep their first part.
    const LineBreakMode mode = text.attributesAt(0).paragraphStyle.value_or(ParagraphStyle()).lineBreakMode;
    const bool bothEnds = mode == LineBreakMode::TruncatingHead || mode == LineBreakMode::TruncatingMiddle;
    if (length <= (bothEnds || lines == 1 ? 2 * keep : keep) + 2) return text;
    switch (mode) {
        case LineBreakMode::TruncatingHead:
            if (lines == 1) return text.substring({length - keep, keep});
            [[fallthrough]];
        case LineBreakMode::TruncatingMiddle: {
            AttributedString out = text.substring({0, keep});
            out.append(text.substring({length - keep, keep}));
            return out;
        }
        default: return text.substring({0, keep});
    }
}

Size Label::measured(const AttributedString& text, double width) const {
    if (measuredGeneration_ != generation_ || measuredWidth_ != width) {
        measuredSize_ = text.boundingSize(Size(width, kInfinity), numberOfLines_);
        measuredGeneration_ = generation_;
        measuredWidth_ = width;
    }
    return measuredSize_;
}

Size Label::sizeThatFits(Size size) const {
    if (text_.empty()) return Size(0, 0);
    double width = numberOfLines_ == 1 || size.width <= 0 ? kInfinity : size.width;
    AttributedString text = shownText(width, numberOfLines_);
    return text.boundingSize(Size(width, kInfinity), numberOfLines_).ceiled();
}

double Label::balancedWidth(double maxWidth) const {
    if (text_.empty() || !(maxWidth > 0)) return 0;
    const AttributedString text = shownText(maxWidth, 0);
    const double oneLine = std::ceil(text.size().width);
    if (oneLine <= maxWidth || numberOfLines_ == 1) return std::min(oneLine, maxWidth);
    const int lines = text.lineCount(Size(maxWidth, kInfinity));
    double narrow = 0, wide = std::floor(maxWidth);
    if (text.lineCount(Size(wide, kInfinity)) > lines) return maxWidth;
    while (wide - narrow > 1) {
        const double mid = std::floor((narrow + wide) / 2);
        (text.lineCount(Size(mid, kInfinity)) <= lines ? wide : narrow) = mid;
    }
    return wide;
}

Rect Label::textRectForBounds(const Rect& bounds, int lines) const {
    AttributedString text = shownText(bounds.width(), lines);
    Size s = text.boundingSize(Size(bounds.width(), kInfinity), lines);
    double h = std::min(s.height, bounds.height());
    return Rect(bounds.x(), bounds.midY() - h / 2, bounds.width(), h);
}

void Label::draw(GraphicsContext& ctx, const Rect& rect) {
    if (text_.empty() || rect.isEmpty()) return;
    AttributedString text = shownText(rect.width(), numberOfLines_);
    bool scaled = false;
    if (adjustsFontSize_ && numberOfLines_ == 1) {
        double w = text.size().width;
        if (w > rect.width() && w > 0) {
            double factor = std::max(rect.width() / w, minimumScaleFactor_);
            text = scaledFonts(text, font_, factor);
            scaled = true;
        }
    }
    Size s = scaled ? text.boundingSize(Size(rect.width(), kInfinity), numberOfLines_) : measured(text, rect.width());
    // Whole lines that fit: a text taller than the bounds keeps its top lines. A first line
    // taller than the bounds is centred on them and clipped at both edges, as the platform
    // draws a font larger than its label.
    double h = std::min(s.height, rect.height());
    Rect box(rect.x(), rect.midY() - h / 2, rect.width(), h);
    int lines = numberOfLines_;
    if (s.height > rect.height()) {
        Size first = text.boundingSize(Size(rect.width(), kInfinity), 1);
        if (first.height > rect.height()) {
            box = Rect(rect.x(), rect.midY() - first.height / 2, rect.width(), first.height);
            lines = 1;
        } else {
            box = Rect(rect.x(), rect.y(), rect.width(), rect.height());
        }
    }
    ctx.drawText(text, box, lines);
}

}  // namespace phone
