#pragma once
// quillchime::QCLongAudioSourceFader: volume of a long audio source; completion pauses it.
#include "quillon/platform/ios/audio/QLPropertyModifier.h"

namespace quillchime {

class QCLongAudioSource;

class QCLongAudioSourceFader : public QCTargetModifier<QCLongAudioSource> {
public:
    using QCTargetModifier::QCTargetModifier;

protected:
    void _setTargetProperty(float v) override;
    float _getTargetProperty() override;
    void _stopTarget() override;
};

}  // namespace quillchime
