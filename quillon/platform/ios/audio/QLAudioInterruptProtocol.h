#pragma once
// quillchime::QCAudioInterruptProtocol: what the simple audio layer's players share for being
// switched as a whole: their sound off (mute) or their playing off (enabled).
namespace quillchime {

class QCAudioInterruptProtocol {
public:
    virtual ~QCAudioInterruptProtocol() = default;
    virtual bool mute() const = 0;
    virtual void setMute(bool mute) = 0;
    virtual bool enabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;
};

}  // namespace quillchime
