/*
 * Fills a record from others, field by field: copy takes over the whole base part, while subtract
 * leaves the step between two records, with its angles optionally wrapped and then given whole
 * turns.
 */
#include "quillon/editor-support/quillwork/QLBaseData.h"

#include "quillon/base/QLCreate.h"

namespace quillwork {

namespace {
constexpr double kBaseDataPi = 3.141592653589793;
constexpr float kBaseDataTwoPiF = 6.2831855f;
}  // namespace

BaseData* BaseData::create() {
    auto* data = new BaseData();
    data->autorelease();
    return data;
}

void BaseData::copy(const BaseData* other) {
    x = other->x;
    y = other->y;
    zOrder = other->zOrder;
    skewX = other->skewX;
    skewY = other->skewY;
    scaleX = other->scaleX;
    scaleY = other->scaleY;
    tweenRotate = other->tweenRotate;
    useColorInfo = other->useColorInfo;
    a = other->a;
    r = other->r;
    g = other->g;
    b = other->b;
}

void BaseData::subtract(BaseData* from, BaseData* to, bool limit) {
    x = to->x - from->x;
    y = to->y - from->y;
    scaleX = to->scaleX - from->scaleX;
    scaleY = to->scaleY - from->scaleY;
    skewX = to->skewX - from->skewX;
    skewY = to->skewY - from->skewY;

    // Across subtract calls the flag sticks: a record that already uses colour gets a colour step
    // even when neither end asks for one.
    if (useColorInfo || from->useColorInfo || to->useColorInfo) {
        a = to->a - from->a;
        r = to->r - from->r;
        g = to->g - from->g;
        b = to->b - from->b;
        useColorInfo = true;
    } else {
        a = r = g = b = 0;
        useColorInfo = false;
    }

    // One turn is enough when both ends lie in -pi..pi: from 3.0 to -3.0 gives -6.0, and adding
    // two pi leaves about 0.28, the short way round.
    if (limit) {
        if (skewX > kBaseDataPi) skewX -= kBaseDataTwoPiF;
        if (skewX < -kBaseDataPi) skewX += kBaseDataTwoPiF;
        if (skewY > kBaseDataPi) skewY -= kBaseDataTwoPiF;
        if (skewY < -kBaseDataPi) skewY += kBaseDataTwoPiF;
    }

    // Whole turns come after the limit, which could otherwise take one off again. A rotation has
    // opposite signs in the two skews, hence plus and minus.
    if (to->tweenRotate != 0.0f) {
        skewX = static_cast<float>(skewX + to->tweenRotate * 2.0 * kBaseDataPi);
        skewY = static_cast<float>(skewY - to->tweenRotate * 2.0 * kBaseDataPi);
    }
}

void BaseData::setColor(const quillon::Color4B& color) {
    r = color.r;
    g = color.g;
    b = color.b;
    a = color.a;
}

// Meant for channels in 0..255: the casts keep the low 8 bits, so a step of -10 reads as 246.
quillon::Color4B BaseData::getColor() {
    return quillon::Color4B(static_cast<uint8_t>(r), static_cast<uint8_t>(g),
                            static_cast<uint8_t>(b), static_cast<uint8_t>(a));
}

}  // namespace quillwork
