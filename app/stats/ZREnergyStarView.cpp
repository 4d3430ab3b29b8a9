/*
 * Lays out seven star images at fixed frames and makes them twinkle through chained animations.
 * animateView runs one 0.4 second step, and its completion calls it again until the star's tag,
 * used as the step counter, passes 3. A last animation then returns the star to identity.
 */
#include "app/stats/ZREnergyStarView.h"

#include "phone/ui/Animation.h"
#include "phone/ui/ImageNamed.h"

ZREnergyStarView::ZREnergyStarView(const phone::Rect& frame) : phone::View(frame) {
    const struct {
        const char* image;
        phone::Rect frame;
    } stars[] = {{"star_A", {20, 90, 24, 24}},  {"star_B", {10, 45, 18, 18}}, {"star_C", {43, 18, 29, 29}},
                 {"star_D", {92, 0, 13, 13}},   {"star_E", {145, 30, 18, 18}}, {"star_F", {195, 50, 15, 15}},
                 {"star_G", {185, 88, 26, 26}}};
    for (size_t i = 0; i < 7; ++i) {
        auto star = std::make_shared<ZREnergyStarItemView>(stars[i].frame);
        star->setImage(phone::imageNamed(stars[i].image));
        // Even stars start small and odd ones large, but scaleFactor stays 0, so the first step
        // takes either kind to 1.3.
        double s = i % 2 == 0 ? 0.7 : 1.3;
        star->setTransform(phone::AffineTransform::scale(s, s));
        addSubview(star);
        starViews_.push_back(star);
    }
}

void ZREnergyStarView::startAnimate() {
    for (auto& star : starViews_) animateView(star);
}

void ZREnergyStarView::animateView(const std::shared_ptr<ZREnergyStarItemView>& star) {
    // Weak references keep a running chain from holding the star or this view alive; the chain
    // stops once either is gone.
    std::weak_ptr<ZREnergyStarItemView> weak = star;
    std::weak_ptr<phone::View> self = weak_from_this();
    float scale = star->scaleFactor == 0 ? 1.3f : 0.7f;
    phone::animateWithDuration(0.4, [weak, scale] {
        if (auto s = weak.lock()) {
            s->setTransform(phone::AffineTransform::scale(scale, scale));
            s->scaleFactor = scale;
        }
    }, [weak, self](bool) {
        auto s = weak.lock();
        auto view = self.lock();
        if (!s || !view) return;
        s->setTag(s->tag() + 1);
        if (s->tag() <= 3) {
            static_cast<ZREnergyStarView&>(*view).animateView(s);
        } else {
            phone::animateWithDuration(0.4, [weak] {
                if (auto star = weak.lock()) star->setTransform(phone::AffineTransform::identity());
            });
        }
    });
}
