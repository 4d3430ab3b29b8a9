/*
 * Shows the run's map full of its own controls: a GPS badge with a hint for a poor signal, and a
 * round close button. It opens and closes behind a white circle that grows from, and shrinks back
 * to, the window's top left corner. The circle lives in the window, not in the map, while the map
 * sits in a container view that pop and dismiss show, move and remove. Both need that container as
 * superview and do nothing without it. The map is its own delegate and draws the route lines and
 * the position pin itself.
 */
#include "app/Running/ZRRunningAMapView.h"

#include <cmath>

#include "app/Category/ColorHelper.h"
#include "app/Category/FontHelper.h"
#include "app/Category/StringHelper.h"
#include "app/Services/ZRRunConfigService.h"
#include "phone/foundation/Logger.h"
#include "phone/ui/Animation.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Window.h"

ZRRunningAMapView::ZRRunningAMapView(const phone::Rect& frame) : phone::MapView(frame) {
    loadInitConfig();
    initUI();
}

// Ending the guard first keeps animation completions still pending from running on a destroyed
// map. The circle has to be taken out by hand because the window, not this view, holds it as a
// subview.
ZRRunningAMapView::~ZRRunningAMapView() {
    guard_.end();
    setDelegate(nullptr);
    if (maskView_) maskView_->removeFromSuperview();
    phone::Logger::shared().debug("ZRRunningAMapView released");
}

void ZRRunningAMapView::loadInitConfig() {
    setDelegate(this);
    rotateEnabled = false;
    rotateCameraEnabled = false;
    showsCompass = false;
    showsScale = false;
    setZoomLevel(19);
    // Only index 1 gives the satellite map; no choice, or another index, gives the standard one.
    // It is read once, when the map is created.
    const auto index = ZRRunConfigService::sharedService().mapTypeIndex().value_or(0);
    setMapType(index == 1 ? phone::MapType::Satellite : phone::MapType::Standard);
}

void ZRRunningAMapView::initUI() {
    const phone::Rect b = bounds();
    // Centred on the origin with a radius of 100, so in the window it sits on the top left corner
    // with a quarter of it on screen. revealScale relies on that radius. Touches pass through it.
    maskView_ = std::make_shared<phone::View>(phone::Rect{-100, -100, 200, 200});
    maskView_->setBackgroundColor(phone::Color::white());
    maskView_->layer()->setCornerRadius(100);
    maskView_->setClipsToBounds(true);
    maskView_->setUserInteractionEnabled(false);

    gpsView_ = std::make_shared<phone::View>(phone::Rect{(b.width() - 71) / 2, b.y() + 20, 71, 24});
    gpsView_->setBackgroundColor(ColorHelper::rgbColorWithRed(254, 194, 84, 0.8f));
    gpsView_->layer()->setCornerRadius(12);
    gpsView_->setClipsToBounds(true);
    addSubview(gpsView_);
    gpsLabel_ = std::make_shared<phone::Label>();
    gpsLabel_->setText("GPS");
    gpsLabel_->setFont(phone::Font::systemFont(16));
    gpsLabel_->setTextColor(phone::Color::white());
    const phone::Size ls = StringHelper::textSizeWithFont("GPS", gpsLabel_->font());
    gpsLabel_->setFrame({9, (24 - ls.height) / 2, ls.width, ls.height});
    gpsView_->addSubview(gpsLabel_);
    gpsImageView_ = std::make_shared<phone::ImageView>(phone::imageNamed("gps_1"));
    const phone::Size bars = gpsImageView_->bounds().size;
    gpsImageView_->setFrame({71 - 9 - bars.width, (24 - bars.height) / 2, bars.width, bars.height});
    gpsView_->addSubview(gpsImageView_);

    const phone::Rect badge = gpsView_->frame();
    gpsArrowImageView_ = std::make_shared<phone::ImageView>(phone::imageNamed("gps_bg_arrow"));
    const phone::Size arrow = gpsArrowImageView_->bounds().size;
    // The bars' frame is relative to the badge, so the badge's x is added to get a position in the
    // map for the arrow.
    const double barsCentre = badge.x() + gpsImageView_->frame().midX();
    gpsArrowImageView_->setFrame({barsCentre + 18 - arrow.width / 2, badge.maxY() + 7, arrow.width, arrow.height});
    addSubview(gpsArrowImageView_);

    const phone::Font promptFont = FontHelper::customFontOfSize(11);
    // The bubble is the text's width plus 6 points on either side, and is centred in the map.
    const double pw = StringHelper::textSizeWithFont(kPromptText, promptFont).width + 12;
    gpsPromptView_ = std::make_shared<phone::ImageView>(
        phone::Rect{(b.width() - pw) / 2, gpsArrowImageView_->frame().maxY(), pw, 20});
    // The 5-point edges keep their shape while the middle stretches to the width of the text.
    if (auto bubble = phone::imageNamed("gps_prompt")) gpsPromptView_->setImage(bubble->resizable({5, 5, 5, 5}));
    addSubview(gpsPromptView_);
    gpsPromptLabel_ = std::make_shared<phone::Label>(phone::Rect{0, 0, pw, 20});
    gpsPromptLabel_->setText(kPromptText);
    gpsPromptLabel_->setFont(promptFont);
    gpsPromptLabel_->setTextColor(ColorHelper::rgbColorWithRed(255, 162, 0));
    gpsPromptLabel_->setTextAlignment(phone::TextAlignment::Center);
    gpsPromptView_->addSubview(gpsPromptLabel_);

    closeView_ = std::make_shared<phone::View>(phone::Rect{(b.width() - 77) / 2, b.maxY() - 35 - 77, 77, 77});
    closeView_->setBackgroundColor(ColorHelper::rgbColorWithRed(252, 98, 111));
    closeView_->layer()->setCornerRadius(38.5);
    closeView_->setClipsToBounds(true);
    closeView_->setAccessibilityLabel("关闭地图");
    addSubview(closeView_);
    closeImageView_ = std::make_shared<phone::ImageView>(phone::Rect{(77 - 17) / 2.0, (77 - 17) / 2.0, 17, 17});
    closeImageView_->setImage(phone::imageNamed("ic-close"));
    closeView_->addSubview(closeImageView_);
}

// Grade 0 shows gps_3, grade 1 gps_2 and anything else gps_1. The arrow and the hint appear for
// grade 2 alone.
void ZRRunningAMapView::updateGPSSign(int grade) {
    gpsImageView_->setImage(phone::imageNamed(grade == 0 ? "gps_3" : grade == 1 ? "gps_2" : "gps_1"));
    const bool poor = grade == 2;
    gpsArrowImageView_->setHidden(!poor);
    gpsPromptView_->setHidden(!poor);
}

// The scale at which the circle, with its radius of 100 around the top left corner, reaches the
// opposite corner. A window of 300 by 400 has a diagonal of 500, so the scale is 5 and the radius
// becomes 500.
float ZRRunningAMapView::revealScale(const phone::Size& window) {
    return static_cast<float>(std::sqrt(window.height * window.height + window.width * window.width) / 100);
}

// Opens the map in two steps: the white circle grows over the window, then the container moves
// into the window and the map fades in.
void ZRRunningAMapView::pop() {
    phone::Window* window = phone::Window::keyWindow();
    phone::View* container = superview();
    if (!window || !container) return;
    container->setBackgroundColor(phone::Color::white());
    // A previous dismiss leaves the circle at a tenth of its size, so it is reset before growing
    // again.
    maskView_->setTransform(phone::AffineTransform::identity());
    window->addSubview(maskView_);
    maskView_->setHidden(false);
    const float s = revealScale(window->bounds().size);
    phone::animateWithDuration(kRevealSeconds, [this, s] { maskView_->setTransform(phone::AffineTransform::scale(s, s)); },
                               guard_.wrap([this](bool) {
                                   // The window and the container are looked up again, since
                                   // either may have changed while the circle was growing.
                                   phone::Window* w = phone::Window::keyWindow();
                                   phone::View* c = superview();
                                   if (!w || !c) return;
                                   // The map is made transparent before it is unhidden, so it does
                                   // not flash up ahead of the fade. The container is already
                                   // white like the circle, which lets it take the circle's place
                                   // before both colours change.
                                   setAlpha(0);
                                   setHidden(false);
                                   maskView_->setHidden(true);
                                   c->setHidden(false);
                                   // Adding the container to the window takes it out of its former
                                   // parent and puts it on top.
                                   w->addSubview(c->shared_from_this());
                                   phone::animateWithDuration(kFadeSeconds, [this, c] {
                                       c->setBackgroundColor(ColorHelper::rgbColorWithRed(244, 244, 241));
                                       setAlpha(1);
                                   });
                               }));
}

// Closes the map by the reverse route: the container vanishes at once, uncovering the white
// circle, which shrinks into the corner. The container leaves its parent only when that has
// finished.
void ZRRunningAMapView::dismiss() {
    phone::View* container = superview();
    if (!container) return;
    container->setHidden(true);
    maskView_->setHidden(false);
    phone::animateWithDuration(kCloseSeconds, [this] { maskView_->setTransform(phone::AffineTransform::scale(0.1, 0.1)); },
                               guard_.wrap([this](bool) {
                                   maskView_->setHidden(true);
                                   if (phone::View* c = superview()) c->removeFromSuperview();
                               }));
}

void ZRRunningAMapView::touchesBegan(const phone::TouchSet& touches, const phone::Event* event) {
    for (const auto& t : touches) {
        // The close button is a plain view without a tap handler, so its touches are picked out
        // here, in its own coordinates. One touch inside is enough to close; otherwise the map
        // handles them as usual.
        if (closeView_->pointInside(t->locationInView(closeView_.get()), event)) {
            dismiss();
            return;
        }
    }
    phone::MapView::touchesBegan(touches, event);
}

phone::OverlayRendererPtr ZRRunningAMapView::rendererForOverlay(phone::MapView&, const phone::MapOverlayPtr& overlay) {
    // Only the two kinds of route line are drawn; a null overlay or another kind gets no renderer.
    if (!overlay || (overlay->kind() != phone::MapOverlay::Kind::Polyline &&
                     overlay->kind() != phone::MapOverlay::Kind::MultiColorPolyline))
        return nullptr;
    auto r = std::make_shared<phone::OverlayRenderer>();
    r->lineWidth = kLineWidth;
    // A line that polyline_ knows by its hash as a described one is dashed in its own colour; the
    // others are solid orange.
    if (polyline_.lineDescWith(ZRMaMutablePolyline::hashOf(overlay.get()))) {
        r->strokeColor = ColorHelper::lineDescColor();
        r->lineDash = true;
    } else {
        r->strokeColor = ColorHelper::rgbColorWithRed(255, 131, 102);
    }
    return r;
}

phone::AnnotationViewPtr ZRRunningAMapView::viewForAnnotation(phone::MapView&, const phone::PointAnnotationPtr&) {
    auto v = dequeueReusableAnnotationView(kPinReuseIdentifier);
    if (!v) v = std::make_shared<phone::AnnotationView>(kPinReuseIdentifier);
    // Set on reused views as well as new ones, so the pin's picture does not depend on where the
    // view came from.
    v->setAnnotationImage(phone::imageNamed("position"));
    return v;
}
