#include "app/photo/ZRCropGestures.h"

#include <cmath>
#include <cstdio>

#include "app/photo/ZRCropSquare.h"
#include "phone/foundation/Logger.h"
#include "phone/ui/Animation.h"

namespace {
void moveBy(phone::View& v, double dx, double dy) {
    const phone::Point c = v.center();
    v.setCenter(phone::Point(c.x + dx, c.y + dy));
}
}  // namespace

void ZRCropGestures::newPhoto(double whScale) {
    whScale_ = whScale;
    revolveCount_ = 0;
    lastPanPoint_ = phone::Point();
}

void ZRCropGestures::pan(phone::GestureRecognizer& g) {
    auto& pan = static_cast<phone::PanGestureRecognizer&>(g);
    phone::View* target = pan.view();
    if (!target) return;
    const phone::Point p = pan.locationInView(target->superview());
    char text[64];
    std::snprintf(text, sizeof text, "%f:%f", p.x, p.y);
    phone::Logger::shared().debug(text);
    // A new drag starts where its finger is: the point the previous one left would make the
    // photo jump by the distance between them.
    if (pan.state() == phone::GestureRecognizerState::Began) lastPanPoint_ = p;
    if (pan.state() == phone::GestureRecognizerState::Changed) moveBy(*target, p.x - lastPanPoint_.x, p.y - lastPanPoint_.y);
    if (pan.state() == phone::GestureRecognizerState::Ended) limitImageViewBorder(*target);
    lastPanPoint_ = p;
    pan.setTranslation(phone::Point(0, 0), target->superview());
}

bool ZRCropGestures::pinch(phone::GestureRecognizer& g) {
    auto& pinch = static_cast<phone::PinchGestureRecognizer&>(g);
    phone::View* target = pinch.view();
    if (!target) return false;
    target->setTransform(target->transform().scaledBy(pinch.scale(), pinch.scale()));
    // A cancelled pinch (the desktop's wheel lifts its fingers so) ends as one that ended.
    const bool ended = pinch.state() == phone::GestureRecognizerState::Ended ||
                       pinch.state() == phone::GestureRecognizerState::Cancelled;
    if (ended) {
        limitMinImageView(*target);
        limitImageViewBorder(*target);
    }
    pinch.setScale(1);
    return ended;
}

void ZRCropGestures::quarterTurn(phone::View& v) {
    const phone::Rect f = v.frame();
    const phone::Point c = v.center();
    v.setTransform(phone::AffineTransform::rotation(double(revolveCount_ % 4 + 1) * M_PI / 2));
    v.setFrame(phone::Rect(f.origin.x, f.origin.y, f.size.height, f.size.width));
    v.setCenter(c);
    limitImageViewBorder(v);
    limitMinImageView(v);
    ++revolveCount_;
    const phone::Rect nf = v.frame();
    if (nf.size.height > 0) whScale_ = nf.size.width / nf.size.height;
}

void ZRCropGestures::limitMinImageView(phone::View& v) {
    const auto size = ZRCropSquare::minimumSize(v.frame(), whScale_, window_().width());
    if (!size) return;
    const phone::Point c = v.center();
    phone::View* view = &v;
    const phone::Size s = *size;
    phone::animateWithDuration(kLimitSeconds, [view, c, s] {
        view->setFrame(phone::Rect(c.x - s.width / 2, c.y - s.height / 2, s.width, s.height));
        view->setCenter(c);
    });
}

void ZRCropGestures::clampToWindow(phone::View& v) {
    const phone::Point d = ZRCropSquare::clampOffset(v.frame(), window_());
    if (d.x != 0 || d.y != 0) moveBy(v, d.x, d.y);
}

void ZRCropGestures::limitImageViewBorder(phone::View& v) {
    const phone::Point d = ZRCropSquare::coverOffset(v.frame(), window_());
    if (d.x == 0 && d.y == 0) return;
    phone::View* view = &v;
    phone::animateWithDuration(kLimitSeconds, [view, d] { moveBy(*view, d.x, d.y); });
}
