#pragma once
// quillchime::QCFloatInterpolator: maps a time fraction 0..1 onto start..end along a curve.
// Fractions of 1 and above answer `end` exactly; an unknown curve answers 0 below 1.
namespace quillchime {

class QCFloatInterpolator {
public:
    enum InterpolationType { linear = 0, sCurve = 1, exponential = 2 };

    QCFloatInterpolator(int type, float startVal, float endVal) : _start(startVal), _end(endVal), _type(type) {}
    float interpolate(float t) const;

    float start() const { return _start; }
    void setStart(float v) { _start = v; }
    float end() const { return _end; }
    void setEnd(float v) { _end = v; }
    int interpolationType() const { return _type; }
    void setInterpolationType(int type) { _type = type; }

private:
    float _start;
    float _end;
    int _type;
};

}  // namespace quillchime
