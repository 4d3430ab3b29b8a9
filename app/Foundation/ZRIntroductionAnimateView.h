#pragma once
// The base of the introduction pages: a clipped page with a title and a description line, and
// the two steps each page overrides: reset (pictures outside or transparent) and startAnimate
// (animate them in). Lengths use f = adaptScale; a 320 x 480 screen moves things by fixed
// offsets.
#include <functional>
#include <memory>
#include <string>

#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"
#include "phone/ui/View.h"

class ZRIntroductionAnimateView;

class ZRIntroductionAnimateDelegate {
public:
    virtual ~ZRIntroductionAnimateDelegate() = default;
    virtual void animateDidFinish(ZRIntroductionAnimateView& page) = 0;
};

class ZRIntroductionAnimateView : public phone::View {
public:
    explicit ZRIntroductionAnimateView(const phone::Rect& frame);

    virtual void startAnimate() {}
    virtual void reset() {}

    // Not owned.
    ZRIntroductionAnimateDelegate* delegate = nullptr;

    phone::Label* titleLabel() const { return titleLabel_.get(); }
    phone::Label* desLabel() const { return desLabel_.get(); }

protected:
    // The layout factor and whether this is the small 320 x 480 screen.
    double f() const { return f_; }
    bool small() const { return small_; }
    // An image view of the named picture at the frame, added to the page.
    std::shared_ptr<phone::ImageView> picture(const std::string& name, const phone::Rect& frame);
    // Moves the view's left edge, keeping its size and top.
    static void setLeft(phone::View& v, double x);
    // An animation completion that runs `fn` only while the page still exists (completions
    // arrive later, on the run loop).
    std::function<void(bool)> whileAlive(std::function<void()> fn);

    std::shared_ptr<phone::Label> titleLabel_;
    std::shared_ptr<phone::Label> desLabel_;

private:
    double f_;
    bool small_;
};
