#pragma once
// The week's progress of a target: a ring filled for done / target (full beyond it) with the
// count "done/target" and "本周目标" inside.
#include <cstdint>
#include <memory>

#include "phone/ui/View.h"

namespace phone {
class Label;
class ShapeLayer;
}

class ZRTargetCardWindowProgressView : public phone::View {
public:
    ZRTargetCardWindowProgressView(const phone::Rect& frame, int64_t finishCount, int64_t targetCount);

    void updateUIWithFinishCount(int64_t finishCount, int64_t targetCount);
    // The share of the circle the progress stroke covers (0..1).
    double progress() const;
    phone::Label* countLabel() const { return countLabel_.get(); }

private:
    int64_t finishCount_ = 0;
    int64_t targetCount_ = 0;
    std::shared_ptr<phone::ShapeLayer> track_;
    std::shared_ptr<phone::ShapeLayer> ring_;
    std::shared_ptr<phone::View> frameView_;
    std::shared_ptr<phone::Label> countLabel_;
    std::shared_ptr<phone::Label> weekLabel_;
};
