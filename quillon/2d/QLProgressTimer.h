#pragma once
// quillon::ProgressTimer: a node that shows part of an image by a percentage. Only the
// percentage (what progress actions drive) exists so far; its drawing comes with the sprites.
#include "quillon/2d/QLNode.h"

NS_QL_BEGIN

class ProgressTimer : public Node {
public:
    static ProgressTimer* create();
    ProgressTimer() = default;

    float getPercentage() const { return _percentage; }
    // Ignores a value equal to the current one; otherwise clamps it to 0..100 and stores it.
    void setPercentage(float percentage);

protected:
    virtual void updateProgress() {}
    float _percentage = 0.0f;
};

NS_QL_END
