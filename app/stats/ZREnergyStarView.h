#pragma once
// The seven stars over the energy ring; startAnimate twinkles each one (1.3, 0.7, 0.7, 0.7 and
// back to its own size, about two seconds).
#include <memory>
#include <vector>

#include "app/stats/ZREnergyStarItemView.h"

class ZREnergyStarView : public phone::View {
public:
    explicit ZREnergyStarView(const phone::Rect& frame);
    const std::vector<std::shared_ptr<ZREnergyStarItemView>>& starViews() const { return starViews_; }
    void startAnimate();

private:
    void animateView(const std::shared_ptr<ZREnergyStarItemView>& star);
    std::vector<std::shared_ptr<ZREnergyStarItemView>> starViews_;
};
