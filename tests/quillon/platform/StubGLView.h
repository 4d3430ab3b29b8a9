// A platform view for tests that drive the engine on a GL context of their own: ready, with
// nothing to present and no keyboard.
#pragma once

#include "quillon/platform/QLGLView.h"

namespace quillon::testing {

class StubGLView : public GLView {
public:
    void end() override {}
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override {}
    void setIMEKeyboardState(bool) override {}
};

}  // namespace quillon::testing
