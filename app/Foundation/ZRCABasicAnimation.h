#pragma once
// A layer animation with an integer tag (exchangeType) that its owner reads back in the
// completion to tell its animations apart; a copy carries the same tag.
#include <memory>
#include <string>

#include "phone/ui/BasicAnimation.h"

class ZRCABasicAnimation : public phone::BasicAnimation {
public:
    static std::shared_ptr<ZRCABasicAnimation> create(std::string keyPath) {
        return std::make_shared<ZRCABasicAnimation>(std::move(keyPath));
    }
    using phone::BasicAnimation::BasicAnimation;

    int exchangeType = 0;

    // Stays after completion (not removed, filling forwards), eases in and out, no reverse.
    void setDefaultAnimationAttr() {
        removedOnCompletion = false;
        fillMode = phone::FillMode::Forwards;
        timingFunction = phone::TimingFunction::easeInEaseOut();
        autoreverses = false;
    }
    std::shared_ptr<ZRCABasicAnimation> copy() const { return std::make_shared<ZRCABasicAnimation>(*this); }
};
