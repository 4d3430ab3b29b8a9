#pragma once
// quillchime::QCSoundEngineFader: master gain of the sound engine; completion stops every sound.
#include "quillon/platform/ios/audio/QLPropertyModifier.h"

namespace quillchime {

class QCSoundEngine;

class QCSoundEngineFader : public QCTargetModifier<QCSoundEngine> {
public:
    using QCTargetModifier::QCTargetModifier;

protected:
    void _setTargetProperty(float v) override;
    float _getTargetProperty() override;
    void _stopTarget() override;
};

}  // namespace quillchime
