#pragma once
// quillchime::QCSoundSourcePitchBender: pitch of a sound source; completion stops the source.
#include "quillon/platform/ios/audio/QLPropertyModifier.h"

namespace quillchime {

class QCSoundSource;

class QCSoundSourcePitchBender : public QCTargetModifier<QCSoundSource> {
public:
    using QCTargetModifier::QCTargetModifier;

protected:
    void _setTargetProperty(float v) override;
    float _getTargetProperty() override;
    void _stopTarget() override;
};

}  // namespace quillchime
