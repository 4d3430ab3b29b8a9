#pragma once
// What both crop screens do with their photo view: one finger drags it, two scale it, the turn
// button turns it by a quarter, and after each it is grown and moved back (in 0.25 s) to cover
// the square window. One per screen: the last pan point, the turns and the photo's shown
// width / height are that screen's own, so one screen's drag never moves another's photo.
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>

#include "phone/graphics/Geometry.h"
#include "phone/ui/GestureRecognizer.h"
#include "phone/ui/PanGestureRecognizer.h"
#include "phone/ui/PinchGestureRecognizer.h"
#include "phone/ui/View.h"
#include "phone/ui/ViewController.h"

class ZRCropGestures {
public:
    static constexpr double kLimitSeconds = 0.25;

    // `window`: the square window in the photo view's superview (asked each time: it follows
    // the screen's size).
    explicit ZRCropGestures(std::function<phone::Rect()> window) : window_(std::move(window)) {}

    // A new photo shown `whScale` wide per high: no turns, and the drag starts afresh.
    void newPhoto(double whScale);

    // A drag: the view moves by the finger's moves; when it ends, back over the window.
    void pan(phone::GestureRecognizer& pan);
    // A pinch: the view scales with the fingers; when it ends, grown back to cover the window's
    // side and moved over it. Answers whether it ended (the view may need a sharper picture).
    bool pinch(phone::GestureRecognizer& pinch);
    // A quarter turn more (absolute: a pinch's scale goes), on screen at the same size, then
    // moved over the window and grown back.
    void quarterTurn(phone::View& view);
    // The corrections after a gesture.
    void limitMinImageView(phone::View& view);
    void limitImageViewBorder(phone::View& view);
    // At once, before a cut: the view moved to cover the window along each axis it can, so
    // that no uncovered strip reaches the picture while a correction still moves.
    void clampToWindow(phone::View& view);

    phone::Point lastPanPoint() const { return lastPanPoint_; }
    double whScale() const { return whScale_; }
    int64_t revolveCount() const { return revolveCount_; }

    // Puts the pan (one finger) and pinch recognisers on a screen's photo view; they call the
    // screen's panOperating and pinchOperating while it lives.
    template <class Screen>
    static void attach(phone::View& photoView, const std::weak_ptr<phone::ViewController>& screen) {
        auto pinch = std::make_shared<phone::PinchGestureRecognizer>([screen](phone::GestureRecognizer& g) {
            if (auto s = std::static_pointer_cast<Screen>(screen.lock())) s->pinchOperating(g);
        });
        auto pan = std::make_shared<phone::PanGestureRecognizer>([screen](phone::GestureRecognizer& g) {
            if (auto s = std::static_pointer_cast<Screen>(screen.lock())) s->panOperating(g);
        });
        pan->setMaximumNumberOfTouches(1);
        phone::addGestureRecognizer(photoView, pinch);
        phone::addGestureRecognizer(photoView, pan);
    }

private:
    std::function<phone::Rect()> window_;
    phone::Point lastPanPoint_;
    double whScale_ = 1;
    int64_t revolveCount_ = 0;
};
