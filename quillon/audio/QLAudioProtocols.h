#pragma once
// The two small interfaces the simple audio layer's players share: switching a player's sound
// off (mute) or its playing off (enabled), and driving one sound's transport.
namespace quillchime {

class QCAudioInterruptProtocol {
public:
    virtual ~QCAudioInterruptProtocol() = default;
    virtual bool mute() const = 0;
    virtual void setMute(bool mute) = 0;
    virtual bool enabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;
};

// Each operation answers whether it succeeded.
class QCAudioTransportProtocol {
public:
    virtual ~QCAudioTransportProtocol() = default;
    virtual bool play() = 0;
    virtual bool pause() = 0;
    virtual bool stop() = 0;
    virtual bool rewind() = 0;
};

}  // namespace quillchime
