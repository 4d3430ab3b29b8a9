#pragma once
// quillchime::QCSoundEngineFader: master gain of the sound engine; completion stops every sound.
#include "quillon/platform/ios/audio/QLPropertyModifier.h"

namespace quillchime {

class QCSoundEngine;

class QCSoundEngineFader : public QCTargetModifier<QCSoundEngine> {
public:
    using QCTargetModifier::QCTargetModifier;

protected:
    void setTargetProperty(float v) override;
    float getTargetProperty() override;
    void stopTarget() override;
};

}  // namespace quillchime
