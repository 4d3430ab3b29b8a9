#pragma once
// Text with per-range attributes, and its measuring. Drawing goes through
// GraphicsContext::drawText. Ranges count UTF-16 code units, as the app's ranges do; the text
// itself is UTF-8.
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "phone/graphics/Color.h"
#include "phone/graphics/Font.h"
#include "phone/graphics/Geometry.h"

namespace phone {

enum class TextAlignment { Left, Center, Right, Justified, Natural };

enum class LineBreakMode {
    WordWrapping,      // wrap at word boundaries (a word longer than the line breaks inside)
    CharWrapping,      // wrap at any character
    Clipping,          // wrap at words; lines that do not fit are left out
    TruncatingHead,    // "…" at the start of the last line that fits
    TruncatingTail,    // "…" at the end of the last line that fits
    TruncatingMiddle,  // "…" in the middle of the last line that fits
};

enum class UnderlineStyle { None, Single, Double, Thick };

struct ParagraphStyle {
    TextAlignment alignment = TextAlignment::Natural;
    LineBreakMode lineBreakMode = LineBreakMode::WordWrapping;
    double lineSpacing = 0;  // extra points between lines
};

// Attributes of a range; unset ones fall back to earlier ones, then to the defaults
// (the 12-point system font, black, no kerning, no underline, no stroke).
struct TextAttributes {
    std::optional<Font> font;
    std::optional<Color> color;
    std::optional<double> kern;  // extra points after each character
    std::optional<UnderlineStyle> underline;
    std::optional<Color> underlineColor;
    // Outline: width in percent of the font size; negative fills and strokes, positive only
    // strokes. Applied from the attributes at the start of the text to all of it.
    std::optional<Color> strokeColor;
    std::optional<double> strokeWidth;
    // The paragraph style in effect at the start of the text applies to all of it.
    std::optional<ParagraphStyle> paragraphStyle;

    // Copies every attribute set in `over` onto this.
    void merge(const TextAttributes& over);
};

struct TextRange {
    size_t location = 0;
    size_t length = 0;
    size_t end() const { return location + length; }
};

class AttributedString {
public:
    AttributedString() = default;
    explicit AttributedString(std::string text, TextAttributes attributes = {});

    const std::string& string() const { return text_; }
    // Length in UTF-16 code units.
    size_t length() const { return length16_; }

    // Sets the attributes on the range (cut to the text's end; an empty range changes nothing).
    void addAttributes(const TextAttributes& attributes, TextRange range);
    // The attributes over the whole text.
    void addAttributes(const TextAttributes& attributes);
    void append(const AttributedString& other);
    // The code points the UTF-16 range touches (a surrogate pair it cuts comes whole), with their
    // attributes.
    AttributedString substring(TextRange range) const;

    struct Run {
        TextRange range;  // UTF-16 units
        TextAttributes attributes;
    };
    // Maximal ranges of equal attribute assignments, in order, covering the whole text.
    std::vector<Run> runs() const;
    TextAttributes attributesAt(size_t utf16Index) const;

    // Size of the text in one line, without wrapping (not rounded).
    Size size() const;
    // Where that line's baseline is below its top: the largest ascent among the faces its
    // glyphs are drawn in, a fallback face included (Chinese in a Latin font is drawn in the
    // Chinese face, which stands taller). Text drawn that far above a baseline sits on it.
    double baseline() const;
    // Size of the text laid out in lines from the top-left within `constraint` (an infinite
    // width means no wrapping); lines past the constraint's height or past `maximumLines`
    // (0 = any) are left out, a truncating line-break mode puts "…" into the last one kept.
    // Not rounded; Size::ceiled() gives whole points.
    Size boundingSize(Size constraint = Size(std::numeric_limits<double>::infinity(),
                                             std::numeric_limits<double>::infinity()),
                      int maximumLines = 0) const;
    // Number of lines boundingSize lays out under the same conditions.
    int lineCount(Size constraint, int maximumLines = 0) const;
    // What the glyphs of those lines cover, descenders and all, from the same top-left (an
    // empty rect for text without ink). Glyphs may reach past the lines' boxes.
    Rect inkBounds(Size constraint = Size(std::numeric_limits<double>::infinity(),
                                          std::numeric_limits<double>::infinity()),
                   int maximumLines = 0) const;

private:
    struct Span {
        TextRange range;
        TextAttributes attributes;
    };
    std::string text_;
    size_t length16_ = 0;
    std::vector<Span> spans_;  // applied in order; later ones win
};

}  // namespace phone
