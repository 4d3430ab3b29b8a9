#pragma once
// A view that draws a text: plain text with one font, colour and alignment, or an attributed
// text. The text is centred vertically in the bounds and laid out in at most numberOfLines
// lines (0 = any), wrapped and truncated by the line-break mode.
#include <cstdint>
#include <optional>
#include <string>

#include "phone/graphics/AttributedString.h"
#include "phone/graphics/Font.h"
#include "phone/ui/View.h"

namespace phone {

class Label : public View {
public:
    // The most UTF-16 units any label lays out (some 700 lines of Chinese at 14 points across a
    // phone): the first ones, or the first and the last as it truncates at its head or middle.
    static constexpr size_t kMaxLaidOutUnits = 16384;

    Label();
    explicit Label(const Rect& frame);

    // Setting the text drops an attributed text; setting an attributed text sets the text to
    // its string.
    const std::string& text() const { return text_; }
    void setText(std::string text);
    const std::optional<AttributedString>& attributedText() const { return attributed_; }
    void setAttributedText(std::optional<AttributedString> text);

    // The 17-point system font by default.
    const Font& font() const { return font_; }
    void setFont(const Font& font);
    Color textColor() const { return textColor_; }
    void setTextColor(const Color& c);
    std::optional<Color> highlightedTextColor() const { return highlightedTextColor_; }
    void setHighlightedTextColor(std::optional<Color> c);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool h);
    // A disabled label draws its text greyed.
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool e);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment a);
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int n);
    LineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(LineBreakMode m);
    // One-line texts wider than the bounds are drawn smaller, down to minimumScaleFactor of
    // their size (0: as small as needed).
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
    void setAdjustsFontSizeToFitWidth(bool a);
    double minimumScaleFactor() const { return minimumScaleFactor_; }
    void setMinimumScaleFactor(double f);

    // The text with the label's font, colour, alignment and line-break mode under the
    // attributed text's own attributes.
    AttributedString displayedText() const;
    // The size of the laid-out text, rounded up to whole points: one line unwrapped when
    // numberOfLines is 1, else wrapped in `size.width` (unless it is 0 or infinite).
    Size sizeThatFits(Size size) const override;
    // The narrowest whole width, up to `maxWidth`, that wraps the text in no more lines than
    // `maxWidth` does: a label of several lines made that wide comes out in lines of about even
    // length instead of full lines over a last one of a character or two. Lines are counted, not
    // measured, so a last line in a shorter font than the others still counts as one. The
    // text's one-line width when it fits in one line.
    double balancedWidth(double maxWidth) const;
    // Where the text goes in `bounds` for at most `lines` lines (vertically centred).
    Rect textRectForBounds(const Rect& bounds, int lines) const;

    void draw(GraphicsContext& ctx, const Rect& rect) override;

private:
    // Every change of what is drawn bumps the generation; the measured size is kept for it.
    void changed();
    Size measured(const AttributedString& text, double width) const;
    // displayedText(), only what `lines` lines (0: any number) `width` points wide can show.
    AttributedString shownText(double width, int lines) const;

    std::uint64_t generation_ = 1;
    mutable std::uint64_t measuredGeneration_ = 0;
    mutable double measuredWidth_ = -1;
    mutable Size measuredSize_;
    std::string text_;
    std::optional<AttributedString> attributed_;
    Font font_ = Font::systemFont(17);
    Color textColor_ = Color::black();
    std::optional<Color> highlightedTextColor_;
    bool highlighted_ = false;
    bool enabled_ = true;
    TextAlignment alignment_ = TextAlignment::Natural;
    int numberOfLines_ = 1;
    LineBreakMode lineBreakMode_ = LineBreakMode::TruncatingTail;
    bool adjustsFontSize_ = false;
    double minimumScaleFactor_ = 0;
};

}  // namespace phone
