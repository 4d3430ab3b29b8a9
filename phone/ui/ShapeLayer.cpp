/*
 * Draws one path as a fill and then a stroke, on top of whatever the base layer draws. Number and
 * colour settings can also be written by key path, and those writes go through the same setters,
 * so a stroke end of 1.2 is stored as 1 either way.
 */
#include "phone/ui/ShapeLayer.h"

#include <algorithm>

#include "phone/graphics/GraphicsContext.h"
#include "phone/ui/UiError.h"

namespace phone {

void ShapeLayer::setPath(Path p) { path_ = std::move(p); }
void ShapeLayer::setFillColor(const Color& c) { fillColor_ = c; }
void ShapeLayer::setFillRule(FillRule r) { fillRule_ = r; }
void ShapeLayer::setStrokeColor(const Color& c) { strokeColor_ = c; }
void ShapeLayer::setLineWidth(double w) { lineWidth_ = std::max(0.0, w); }
void ShapeLayer::setLineCap(LineCap c) { lineCap_ = c; }
void ShapeLayer::setLineJoin(LineJoin j) { lineJoin_ = j; }
void ShapeLayer::setMiterLimit(double m) { miterLimit_ = m; }
void ShapeLayer::setLineDashPhase(double p) { dashPhase_ = p; }
void ShapeLayer::setLineDashPattern(std::vector<double> pattern) { dashPattern_ = std::move(pattern); }
// Each end is clamped on its own and the two are not put in order, so 0.6 to 0.4 is stored as it
// is and strokes nothing.
void ShapeLayer::setStrokeStart(double s) { strokeStart_ = std::clamp(s, 0.0, 1.0); }
void ShapeLayer::setStrokeEnd(double e) { strokeEnd_ = std::clamp(e, 0.0, 1.0); }

void ShapeLayer::drawInContext(GraphicsContext& ctx) {
    Layer::drawInContext(ctx);
    if (path_.isEmpty()) return;
    if (fillColor_.alpha > 0) {
        ctx.setFillColor(fillColor_);
        ctx.fillPath(path_, fillRule_);
    }
    if (strokeColor_.alpha > 0 && lineWidth_ > 0 && strokeEnd_ > strokeStart_) {
        // Saved and restored so that the width, caps, dashes and the rest do not carry over into
        // what is drawn next with this context.
        ctx.save();
        ctx.setStrokeColor(strokeColor_);
        ctx.setLineWidth(lineWidth_);
        ctx.setLineCap(lineCap_);
        ctx.setLineJoin(lineJoin_);
        ctx.setMiterLimit(miterLimit_);
        ctx.setLineDash(dashPhase_, dashPattern_);
        if (strokeStart_ <= 0 && strokeEnd_ >= 1) ctx.strokePath(path_);
        else ctx.strokePath(path_.trimmed(strokeStart_, strokeEnd_));
        ctx.restore();
    }
}

Rect ShapeLayer::contentExtent() const {
    Rect r = bounds();
    if (path_.isEmpty()) return r;
    // Room for the longest miter spike, half the line width times the limit, plus one point: the
    // defaults of 1 and 10 give 6. A limit under 1 still leaves half the line width. The negative
    // insets below grow the rectangle.
    double pad = lineWidth_ * std::max(1.0, miterLimit_) / 2 + 1;
    return r.unionWith(path_.bounds().inset(-pad, -pad));
}

void ShapeLayer::setValueForKeyPath(const std::string& k, const LayerValue& v) {
    // Accepts only a value holding a double; a wrong type throws before the setter runs, so the
    // layer keeps its old setting.
    auto number = [&]() {
        if (auto* d = std::get_if<double>(&v)) return *d;
        throwUiError(UiError::WrongValueType, "wrong type of value for key path \"" + k + "\"");
    };
    auto color = [&]() {
        if (auto* c = std::get_if<Color>(&v)) return *c;
        throwUiError(UiError::WrongValueType, "wrong type of value for key path \"" + k + "\"");
    };
    if (k == "strokeStart") setStrokeStart(number());
    else if (k == "strokeEnd") setStrokeEnd(number());
    else if (k == "lineWidth") setLineWidth(number());
    else if (k == "lineDashPhase") setLineDashPhase(number());
    else if (k == "miterLimit") setMiterLimit(number());
    else if (k == "fillColor") setFillColor(color());
    else if (k == "strokeColor") setStrokeColor(color());
    else Layer::setValueForKeyPath(k, v);
}

LayerValue ShapeLayer::valueForKeyPath(const std::string& k) const {
    if (k == "strokeStart") return strokeStart_;
    if (k == "strokeEnd") return strokeEnd_;
    if (k == "lineWidth") return lineWidth_;
    if (k == "lineDashPhase") return dashPhase_;
    if (k == "miterLimit") return miterLimit_;
    if (k == "fillColor") return fillColor_;
    if (k == "strokeColor") return strokeColor_;
    return Layer::valueForKeyPath(k);
}

// Fields are listed by hand, so a new one must be added here or copies fall back to its default.
std::shared_ptr<Layer> ShapeLayer::makeCopy() const {
    auto c = std::make_shared<ShapeLayer>();
    copyPropertiesTo(*c);
    c->path_ = path_;
    c->fillColor_ = fillColor_;
    c->fillRule_ = fillRule_;
    c->strokeColor_ = strokeColor_;
    c->lineWidth_ = lineWidth_;
    c->lineCap_ = lineCap_;
    c->lineJoin_ = lineJoin_;
    c->miterLimit_ = miterLimit_;
    c->dashPhase_ = dashPhase_;
    c->dashPattern_ = dashPattern_;
    c->strokeStart_ = strokeStart_;
    c->strokeEnd_ = strokeEnd_;
    return c;
}

}  // namespace phone
