#pragma once
// quillchime::QCAudioTransportProtocol: driving one sound's transport; each operation answers
// whether it succeeded.
namespace quillchime {

class QCAudioTransportProtocol {
public:
    virtual ~QCAudioTransportProtocol() = default;
    virtual bool play() = 0;
    virtual bool pause() = 0;
    virtual bool stop() = 0;
    virtual bool rewind() = 0;
};

}  // namespace quillchime
