#pragma once
// A layer that fills and strokes a path.
#include <vector>

#include "phone/ui/Layer.h"

namespace phone {

// A layer that fills and strokes a path (in its own coordinates; not clipped to its bounds).
class ShapeLayer : public Layer {
public:
    const Path& path() const { return path_; }
    void setPath(Path p);
    // Fill colour (opaque black by default; clear for none).
    Color fillColor() const { return fillColor_; }
    void setFillColor(const Color& c);
    FillRule fillRule() const { return fillRule_; }
    void setFillRule(FillRule r);
    // Stroke colour (clear by default: no stroke).
    Color strokeColor() const { return strokeColor_; }
    void setStrokeColor(const Color& c);
    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double w);
    LineCap lineCap() const { return lineCap_; }
    void setLineCap(LineCap c);
    LineJoin lineJoin() const { return lineJoin_; }
    void setLineJoin(LineJoin j);
    double miterLimit() const { return miterLimit_; }
    void setMiterLimit(double m);
    double lineDashPhase() const { return dashPhase_; }
    void setLineDashPhase(double p);
    const std::vector<double>& lineDashPattern() const { return dashPattern_; }
    void setLineDashPattern(std::vector<double> pattern);
    // The stroked part of the outline as fractions of its length (0..1, clamped).
    double strokeStart() const { return strokeStart_; }
    void setStrokeStart(double s);
    double strokeEnd() const { return strokeEnd_; }
    void setStrokeEnd(double e);

    void drawInContext(GraphicsContext& ctx) override;
    // Adds "strokeStart", "strokeEnd", "lineWidth", "lineDashPhase", "miterLimit",
    // "fillColor", "strokeColor".
    void setValueForKeyPath(const std::string& keyPath, const LayerValue& value) override;
    LayerValue valueForKeyPath(const std::string& keyPath) const override;

protected:
    std::shared_ptr<Layer> makeCopy() const override;
    Rect contentExtent() const override;

private:
    Path path_;
    Color fillColor_ = Color::black();
    FillRule fillRule_ = FillRule::NonZero;
    Color strokeColor_ = Color::clear();
    double lineWidth_ = 1;
    LineCap lineCap_ = LineCap::Butt;
    LineJoin lineJoin_ = LineJoin::Miter;
    double miterLimit_ = 10;
    double dashPhase_ = 0;
    std::vector<double> dashPattern_;
    double strokeStart_ = 0;
    double strokeEnd_ = 1;
};

}  // namespace phone
