/*
 * Shows, replaces and fades out a single panel over a window, with all state in one Hud object
 * behind the static functions. The show functions go through Hud::present, which builds the views
 * on first use, puts the overlay on the host window, lays it out and fades it in. The dismiss
 * functions clear the visible flag first and remove the overlay when the fade ends. A generation
 * number, raised by each show, dismiss and reset, lets a late timer or fade callback see that it
 * is out of date.
 */
#include "phone/ui/ProgressHUD.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "phone/foundation/RunLoop.h"
#include "phone/graphics/AttributedString.h"
#include "phone/graphics/GraphicsContext.h"
#include "phone/ui/Animation.h"
#include "phone/ui/Application.h"
#include "phone/ui/Label.h"
#include "phone/ui/ShapeLayer.h"
#include "phone/ui/SpinnerView.h"
#include "phone/ui/Window.h"

namespace phone {

namespace {

constexpr double kGlyphSize = 28;
const Color kPanelColor = Color::white(1, 0.96);
const Color kHudInk = Color::black();

// The full-screen view under the panel: clear, darkened, or darkened towards the edges.
class MaskView : public View {
public:
    using View::View;
    ProgressHUDMaskType type = ProgressHUDMaskType::None;
    // Leaves interaction off for None, so touches fall through to the views below; the other types
    // hold them.
    void apply(ProgressHUDMaskType t) {
        type = t;
        setUserInteractionEnabled(t != ProgressHUDMaskType::None);
        setBackgroundColor(t == ProgressHUDMaskType::Black ? Color(0, 0, 0, 0.5) : Color::clear());
        setNeedsDisplay();
    }
    void draw(GraphicsContext& ctx, const Rect& rect) override {
        if (type != ProgressHUDMaskType::Gradient) return;
        Point c(rect.midX(), rect.midY());
        // Half the diagonal, so the gradient reaches its darkest, 0.75, at the corners: about 288
        // points for 320 x 480.
        double r = std::hypot(rect.width(), rect.height()) / 2;
        ctx.drawRadialGradient(Gradient({Color(0, 0, 0, 0), Color(0, 0, 0, 0.75)}), c, 0, c, r,
                               GradientDrawsAfterEnd);
    }
};

// The look fields are read by the next present, so changing one does not alter a panel that is
// already up. The view pointers stay null until build and are then kept from one showing to the
// next.
struct Hud {
    // The look.
    Font font = Font::systemFont(15);
    ProgressHUDMaskType maskType = ProgressHUDMaskType::None;
    double ringThickness = 2;
    double minimumDismiss = 1;

    // What is up.
    bool visible = false;
    ProgressHUD::Kind kind = ProgressHUD::Kind::Spinner;
    std::string status;
    // Callbacks keep the value they started with and compare it when they run; a difference means
    // that a show, dismiss or reset came in between.
    std::uint64_t generation = 0;
    RunLoop::TimerId dismissTimer = 0;

    std::shared_ptr<MaskView> overlay;
    std::shared_ptr<View> panel;
    std::shared_ptr<SpinnerView> spinner;
    std::shared_ptr<View> glyph;
    std::shared_ptr<ShapeLayer> glyphShape;
    std::shared_ptr<Label> label;

    void build();
    void layout();
    void present(ProgressHUD::Kind k, const std::string& text);
    void cancelTimer();
    void takeDown();
};

// Lives for the whole process: its layers must never outlive the animation clock's statics.
Hud& hud() {
    static Hud* h = new Hud;
    return *h;
}

// Side of the square that holds the ring or glyph. The stroke adds half its thickness on each
// side: 2 * 18 + 2 = 38 by default.
double glyphBox() { return 2 * ProgressHUD::kRingRadius + hud().ringThickness; }

// Coordinates are fractions of the glyph's square with y growing downwards, so the tick's lowest
// point is at 0.4 * 28 = 11.2 across and 0.76 * 28 = 21.28 down. Spinner gives an empty path,
// which also clears the last glyph from the shape.
Path glyphPath(ProgressHUD::Kind k) {
    Path p;
    const double s = kGlyphSize;
    switch (k) {
        case ProgressHUD::Kind::Success:
            p.moveTo(Point(0.16 * s, 0.53 * s));
            p.lineTo(Point(0.4 * s, 0.76 * s));
            p.lineTo(Point(0.86 * s, 0.26 * s));
            break;
        case ProgressHUD::Kind::Error:
            p.moveTo(Point(0.2 * s, 0.2 * s));
            p.lineTo(Point(0.8 * s, 0.8 * s));
            p.moveTo(Point(0.8 * s, 0.2 * s));
            p.lineTo(Point(0.2 * s, 0.8 * s));
            break;
        case ProgressHUD::Kind::Info:
            p = Path::ellipse(Rect(1, 1, s - 2, s - 2));
            p.moveTo(Point(s / 2, 0.3 * s));
            // The dot of the "i": a segment 0.01 long, which the round line cap set in build turns
            // into a dot as wide as the line.
            p.lineTo(Point(s / 2, 0.3 * s + 0.01));
            p.moveTo(Point(s / 2, 0.44 * s));
            p.lineTo(Point(s / 2, 0.74 * s));
            break;
        case ProgressHUD::Kind::Spinner:
            break;
    }
    return p;
}

// Does its work once and returns early afterwards. Sizes here are placeholders: present gives the
// overlay the window's bounds and layout sets the other frames, the font and the ring thickness
// each time.
void Hud::build() {
    if (overlay) return;
    overlay = std::make_shared<MaskView>(Rect(0, 0, 1, 1));
    overlay->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    panel = std::make_shared<View>(Rect(0, 0, ProgressHUD::kMinimumPanelSize, ProgressHUD::kMinimumPanelSize));
    panel->setBackgroundColor(kPanelColor);
    panel->layer()->setCornerRadius(14);
    panel->setClipsToBounds(true);
    // Flexible margins on all four sides keep the panel centred when the overlay follows a change
    // in the window's size.
    panel->setAutoresizingMask(AutoresizingFlexibleLeftMargin | AutoresizingFlexibleRightMargin |
                               AutoresizingFlexibleTopMargin | AutoresizingFlexibleBottomMargin);
    overlay->addSubview(panel);

    spinner = std::make_shared<SpinnerView>(ProgressHUD::kRingRadius, ringThickness);
    spinner->setColor(kHudInk);
    panel->addSubview(spinner);

    glyph = std::make_shared<View>(Rect(0, 0, kGlyphSize, kGlyphSize));
    glyph->setUserInteractionEnabled(false);
    glyphShape = std::make_shared<ShapeLayer>();
    glyphShape->setFillColor(Color::clear());
    glyphShape->setStrokeColor(kHudInk);
    glyphShape->setLineWidth(2);
    glyphShape->setLineCap(LineCap::Round);
    glyphShape->setLineJoin(LineJoin::Round);
    glyph->layer()->addSublayer(glyphShape);
    panel->addSubview(glyph);

    label = std::make_shared<Label>();
    label->setNumberOfLines(0);
    label->setTextAlignment(TextAlignment::Center);
    label->setTextColor(kHudInk);
    panel->addSubview(label);
}

// Sizes the panel around its content, then places the parts. A text of 150 x 20 under a box of 38
// gives a content height of 38 + 8 + 20 = 66; with padding that is 90, raised to the minimum of
// 100, while the width is 150 + 24 = 174. The content then starts at top = 17 and the label at 17
// + 38 + 8 = 63. Needs build to have run.
void Hud::layout() {
    const double box = glyphBox();
    bool hasText = !status.empty();
    label->setFont(font);
    label->setText(status);
    label->setHidden(!hasText);
    // The huge height leaves the number of lines free, so only the width makes the text wrap.
    Size text = hasText ? label->sizeThatFits(Size(ProgressHUD::kMaximumTextWidth, 1e6)) : Size(0, 0);
    text.width = std::min(text.width, ProgressHUD::kMaximumTextWidth);
    double contentW = std::max(box, text.width);
    double contentH = box + (hasText ? ProgressHUD::kSpacing + text.height : 0);
    double w = std::max(ProgressHUD::kMinimumPanelSize, std::ceil(contentW + 2 * ProgressHUD::kPadding));
    double h = std::max(ProgressHUD::kMinimumPanelSize, std::ceil(contentH + 2 * ProgressHUD::kPadding));
    Rect ob = overlay->bounds();
    panel->setFrame(Rect(std::round((ob.width() - w) / 2), std::round((ob.height() - h) / 2), w, h));
    double top = (h - contentH) / 2;
    Rect boxRect((w - box) / 2, top, box, box);

    spinner->setRing(ProgressHUD::kRingRadius, ringThickness);
    spinner->setFrame(boxRect);

    glyph->setHidden(kind == ProgressHUD::Kind::Spinner);
    glyph->setFrame(Rect(boxRect.midX() - kGlyphSize / 2, boxRect.midY() - kGlyphSize / 2, kGlyphSize, kGlyphSize));
    glyphShape->setFrame(Rect(0, 0, kGlyphSize, kGlyphSize));
    glyphShape->setPath(glyphPath(kind));

    label->setFrame(Rect((w - text.width) / 2, top + box + ProgressHUD::kSpacing, text.width, text.height));
}

void Hud::cancelTimer() {
    if (dismissTimer) RunLoop::main().cancel(dismissTimer);
    dismissTimer = 0;
}

// The window the HUD covers: the front-most visible one of the normal level, else the key one.
Window* hostWindow() {
    // The list runs from back to front, so the last match is the front-most window.
    Window* found = nullptr;
    for (Window* w : Application::shared().visibleWindowsBackToFront())
        if (w->windowLevel() == Window::kLevelNormal) found = w;
    return found ? found : Window::keyWindow();
}

void Hud::present(ProgressHUD::Kind k, const std::string& text) {
    build();
    cancelTimer();
    ++generation;  // a fade-out under way no longer takes the HUD down
    kind = k;
    status = text;
    // Must be read before the flag is set below. During a fade-out dismiss has already cleared it,
    // so a show at that moment counts as new and fades in from 0.
    bool wasVisible = visible && overlay->superview();
    visible = true;
    overlay->apply(maskType);
    if (Window* w = hostWindow()) {
        if (overlay->superview() != w) {
            overlay->setFrame(w->bounds());
            w->addSubview(overlay);
        } else {
            w->bringSubviewToFront(overlay.get());
        }
    }
    // Keeps the panel from sliding or resizing when a show is called inside someone else's
    // animation.
    performWithoutAnimation([&] { layout(); });
    if (k == ProgressHUD::Kind::Spinner) spinner->startAnimating();
    else spinner->stopAnimating();
    // Ends a fade that is still running, so that it does not compete with the alpha set next.
    overlay->layer()->removeAnimationForKey("opacity");
    if (wasVisible) {
        performWithoutAnimation([&] { overlay->setAlpha(1); });
        return;
    }
    performWithoutAnimation([&] { overlay->setAlpha(0); });
    animateWithDuration(ProgressHUD::kFadeDuration, 0, AnimationOptionAllowUserInteraction | AnimationOptionCurveEaseOut,
                        [this] { overlay->setAlpha(1); });
}

// Removes the overlay from its window but keeps the views, kind and status; status() still returns
// the last text afterwards.
void Hud::takeDown() {
    cancelTimer();
    if (spinner) spinner->stopAnimating();
    if (overlay) {
        overlay->layer()->removeAllAnimations();
        overlay->removeFromSuperview();
    }
    visible = false;
}

// Hands the completion to the main run loop instead of calling it, so it does not run inside the
// caller's dismiss. An empty function is ignored.
void postCompletion(std::function<void()> completion) {
    if (completion) RunLoop::main().post(std::move(completion));
}

}  // namespace

void ProgressHUD::setFont(const Font& font) { hud().font = font; }
void ProgressHUD::setDefaultMaskType(ProgressHUDMaskType type) { hud().maskType = type; }
void ProgressHUD::setRingThickness(double points) { hud().ringThickness = std::max(0.5, points); }
void ProgressHUD::setMinimumDismissTimeInterval(double seconds) { hud().minimumDismiss = std::max(0.0, seconds); }
const Font& ProgressHUD::font() { return hud().font; }
ProgressHUDMaskType ProgressHUD::defaultMaskType() { return hud().maskType; }
double ProgressHUD::ringThickness() { return hud().ringThickness; }
double ProgressHUD::minimumDismissTimeInterval() { return hud().minimumDismiss; }

void ProgressHUD::show() { hud().present(Kind::Spinner, {}); }
void ProgressHUD::showWithStatus(const std::string& status) { hud().present(Kind::Spinner, status); }

namespace {
void showMessage(ProgressHUD::Kind kind, const std::string& status) {
    // Has to come first: dismissWithDelay does nothing but post its completion while the HUD is
    // down, and it notes the generation that present has just raised.
    hud().present(kind, status);
    ProgressHUD::dismissWithDelay(ProgressHUD::displayDurationForStatus(status));
}
}  // namespace

void ProgressHUD::showSuccessWithStatus(const std::string& status) { showMessage(Kind::Success, status); }
void ProgressHUD::showErrorWithStatus(const std::string& status) { showMessage(Kind::Error, status); }
void ProgressHUD::showInfoWithStatus(const std::string& status) { showMessage(Kind::Info, status); }

// With the default minimum of 1 s, 5 characters give 0.8 and are raised to 1, while 20 characters
// give 1.7.
double ProgressHUD::displayDurationForStatus(const std::string& status) {
    double chars = static_cast<double>(AttributedString(status).length());
    return std::max(0.5 + 0.06 * chars, hud().minimumDismiss);
}

void ProgressHUD::dismissWithDelay(double delay, std::function<void()> completion) {
    Hud& h = hud();
    if (!h.visible) return postCompletion(std::move(completion));
    h.cancelTimer();
    std::uint64_t gen = h.generation;
    h.dismissTimer = RunLoop::main().postAt(RunLoop::main().now() + std::max(0.0, delay),
                                            [gen, completion = std::move(completion)]() mutable {
                                                Hud& hh = hud();
                                                // The timer has fired, so its id is forgotten before
                                                // dismiss calls cancelTimer.
                                                hh.dismissTimer = 0;
                                                // A second guard, since present, dismiss and reset
                                                // cancel the timer besides raising the generation.
                                                if (hh.generation != gen) return postCompletion(std::move(completion));
                                                dismiss(std::move(completion));
                                            });
}

void ProgressHUD::dismiss(std::function<void()> completion) {
    Hud& h = hud();
    h.cancelTimer();
    if (!h.visible) return postCompletion(std::move(completion));
    // Cleared before the fade, so a second dismiss during it starts no new fade and just posts its
    // completion.
    h.visible = false;
    std::uint64_t gen = ++h.generation;
    animateWithDuration(kFadeDuration, 0, AnimationOptionAllowUserInteraction | AnimationOptionCurveEaseIn,
                        [&h] { h.overlay->setAlpha(0); },
                        [gen, completion = std::move(completion)](bool) mutable {
                            Hud& hh = hud();
                            // A show during the fade has raised the generation, and the overlay
                            // then stays up; the completion is called in either case.
                            if (hh.generation == gen) hh.takeDown();
                            if (completion) completion();
                        });
}

bool ProgressHUD::isVisible() { return hud().visible; }
ProgressHUD::Kind ProgressHUD::kind() { return hud().kind; }
std::string ProgressHUD::status() { return hud().status; }

// Tests the superview, not the visible flag, so the overlay is still returned while it fades out.
View* ProgressHUD::overlayView() {
    Hud& h = hud();
    return h.overlay && h.overlay->superview() ? h.overlay.get() : nullptr;
}

View* ProgressHUD::panelView() { return overlayView() ? hud().panel.get() : nullptr; }

void ProgressHUD::reset() {
    Hud& h = hud();
    h.takeDown();
    // Makes the completion of a fade begun before the reset out of date, so it cannot take down a
    // later HUD.
    ++h.generation;
    h.kind = Kind::Spinner;
    h.status.clear();
    // These values repeat the initialisers in Hud; change both together.
    h.font = Font::systemFont(15);
    h.maskType = ProgressHUDMaskType::None;
    h.ringThickness = 2;
    h.minimumDismiss = 1;
}

}  // namespace phone
