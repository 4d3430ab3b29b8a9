/*
 * Reads and changes the geometry and layer styling of views, makes views by name and renders them
 * into images. The edge and size setters copy the frame, change one field and assign the whole
 * frame back, while the centre setters go through the view's centre. Views made by name come from
 * a process-wide table of factories, so a name has to be registered before it is asked for.
 * Snapshots render the view's layer after bringing its layout up to date.
 */
#include "app/Category/ViewHelper.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "phone/graphics/AttributedString.h"
#include "phone/graphics/GraphicsContext.h"
#include "phone/ui/Label.h"
#include "phone/ui/Screen.h"
#include "phone/ui/ShapeLayer.h"
#include "phone/ui/View.h"

double ViewHelper::width(const phone::View& v) { return v.frame().size.width; }
double ViewHelper::height(const phone::View& v) { return v.frame().size.height; }
double ViewHelper::left(const phone::View& v) { return v.frame().origin.x; }
double ViewHelper::top(const phone::View& v) { return v.frame().origin.y; }
double ViewHelper::right(const phone::View& v) { return v.frame().maxX(); }
double ViewHelper::bottom(const phone::View& v) { return v.frame().maxY(); }
double ViewHelper::centerX(const phone::View& v) { return v.frame().midX(); }
double ViewHelper::centerY(const phone::View& v) { return v.frame().midY(); }

void ViewHelper::setWidth(phone::View& v, double width) {
    phone::Rect f = v.frame();
    f.size.width = width;
    v.setFrame(f);
}

void ViewHelper::setHeight(phone::View& v, double height) {
    phone::Rect f = v.frame();
    f.size.height = height;
    v.setFrame(f);
}

void ViewHelper::setLeft(phone::View& v, double left) {
    phone::Rect f = v.frame();
    f.origin.x = left;
    v.setFrame(f);
}

void ViewHelper::setTop(phone::View& v, double top) {
    phone::Rect f = v.frame();
    f.origin.y = top;
    v.setFrame(f);
}

// Works from the current width: with width 100, a right edge of 300 puts x at 200. Set the width
// first, since setWidth keeps the origin and would move this edge again.
void ViewHelper::setRight(phone::View& v, double right) {
    phone::Rect f = v.frame();
    f.origin.x = right - f.size.width;
    v.setFrame(f);
}

// Works from the current height, so the height has to be set before the bottom edge.
void ViewHelper::setBottom(phone::View& v, double bottom) {
    phone::Rect f = v.frame();
    f.origin.y = bottom - f.size.height;
    v.setFrame(f);
}

void ViewHelper::setCenterX(phone::View& v, double x) { v.setCenter({x, v.center().y}); }
void ViewHelper::setCenterY(phone::View& v, double y) { v.setCenter({v.center().x, y}); }

void ViewHelper::fitOneLineHeight(phone::Label& label) {
    phone::TextAttributes attributes;
    attributes.font = label.font();
    // The sample holds a Chinese character and Latin letters with descenders, so the measured line
    // covers both scripts.
    const double line = std::ceil(phone::AttributedString("国Qg", attributes).boundingSize().height);
    const phone::Rect f = label.frame();
    // A label already high enough is left alone, so a second call with the same font changes
    // nothing.
    if (f.height() >= line) return;
    // With y 10, height 14 and a line of 20, the middle is 17, and the new frame has y 7 and
    // height 20, its middle still 17.
    label.setFrame(phone::Rect(f.x(), f.midY() - line / 2, f.width(), line));
}

// Curve 7 becomes 458752.
unsigned ViewHelper::animationOptionsForCurve(unsigned curve) { return curve << 16; }

namespace {
// Main thread only, as the views they make.
std::map<std::string, ViewHelper::NibFactory>& viewHelperNibs() {
    // Created on first use and never deleted, so the table can be used during static
    // initialisation and is still there at exit.
    static auto* nibs = new std::map<std::string, ViewHelper::NibFactory>();
    return *nibs;
}
}  // namespace

void ViewHelper::registerNib(const std::string& nibName, NibFactory factory) {
    // An empty factory removes the name. The table therefore holds callable entries only, and
    // instantceWithNibName can call what it finds without a check.
    if (factory) viewHelperNibs()[nibName] = std::move(factory);
    else viewHelperNibs().erase(nibName);
}

std::shared_ptr<phone::View> ViewHelper::instantceWithNibName(const std::string& nibName) {
    auto it = viewHelperNibs().find(nibName);
    return it == viewHelperNibs().end() ? nullptr : it->second();
}

void ViewHelper::setCornerRadius(phone::View& v, double radius) {
    v.layer()->setCornerRadius(radius);
    // Clipping is switched on for radius 0 too and also cuts subviews that reach past the bounds.
    v.layer()->setMasksToBounds(true);
}

double ViewHelper::cornerRadius(const phone::View& v) { return v.layer()->cornerRadius(); }
void ViewHelper::setBorderWidth(phone::View& v, double width) { v.layer()->setBorderWidth(width); }
void ViewHelper::setBorderColor(phone::View& v, const phone::Color& color) { v.layer()->setBorderColor(color); }

void ViewHelper::roundingCorners(phone::View& v, unsigned corners, double radius) {
    auto mask = std::make_shared<phone::ShapeLayer>();
    // The bounds are used rather than the frame because a mask is placed in the layer's own
    // coordinates; the frame's origin would shift it. Call this once the view has its final size.
    phone::Rect b = v.bounds();
    mask->setFrame(b);
    mask->setPath(phone::Path::roundedRect(b, corners, {radius, radius}));
    v.layer()->setMask(mask);
}

phone::ImagePtr ViewHelper::screenshot(phone::View& v) { return screenshotForCroppingRect(v, v.bounds()); }

phone::ImagePtr ViewHelper::screenshotForCroppingRect(phone::View& v, const phone::Rect& rect) {
    auto ctx = phone::GraphicsContext::create(rect.size, phone::Screen::main().scale());
    if (!ctx) return nullptr;
    // Applies pending layout first, or the image would show the old positions of subviews.
    v.layoutIfNeeded();
    // Shifts the drawing so that the rect's origin lands on the image's corner: for an origin of
    // (20, 30), the view's point (20, 30) is drawn at (0, 0).
    ctx->translate(-rect.origin.x, -rect.origin.y);
    v.layer()->renderInContext(*ctx);
    return ctx->makeImage();
}
