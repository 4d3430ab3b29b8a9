#include "phone/graphics/AttributedString.h"

#include <algorithm>

#include "phone/graphics/internal/TextLayout.h"

namespace phone {

namespace {

// UTF-16 length of a UTF-8 text (invalid bytes count one unit each, as pango replaces them).
size_t utf16Length(const std::string& s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        if (i + len > s.size()) len = 1;
        n += len == 4 ? 2 : 1;
        i += len;
    }
    return n;
}

}  // namespace

void TextAttributes::merge(const TextAttributes& o) {
    if (o.font) font = o.font;
    if (o.color) color = o.color;
    if (o.kern) kern = o.kern;
    if (o.underline) underline = o.underline;
    if (o.underlineColor) underlineColor = o.underlineColor;
    if (o.strokeColor) strokeColor = o.strokeColor;
    if (o.strokeWidth) strokeWidth = o.strokeWidth;
    if (o.paragraphStyle) paragraphStyle = o.paragraphStyle;
}

AttributedString::AttributedString(std::string text, TextAttributes attributes)
    : text_(std::move(text)), length16_(utf16Length(text_)) {
    if (length16_ > 0) spans_.push_back({{0, length16_}, std::move(attributes)});
}

void AttributedString::addAttributes(const TextAttributes& attributes, TextRange range) {
    if (range.location >= length16_ || range.length == 0) return;
    range.length = std::min(range.length, length16_ - range.location);
    spans_.push_back({range, attributes});
}

void AttributedString::addAttributes(const TextAttributes& attributes) { addAttributes(attributes, {0, length16_}); }

void AttributedString::append(const AttributedString& other) {
    size_t offset = length16_;
    text_ += other.text_;
    length16_ += other.length16_;
    for (Span s : other.spans_) {
        s.range.location += offset;
        spans_.push_back(std::move(s));
    }
}

std::vector<AttributedString::Run> AttributedString::runs() const {
    std::vector<Run> out;
    if (length16_ == 0) return out;
    std::vector<size_t> cuts{0, length16_};
    for (const Span& s : spans_) {
        cuts.push_back(s.range.location);
        cuts.push_back(s.range.end());
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    std::vector<size_t> previous;
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        size_t a = cuts[i], b = cuts[i + 1];
        std::vector<size_t> covering;
        TextAttributes merged;
        for (size_t k = 0; k < spans_.size(); ++k)
            if (spans_[k].range.location <= a && spans_[k].range.end() >= b) {
                covering.push_back(k);
                merged.merge(spans_[k].attributes);
            }
        if (!out.empty() && covering == previous) {
            out.back().range.length += b - a;
        } else {
            out.push_back({{a, b - a}, merged});
            previous = covering;
        }
    }
    return out;
}

TextAttributes AttributedString::attributesAt(size_t index) const {
    TextAttributes merged;
    for (const Span& s : spans_)
        if (s.range.location <= index && index < s.range.end()) merged.merge(s.attributes);
    return merged;
}

Size AttributedString::size() const {
    if (length16_ == 0) return {};
    return text::measure(*this, Size(), 0, true).size;
}

Size AttributedString::boundingSize(Size constraint, int maximumLines) const {
    if (length16_ == 0) return {};
    return text::measure(*this, constraint, maximumLines, false).size;
}

int AttributedString::lineCount(Size constraint, int maximumLines) const {
    if (length16_ == 0) return 0;
    return text::measure(*this, constraint, maximumLines, false).lines;
}

}  // namespace phone
