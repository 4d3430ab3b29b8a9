#pragma once
// quillchime::QCPropertyModifier: drives one float property of a target along an interpolated
// curve. It keeps no clock: the caller passes the elapsed fraction to modify(), typically once a
// frame; from 1 on the property is set to the end value (and the target stopped, when asked).
// The subclasses (QCSoundSourceFader, QCSoundSourcePanner, QCSoundSourcePitchBender,
// QCSoundEngineFader, QCLongAudioSourceFader) bind it to a property; each keeps its target alive.
#include <memory>
#include <typeinfo>

#include "quillon/platform/ios/audio/QLFloatInterpolator.h"

namespace quillchime {

class QCPropertyModifier {
public:
    QCPropertyModifier(int interpolationType, float startVal, float endVal);
    virtual ~QCPropertyModifier() = default;

    void modify(float t);
    float startValue() const { return _startValue; }
    void setStartValue(float v);
    float endValue() const { return _endValue; }
    void setEndValue(float v);
    int interpolationType() const { return _interpolator.interpolationType(); }
    void setInterpolationType(int type) { _interpolator.setInterpolationType(type); }
    bool stopTargetWhenComplete() const { return _stopTargetWhenComplete; }
    void setStopTargetWhenComplete(bool v) { _stopTargetWhenComplete = v; }

protected:
    virtual void _setTargetProperty(float) {}
    virtual float _getTargetProperty() { return 0.0f; }
    virtual void _stopTarget() {}
    // The class of target the modifier is meant for (not checked when it is made); any here.
    virtual const std::type_info& _allowableType() const { return typeid(void); }

private:
    QCFloatInterpolator _interpolator;
    float _startValue;
    float _endValue;
    bool _stopTargetWhenComplete = false;
};

// A modifier of one target type; T names the target's class.
template <class T>
class QCTargetModifier : public QCPropertyModifier {
public:
    QCTargetModifier(std::shared_ptr<T> target, int interpolationType, float startVal, float endVal)
        : QCPropertyModifier(interpolationType, startVal, endVal), _target(std::move(target)) {}
    const std::shared_ptr<T>& target() const { return _target; }

protected:
    const std::type_info& _allowableType() const override { return typeid(T); }
    std::shared_ptr<T> _target;
};

}  // namespace quillchime
