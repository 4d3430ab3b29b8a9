#pragma once
// quillchime::QCAudioInterruptTargetGroup: switches many mutable, enable-able players together.
// A new member takes the group's current values; a change reaches every member in order, once.
#include <memory>
#include <vector>

#include "quillon/platform/ios/audio/QLAudioInterruptProtocol.h"

namespace quillchime {

class QCAudioInterruptTargetGroup : public QCAudioInterruptProtocol {
public:
    QCAudioInterruptTargetGroup() { _children.reserve(32); }

    void addAudioInterruptTarget(std::shared_ptr<QCAudioInterruptProtocol> target);
    // Removes every entry that is this very object.
    void removeAudioInterruptTarget(const QCAudioInterruptProtocol* target);
    size_t targetCount() const { return _children.size(); }

    bool mute() const override { return _mute; }
    void setMute(bool mute) override;
    bool enabled() const override { return _enabled; }
    void setEnabled(bool enabled) override;

private:
    bool _mute = false;
    bool _enabled = true;
    std::vector<std::shared_ptr<QCAudioInterruptProtocol>> _children;
};

}  // namespace quillchime
