#pragma once
// The drawn scale of a ruler: n + 1 marks one step apart from startIndex on, every tenth long
// and numbered, every fifth of the rest middle, the others short; marks hang from the top (the
// left, vertical kind), numbers stand under (beside) their long marks. Only the marks inside the
// drawn area are drawn, so an 18000-point scale costs a screen's worth per frame.
#include <string>

#include "phone/graphics/Color.h"
#include "phone/graphics/Font.h"
#include "phone/graphics/Image.h"
#include "phone/ui/View.h"

class ZRRuleContentView : public phone::View {
public:
    struct Style {
        phone::Color shortSymbolColor, middleSymbolColor, longSymbolColor, textColor;
        double shortSymbolHeight = 10, middleSymbolHeight = 20, longSymbolHeight = 30;
        phone::Font textFont = phone::Font::systemFont(10);
    };

    ZRRuleContentView(const phone::Rect& frame, double minScale, double minScaleWidth, double minValue, double maxValue,
                      double startIndex, Style style, int32_t ruleType);

    double minScale, minScaleWidth, minValue, maxValue, startIndex;
    Style style;
    int32_t ruleType;

    // The number of steps n (marks are 0..n); below 0 for a range that ends below its start.
    double steps() const { return (maxValue - minValue) / minScale; }
    void draw(phone::GraphicsContext& ctx, const phone::Rect& bounds) override;
    static phone::ImagePtr imageWithColor(const phone::Color& color, phone::Size size);
    // One line of text, each side rounded up to a whole point.
    static phone::Size textSizeWithFont(const phone::Font& font, const std::string& text);

private:
    void drawSubviewsWhenHorizontalWithRect(phone::GraphicsContext& ctx, const phone::Rect& rect);
    void drawSubviewsWhenVerticalWithRect(phone::GraphicsContext& ctx, const phone::Rect& rect);
    // The marks and their numbers along the top edge (horizontal) or the left edge.
    void drawMarks(phone::GraphicsContext& ctx, const phone::Rect& rect, bool horizontal);
};
