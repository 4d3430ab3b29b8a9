#pragma once
// The transform and colour of a bone or key frame. Angles are radians, positions points;
// colour channels are ints so that a difference of two colours can be negative.
#include "quillon/base/QLRef.h"
#include "quillon/math/QLTypes.h"

namespace quillwork {

class BaseData : public quillon::Ref {
public:
    static BaseData* create();
    BaseData() = default;
    ~BaseData() override = default;

    virtual void copy(const BaseData* other);
    // This record becomes the step from `from` to `to`; `limit` brings the skew steps
    // towards -pi..pi.
    virtual void subtract(BaseData* from, BaseData* to, bool limit);
    virtual void setColor(const quillon::Color4B& color);
    virtual quillon::Color4B getColor();

    float x = 0.0f;
    float y = 0.0f;
    int zOrder = 0;
    float skewX = 0.0f;
    float skewY = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float tweenRotate = 0.0f;
    bool useColorInfo = false;
    int a = 255;
    int r = 255;
    int g = 255;
    int b = 255;
};

}  // namespace quillwork
