/*
 * Draws a linear gradient over whatever the base layer draws, clipped to the bounds. The end
 * points are kept in unit coordinates and mapped at each draw, so they follow the bounds; they can
 * also be set and read by key path.
 */
#include "phone/ui/GradientLayer.h"

#include "phone/graphics/GraphicsContext.h"
#include "phone/ui/UiError.h"

namespace phone {

void GradientLayer::setColors(std::vector<Color> colors) { colors_ = std::move(colors); }
void GradientLayer::setLocations(std::vector<double> locations) { locations_ = std::move(locations); }
void GradientLayer::setStartPoint(Point p) { startPoint_ = p; }
void GradientLayer::setEndPoint(Point p) { endPoint_ = p; }

void GradientLayer::drawInContext(GraphicsContext& ctx) {
    Layer::drawInContext(ctx);
    Rect b = bounds();
    if (colors_.empty() || b.isEmpty()) return;
    Gradient g(colors_, locations_);
    // A single colour gets a second stop at 1, which makes a flat fill.
    if (colors_.size() == 1) g.stops.push_back({1, colors_[0]});
    // With bounds at (10, 20) sized 100 x 50, the unit point (0.5, 1) maps to (60, 70).
    auto at = [&](Point unit) { return Point(b.x() + unit.x * b.width(), b.y() + unit.y * b.height()); };
    ctx.save();
    ctx.clipToRect(b);
    ctx.drawLinearGradient(g, at(startPoint_), at(endPoint_), GradientDrawsBoth);
    ctx.restore();
}

void GradientLayer::setValueForKeyPath(const std::string& k, const LayerValue& v) {
    if (k == "startPoint" || k == "endPoint") {
        const Point* p = std::get_if<Point>(&v);
        if (!p) throwUiError(UiError::WrongValueType, "wrong type of value for key path \"" + k + "\"");
        if (k == "startPoint") setStartPoint(*p);
        else setEndPoint(*p);
        return;
    }
    Layer::setValueForKeyPath(k, v);
}

LayerValue GradientLayer::valueForKeyPath(const std::string& k) const {
    if (k == "startPoint") return startPoint_;
    if (k == "endPoint") return endPoint_;
    return Layer::valueForKeyPath(k);
}

// Each field this class adds is copied by hand; one left out would have its default in the copy.
std::shared_ptr<Layer> GradientLayer::makeCopy() const {
    auto c = std::make_shared<GradientLayer>();
    copyPropertiesTo(*c);
    c->colors_ = colors_;
    c->locations_ = locations_;
    c->startPoint_ = startPoint_;
    c->endPoint_ = endPoint_;
    return c;
}

}  // namespace phone
