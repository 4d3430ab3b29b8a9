/*
 * Finds the controller that decides on the status bar by walking down from a root, and draws the
 * bar's strip. The two functions share no state: the style is handed to the drawing as a
 * parameter. Drawing uses one ink colour throughout and restores the context's clip and colours at
 * the end.
 */
#include "phone/ui/StatusBar.h"

#include "phone/foundation/DateFormatter.h"
#include "phone/graphics/GraphicsContext.h"
#include "phone/ui/ViewController.h"

namespace phone {

namespace {
TextAttributes attributes(const Font& font, const Color& color) {
    TextAttributes a;
    a.font = font;
    a.color = color;
    return a;
}
}  // namespace

ViewController* statusBarDecidingController(ViewController* root, bool forStyle) {
    ViewController* vc = root;
    // At most 64 steps, so controllers that name each other in a circle cannot hang the loop.
    for (int guard = 0; vc && guard < 64; ++guard) {
        ViewController* presented = vc->presentedViewController();
        // A full-screen presentation wins over a named child; one that is being dismissed no
        // longer counts.
        if (presented && presented->modalPresentationStyle() == ModalPresentationStyle::FullScreen &&
            !presented->isBeingDismissed()) {
            vc = presented;
            continue;
        }
        ViewController* child =
            forStyle ? vc->childViewControllerForStatusBarStyle() : vc->childViewControllerForStatusBarHidden();
        if (!child || child == vc) break;
        vc = child;
    }
    return vc;
}

void drawStatusBar(GraphicsContext& ctx, double width, StatusBarStyle style) {
    const Color ink = style == StatusBarStyle::LightContent ? Color::white() : Color::black();
    const double mid = kStatusBarHeight / 2;
    ctx.save();
    ctx.clipToRect(Rect(0, 0, width, kStatusBarHeight));
    ctx.setFillColor(ink);
    // Signal: five dots.
    for (int i = 0; i < 5; ++i) ctx.fillEllipse(Rect(6 + i * 6.5, mid - 2.75, 5.5, 5.5));
    // The clock, centred.
    AttributedString clock(DateFormatter("HH:mm").stringFromDate(Date::now()), attributes(Font::boldSystemFont(12), ink));
    Size s = clock.size();
    ctx.drawText(clock, Point((width - s.width) / 2, mid - s.height / 2));
    // Battery: an outlined body with its cap, full.
    Rect body(width - 6 - 2 - 24, mid - 5.5, 24, 11);
    ctx.setStrokeColor(ink);
    ctx.setLineWidth(1);
    // The 1 point stroke is centred on its path, so the half-point inset keeps it inside the body;
    // the fill at inset 2 then leaves a gap of 1 point.
    ctx.strokePath(Path::roundedRect(body.inset(0.5, 0.5), 2.5));
    ctx.fillRect(body.inset(2, 2));
    ctx.fillRect(Rect(body.maxX() + 0.5, mid - 2, 1.5, 4));
    AttributedString level("100%", attributes(Font::systemFont(12), ink));
    Size ls = level.size();
    // Ends 3 points left of the body: at width 320 the body starts at 288 and the text ends at
    // 285.
    ctx.drawText(level, Point(body.minX() - 3 - ls.width, mid - ls.height / 2));
    ctx.restore();
}

}  // namespace phone
