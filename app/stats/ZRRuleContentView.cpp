/*
 * Draws a ruler's marks and numbers for the area being painted. draw picks the direction from
 * ruleType, and both directions end in drawMarks, which takes the clip box, gets an index range
 * from ruleVisibleMarks and places mark i at startIndex + i * minScaleWidth. The value range
 * matters only for the number of marks and their labels.
 */
#include "app/stats/ZRRuleContentView.h"

#include <cmath>
#include <cstdio>

#include "app/Category/StringHelper.h"
#include "phone/graphics/GraphicsContext.h"

ZRRuleContentView::ZRRuleContentView(const phone::Rect& frame, double minScale, double minScaleWidth, double minValue,
                                     double maxValue, double startIndex, Style style, int32_t ruleType)
    : phone::View(frame), minScale(minScale), minScaleWidth(minScaleWidth), minValue(minValue), maxValue(maxValue),
      startIndex(startIndex), style(std::move(style)), ruleType(ruleType) {
    setBackgroundColor(phone::Color::clear());
}

phone::ImagePtr ZRRuleContentView::imageWithColor(const phone::Color& color, phone::Size size) {
    auto ctx = phone::GraphicsContext::create(size, 1);
    if (!ctx) return nullptr;
    ctx->setFillColor(color);
    ctx->fillRect(phone::Rect({0, 0}, size));
    return ctx->makeImage();
}

phone::Size ZRRuleContentView::textSizeWithFont(const phone::Font& font, const std::string& text) {
    phone::Size s = StringHelper::textSizeWithFont(text, font);
    // Going through float first drops a tiny excess: 12.0000000001 becomes 12 and stays 12, where
    // the double would round up to 13.
    return {std::ceil(static_cast<float>(s.width)), std::ceil(static_cast<float>(s.height))};
}

void ZRRuleContentView::draw(phone::GraphicsContext& ctx, const phone::Rect& bounds) {
    phone::View::draw(ctx, bounds);
    // Any type other than 1 is drawn as horizontal.
    if (ruleType == 1) drawSubviewsWhenVerticalWithRect(ctx, bounds);
    else drawSubviewsWhenHorizontalWithRect(ctx, bounds);
}

namespace {
// The marks whose position lies within [from, to] (with a margin for the numbers' width).
struct RuleMarkRange {
    long first, last;
};
// With start 187.5, step 10, n 100 and an area from 0 to 375, first is floor(-24.75) = -25, raised
// to 0, and last is ceil(24.75) = 25. An area far from the marks gives last below first, so the
// caller's loop does not run. The step must not be 0.
RuleMarkRange ruleVisibleMarks(double start, double step, double n, double from, double to) {
    const double margin = 60;
    long first = static_cast<long>(std::floor((from - margin - start) / step));
    long last = static_cast<long>(std::ceil((to + margin - start) / step));
    if (first < 0) first = 0;
    // The 1e-9 saves the last mark when the division behind n lands just under a whole number,
    // such as 299.9999999999 for 300.
    if (last > static_cast<long>(std::floor(n + 1e-9))) last = static_cast<long>(std::floor(n + 1e-9));
    return {first, last};
}
}  // namespace

void ZRRuleContentView::drawSubviewsWhenHorizontalWithRect(phone::GraphicsContext& ctx, const phone::Rect& rect) {
    drawMarks(ctx, rect, true);
}

void ZRRuleContentView::drawSubviewsWhenVerticalWithRect(phone::GraphicsContext& ctx, const phone::Rect& rect) {
    drawMarks(ctx, rect, false);
}

void ZRRuleContentView::drawMarks(phone::GraphicsContext& ctx, const phone::Rect& rect, bool horizontal) {
    auto shortImage = imageWithColor(style.shortSymbolColor, {1, 1});
    auto middleImage = imageWithColor(style.middleSymbolColor, {1, 1});
    auto longImage = imageWithColor(style.longSymbolColor, {1, 1});
    const double n = steps();
    if (n < 0 || !shortImage || !middleImage || !longImage) return;
    phone::Rect clip = ctx.clipBoundingBox();
    auto range = horizontal ? ruleVisibleMarks(startIndex, minScaleWidth, n, clip.minX(), clip.maxX())
                            : ruleVisibleMarks(startIndex, minScaleWidth, n, clip.minY(), clip.maxY());
    // A mark of `length` at `at` along the rule, standing from its edge.
    auto mark = [&](const phone::Image& image, double at, double length) {
        ctx.drawImage(image, horizontal ? phone::Rect(at, 0, 1, length) : phone::Rect(0, at, length, 1));
    };
    for (long i = range.first; i <= range.last; ++i) {
        // Computed from the index instead of summed up, so rounding errors do not build up along a
        // long scale.
        double at = startIndex + static_cast<double>(i) * minScaleWidth;
        // Tens are tested first because they are multiples of 5 too. From 30 in steps of 0.1, mark
        // 20 is numbered 32; the format rounds to a whole number.
        if (i % 10 == 0) {
            mark(*longImage, at, style.longSymbolHeight);
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.0f", minValue + static_cast<double>(i) * minScale);
            phone::Size t = textSizeWithFont(style.textFont, buf);
            phone::TextAttributes attrs;
            attrs.font = style.textFont;
            attrs.color = style.textColor;
            ctx.drawText(phone::AttributedString(buf, attrs),
                         horizontal ? phone::Rect(at - t.width * 0.5, rect.height() - t.height, t.width, t.height)
                                    : phone::Rect(rect.width() - t.width, at - t.height * 0.5, t.width, t.height));
        } else if (i % 5 == 0) {
            mark(*middleImage, at, style.middleSymbolHeight);
        } else {
            mark(*shortImage, at, style.shortSymbolHeight);
        }
    }
}
