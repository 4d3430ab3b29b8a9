/*
 * Lays out the two labels shared by the introduction pages and keeps a list of picture views with
 * their names, so that images can be loaded and released while the views keep their frames. It
 * also wraps completions so that they outlive the page harmlessly.
 */
#include "app/Foundation/ZRIntroductionAnimateView.h"

#include "app/Category/DeviceHelper.h"
#include "app/Category/ViewHelper.h"
#include "phone/ui/ImageNamed.h"

ZRIntroductionAnimateView::ZRIntroductionAnimateView(const phone::Rect& frame)
    : phone::View(frame), f_(DeviceHelper::adaptScale()), small_(DeviceHelper::iPhone4()) {
    setClipsToBounds(true);
    setBackgroundColor(phone::Color::clear());
    const double w = frame.width(), h = frame.height();
    const double down = small_ ? 45 : 0;
    // At factor 1 and height 667 the title spans 535 to 567 and the description starts at 574. The
    // labels are not added here: ZRIntroductionAnimateView1 adds them after its pictures, which
    // puts them on top.
    titleLabel_ = std::make_shared<phone::Label>(phone::Rect(0, h - 132 * f_ + down, w, 32 * f_));
    titleLabel_->setFont(phone::Font::boldSystemFont(29 * f_));
    titleLabel_->setTextColor(phone::Color::white());
    titleLabel_->setTextAlignment(phone::TextAlignment::Center);
    desLabel_ = std::make_shared<phone::Label>(phone::Rect(0, h - 93 * f_ + down, w, 18 * f_));
    desLabel_->setFont(phone::Font::systemFont(15 * f_));
    desLabel_->setTextColor(phone::Color::white());
    desLabel_->setTextAlignment(phone::TextAlignment::Center);
}

std::shared_ptr<phone::ImageView> ZRIntroductionAnimateView::picture(const std::string& name, const phone::Rect& frame) {
    auto v = std::make_shared<phone::ImageView>(frame);
    if (picturesShown_) v->setImage(phone::imageNamed(name));
    pictures_.emplace_back(v, name);
    addSubview(v);
    return v;
}

void ZRIntroductionAnimateView::setPicturesShown(bool shown) {
    if (shown == picturesShown_) return;
    picturesShown_ = shown;
    for (auto& [view, name] : pictures_) view->setImage(shown ? phone::imageNamed(name) : nullptr);
}

void ZRIntroductionAnimateView::setLeft(phone::View& v, double x) { ViewHelper::setLeft(v, x); }

std::function<void(bool)> ZRIntroductionAnimateView::whileAlive(std::function<void()> fn) {
    std::weak_ptr<phone::View> weak = shared_from_this();
    return [weak, fn = std::move(fn)](bool) {
        // The locked pointer keeps the page alive until fn returns. Since shared_from_this needs
        // an owner, whileAlive cannot be called from a constructor.
        if (auto self = weak.lock()) fn();
    };
}
