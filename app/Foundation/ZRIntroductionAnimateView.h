#pragma once
// The base of the introduction pages: a clipped page with a title and a description line, and
// the two steps each page overrides: reset (pictures outside or transparent) and startAnimate
// (animate them in). Lengths use f = adaptScale; a 320 x 480 screen moves things by fixed
// offsets.
//
// A page holds its pictures only while they can be seen: the four pages' pictures at once were
// 15 MB. Pages that animate take them on startAnimate and let go of them on reset (a reset page
// shows none of them: each is transparent or outside the clipped page); the owner shows and
// drops those of a page that does not animate as it scrolls in and out of view.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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

    // Puts the pictures into their views (once), or takes them out.
    void setPicturesShown(bool shown);
    bool picturesShown() const { return picturesShown_; }

    // Not owned.
    ZRIntroductionAnimateDelegate* delegate = nullptr;

    phone::Label* titleLabel() const { return titleLabel_.get(); }
    phone::Label* desLabel() const { return desLabel_.get(); }

protected:
    // The layout factor and whether this is the small 320 x 480 screen.
    double f() const { return f_; }
    bool small() const { return small_; }
    // An image view for the named picture at the frame, added to the page; empty until the
    // page's pictures are shown.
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
    bool picturesShown_ = false;
    std::vector<std::pair<std::shared_ptr<phone::ImageView>, std::string>> pictures_;
};
