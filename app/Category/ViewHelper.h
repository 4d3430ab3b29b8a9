#pragma once
// Frame accessors and layer styles for layout code (the categories on the platform's view
// class), and view snapshots. All on the view's frame or layer; main thread.
#include <functional>
#include <memory>
#include <string>

#include "phone/graphics/Color.h"
#include "phone/graphics/Geometry.h"
#include "phone/graphics/Image.h"
#include "phone/graphics/Path.h"

namespace phone {
class Label;
class View;
}

class ViewHelper {
public:
    static double width(const phone::View& v);
    static double height(const phone::View& v);
    static double left(const phone::View& v);
    static double top(const phone::View& v);
    static double right(const phone::View& v);
    static double bottom(const phone::View& v);
    static double centerX(const phone::View& v);
    static double centerY(const phone::View& v);
    // Size setters keep the origin; left/top move the origin and keep the size; right/bottom
    // move the frame so that that edge lies at the value; centre setters move one coordinate
    // of the centre.
    static void setWidth(phone::View& v, double width);
    static void setHeight(phone::View& v, double height);
    static void setLeft(phone::View& v, double left);
    static void setTop(phone::View& v, double top);
    static void setRight(phone::View& v, double right);
    static void setBottom(phone::View& v, double bottom);
    static void setCenterX(phone::View& v, double x);
    static void setCenterY(phone::View& v, double y);

    // A one-line label lower than its font's line draws the line centred on it and cuts the
    // glyphs at both edges, the descenders of "kg" first: its frame grown about its middle to
    // the height of a line of its font with Chinese and Latin in it. The text stays where it
    // was drawn; call it once the layout has read the label's frame.
    static void fitOneLineHeight(phone::Label& label);

    // The animation-option bits of an animation curve (the curve shifted left by 16).
    static unsigned animationOptionsForCurve(unsigned curve);

    // The app's interface files are built in code: each name the app ships one under makes its
    // first top-level object. The shell registers them at start-up (a later registration of a
    // name replaces the earlier one).
    using NibFactory = std::function<std::shared_ptr<phone::View>()>;
    static void registerNib(const std::string& nibName, NibFactory factory);
    // The first top-level object of the interface file of that name, loaded without an owner;
    // nullptr for a name the app has no interface file of.
    static std::shared_ptr<phone::View> instantceWithNibName(const std::string& nibName);

    // Sets the layer's corner radius and clips to the bounds.
    static void setCornerRadius(phone::View& v, double radius);
    static double cornerRadius(const phone::View& v);
    static void setBorderWidth(phone::View& v, double width);
    static void setBorderColor(phone::View& v, const phone::Color& color);
    // Masks the view with the rounded rect of its current bounds, only `corners` rounded; the
    // mask does not follow later size changes.
    static void roundingCorners(phone::View& v, unsigned corners, double radius);

    // The whole view, or the part inside the rect, as a non-opaque image at the main screen's
    // scale; nullptr when no context can be made (an empty rect).
    static phone::ImagePtr screenshot(phone::View& v);
    static phone::ImagePtr screenshotForCroppingRect(phone::View& v, const phone::Rect& rect);
};
