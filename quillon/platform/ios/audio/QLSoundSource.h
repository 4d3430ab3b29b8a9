#pragma once
// quillchime::QCSoundSource: one of the engine's sources held for a caller that keeps shaping a
// sound after it starts. While the object lives its source is locked out of the group rotation;
// releasing it hands the source back. Every OpenAL call records its error in lastError().
#include <cstdint>

#include "quillon/platform/ios/audio/QLAudioInterruptProtocol.h"
#include "quillon/platform/ios/audio/QLAudioTransportProtocol.h"

namespace quillchime {

class QCSoundEngine;

class QCSoundSource : public QCAudioTransportProtocol, public QCAudioInterruptProtocol {
public:
    QCSoundSource(uint32_t sourceId, int sourceIndex, QCSoundEngine* engine);
    ~QCSoundSource() override;
    QCSoundSource(const QCSoundSource&) = delete;
    QCSoundSource& operator=(const QCSoundSource&) = delete;

    float pitch();
    void setPitch(float pitch);
    // While muted: the gain that unmuting restores.
    float gain();
    void setGain(float gain);
    // The x of the source's position; setting writes (pan, 0, 0).
    float pan();
    void setPan(float pan);
    bool looping();
    void setLooping(bool looping);
    int soundId() const { return _soundId; }
    // Binds the sound's buffer to this source (stopping it first); false when that fails.
    bool setSoundId(int soundId);
    bool isPlaying();
    float durationInSeconds() const;
    int lastError() const { return _lastError; }
    uint32_t sourceId() const { return _sourceId; }
    int sourceIndex() const { return static_cast<int>(_sourceIndex); }

    // False while disabled; a start that fails with no OpenAL context current posts
    // kQCN_BadAlContext.
    bool play() override;
    bool pause() override;
    bool stop() override;
    bool rewind() override;

    bool mute() const override { return _mute; }
    void setMute(bool mute) override;
    bool enabled() const override { return _enabled; }
    // Disabling stops the source.
    void setEnabled(bool enabled) override;

private:
    friend class QCSoundEngine;
    bool check();

    int _lastError = 0;
    uint32_t _sourceId;
    uint32_t _sourceIndex;
    QCSoundEngine* _engine;  // not owned; null once the engine is gone
    int _soundId = -1;
    float _preMuteGain = 1.0f;
    bool _enabled = true;
    bool _mute = false;
};

}  // namespace quillchime
