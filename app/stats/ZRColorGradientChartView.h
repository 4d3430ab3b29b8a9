#pragma once
// A self-drawing chart: a smooth line through the values (Catmull-Rom, `granularity` steps a
// segment) stroked with a horizontal gradient, over an area filled with a second gradient, on
// horizontal grid lines, with optional axis texts. The values run from the right edge (the
// first) to the left edge (the last), evenly spaced.
#include <string>
#include <vector>

#include "phone/graphics/Color.h"
#include "phone/ui/View.h"

class ZRColorGradientChartView : public phone::View {
public:
    explicit ZRColorGradientChartView(const phone::Rect& frame = phone::Rect());

    const std::vector<double>& dataArray() const { return dataArray_; }
    void setDataArray(std::vector<double> values);
    std::vector<phone::Color> strokesColors{phone::Color::white(), phone::Color::black()};
    std::vector<phone::Color> chartColors{phone::Color::white(), phone::Color::black()};
    int64_t strokesWidth() const { return strokesWidth_; }
    void setStrokesWidth(int64_t width);
    std::vector<std::string> xAxisValues, yAxisValues;
    std::string xAxisUnit, yAxisUnit;  // only the x unit is drawn

    int64_t granularity = 25;
    double dx() const { return dx_; }
    double dy() const { return dy_; }

    // |min| + max + spacing, min and max as whole numbers.
    void calculateHeight();
    // One point per value, right to left: y = (H - H / dy * v) / setZero - 20 (whole W and H).
    std::vector<phone::Point> arrayOfPoints() const;
    // The curve through the points, as drawn (before the area's closing edges).
    phone::Path curvePath() const;

    void draw(phone::GraphicsContext& ctx, const phone::Rect& bounds) override;

private:
    void setupGraph();
    void drawLines(phone::GraphicsContext& ctx) const;
    void drawWithType(phone::GraphicsContext& ctx, int type) const;
    void drawText(phone::GraphicsContext& ctx) const;

    std::vector<double> dataArray_, pointArray_;
    double dx_ = 50, dy_ = 100;
    int64_t spacing_ = 5, setZero_ = 1, strokesWidth_ = 10;
};
