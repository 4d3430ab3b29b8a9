#pragma once
// quillwork::timeline::BlendFuncFrame: sets the blending of its node when the node blends.
#include "quillon/editor-support/quillwork/ActionTimeline/QLFrame.h"
#include "quillon/math/QLTypes.h"

namespace quillwork::timeline {

class BlendFuncFrame : public Frame {
public:
    static BlendFuncFrame* create();

    void onEnter(Frame* nextFrame, int currentFrameIndex) override;
    Frame* clone() override;

    void setBlendFunc(quillon::BlendFunc blendFunc) { _blendFunc = blendFunc; }
    quillon::BlendFunc getBlendFunc() const { return _blendFunc; }

protected:
    friend struct quillon::CreateAccess;
    BlendFuncFrame() = default;
    bool init() { return true; }

    quillon::BlendFunc _blendFunc{1, 771};  // GL_ONE, GL_ONE_MINUS_SRC_ALPHA
};

}  // namespace quillwork::timeline
