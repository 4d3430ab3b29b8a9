/*
 * Keeps a UTF-8 text beside a list of attribute spans counted in UTF-16 units. Additions go behind
 * the spans already stored, so the order of the list decides which value wins. runs() and
 * attributesAt() flatten that list by merging the covering spans front to back, and substring()
 * builds its result from the flattened runs. The measuring methods pass the whole object to
 * text::measure on each call and keep no result; for an empty text they return zeros without a
 * layout.
 */
#include "phone/graphics/AttributedString.h"

#include <algorithm>

#include "phone/graphics/internal/TextLayout.h"

namespace phone {

namespace {

// The bytes of the code point that starts at byte `i` (an invalid byte is one, as pango
// replaces it with one character).
size_t codePointBytes(const std::string& s, size_t i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte decides: 0xE4 >> 4 is 14, so three bytes. A stray continuation byte such as
    // 0x80 matches no pattern and counts as one.
    const size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    // A sequence cut short by the end of the text also counts as one byte, which keeps the
    // callers' steps inside the string.
    return i + len > s.size() ? 1 : len;
}

// UTF-16 length of a UTF-8 text (invalid bytes count one unit each).
size_t utf16Length(const std::string& s) {
    size_t n = 0;
    // Four-byte sequences lie above U+FFFF and need a surrogate pair: "a", a Chinese character and
    // an emoji give 1 + 1 + 2 = 4 units.
    for (size_t i = 0; i < s.size(); i += codePointBytes(s, i)) n += codePointBytes(s, i) == 4 ? 2 : 1;
    return n;
}

}  // namespace

// Works attribute by attribute, but a paragraph style replaces the earlier one whole. An attribute
// added to the struct needs its line here, or runs() loses it.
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
    // The check above keeps this subtraction from wrapping. Location 3 with length 10 in a text of
    // 5 units becomes length 2.
    range.length = std::min(range.length, length16_ - range.location);
    spans_.push_back({range, attributes});
}

void AttributedString::addAttributes(const TextAttributes& attributes) { addAttributes(attributes, {0, length16_}); }

void AttributedString::append(const AttributedString& other) {
    // Read before the length grows, since it shifts the other text's spans: 0..3 appended to 5
    // units becomes 5..8.
    size_t offset = length16_;
    text_ += other.text_;
    length16_ += other.length16_;
    for (Span s : other.spans_) {
        s.range.location += offset;
        spans_.push_back(std::move(s));
    }
}

AttributedString AttributedString::substring(TextRange range) const {
    // The bytes of the code points the range touches, and the units they start and end at.
    size_t unit = 0, fromByte = text_.size(), toByte = text_.size(), fromUnit = length16_, toUnit = length16_;
    for (size_t i = 0; i < text_.size() && unit < range.end();) {
        const size_t bytes = codePointBytes(text_, i);
        const size_t units = bytes == 4 ? 2 : 1;
        // fromByte equal to the text's size means "not found yet". With an emoji at units 1..3, a
        // range starting at 2 gives 1 + 2 > 2, so the cut starts at the emoji's first byte and
        // fromUnit is 1.
        if (unit + units > range.location && fromByte == text_.size()) {
            fromByte = i;
            fromUnit = unit;
        }
        i += bytes;
        unit += units;
        toByte = i;
        toUnit = unit;
    }
    AttributedString out;
    if (fromByte >= toByte) return out;
    out.text_ = text_.substr(fromByte, toByte - fromByte);
    out.length16_ = toUnit - fromUnit;
    for (const Run& run : runs()) {
        const size_t b = std::max(run.range.location, fromUnit), e = std::min(run.range.end(), toUnit);
        if (b < e) out.spans_.push_back({{b - fromUnit, e - b}, run.attributes});
    }
    return out;
}

std::vector<AttributedString::Run> AttributedString::runs() const {
    std::vector<Run> out;
    if (length16_ == 0) return out;
    // With both ends as cuts, text that no span covers still gets a run, one with nothing set.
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
        // No span starts or ends between neighbouring cuts, so each covers the piece wholly or not
        // at all.
        for (size_t k = 0; k < spans_.size(); ++k)
            if (spans_[k].range.location <= a && spans_[k].range.end() >= b) {
                covering.push_back(k);
                merged.merge(spans_[k].attributes);
            }
        // Compares which spans cover the piece, not the values they give: 0..2 and 2..4 in the
        // same colour stay two runs.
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

double AttributedString::baseline() const {
    if (length16_ == 0) return 0;
    return text::measure(*this, Size(), 0, true).baseline;
}

Size AttributedString::boundingSize(Size constraint, int maximumLines) const {
    if (length16_ == 0) return {};
    return text::measure(*this, constraint, maximumLines, false).size;
}

int AttributedString::lineCount(Size constraint, int maximumLines) const {
    if (length16_ == 0) return 0;
    return text::measure(*this, constraint, maximumLines, false).lines;
}

Rect AttributedString::inkBounds(Size constraint, int maximumLines) const {
    if (length16_ == 0) return {};
    return text::measure(*this, constraint, maximumLines, false).ink;
}

}  // namespace phone
