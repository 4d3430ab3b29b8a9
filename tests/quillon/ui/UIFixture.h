#pragma once
// Shared set-up of the widget tests: a real GL frame installed as the Director's view, a running
// scene on a fixed frame step, touches dispatched through the event dispatcher as the platform
// view delivers them (points given in GL coordinates, origin bottom left), and pixel reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "quillon/2d/QLScene.h"
#include "quillon/base/QLEventDispatcher.h"
#include "quillon/base/QLEventTouch.h"
#include "quillon/base/QLTouch.h"
#include "phone/foundation/AppFolders.h"
#include "phone/graphics/Image.h"
#include "tests/phone/ui/Look.h"
#include "quillon/platform/QLGLView.h"
#include "tests/quillon/2d/FrameSceneFixture.h"

namespace quillon::testing {

// The platform view the widgets ask for scales and the scissor box; the Director's purge ends it.
class UITestGLView : public GLView {
public:
    void end() override { release(); }
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override {}
    void setIMEKeyboardState(bool) override {}
};

// Sizes compared exactly, printed when they differ.
inline ::testing::AssertionResult sizeIs(const Size& actual, float width, float height) {
    if (actual.width == width && actual.height == height) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "size is " << actual.width << " x " << actual.height << ", expected "
                                         << width << " x " << height;
}

class UITest : public FrameSceneTest {
protected:
    static constexpr int kWidth = 120;
    static constexpr int kHeight = 120;

    UITest() : FrameSceneTest(kWidth, kHeight, 30.0) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FrameSceneTest::SetUp());
        auto* view = new UITestGLView();
        view->setFrameSize(kWidth, kHeight);
        view->setDesignResolutionSize(kWidth, kHeight, ResolutionPolicy::EXACT_FIT);
        director->setOpenGLView(view);
        view->release();  // the Director holds it until its purge ends it
        director->setProjection(Director::Projection::_2D);
        director->setClearColor(Color4F(0, 0, 0, 1));
        director->getEventDispatcher()->setEnabled(true);
        scene = Scene::create();
        director->runWithScene(scene);
        step();
        char tmpl[] = "/tmp/ql-ui-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        for (Touch* t : touches) t->release();
        touches.clear();
        FrameSceneTest::TearDown();
        if (!dir.empty()) phone::AppFolders::removeItem(dir);
    }
    // Frames (update, visit, draw) of 1/60 s (in place of the base's step by time).
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) FrameSceneTest::step();
    }

    // Touch phases of finger 0 at a point in GL coordinates.
    void press(float x, float y) { send(EventTouch::EventCode::BEGAN, x, y); }
    void move(float x, float y) { send(EventTouch::EventCode::MOVED, x, y); }
    void release(float x, float y) { send(EventTouch::EventCode::ENDED, x, y); }
    void cancel(float x, float y) { send(EventTouch::EventCode::CANCELLED, x, y); }
    void tap(float x, float y) {
        press(x, y);
        release(x, y);
    }
    void send(EventTouch::EventCode code, float x, float y) {
        if (touches.empty()) touches.push_back(new Touch());
        // The view's points have their origin top left.
        touches[0]->setTouchInfo(0, x, static_cast<float>(kHeight) - y);
        EventTouch event;
        event.setEventCode(code);
        event.setTouches({touches[0]});
        director->getEventDispatcher()->dispatchEvent(&event);
    }

    std::string path(const std::string& name) const { return dir + "/" + name; }
    // An RGBA PNG of w x h pixels in the test's folder (drawPng).
    void image(const std::string& name, int w, int h, const std::string& draw) const {
        drawPng(path(name), w, h, draw);
    }

    uint32_t pixel(int x, int y) const { return frame->pixel(x, y); }
    // The frame as a picture for ZESTREL_LOOK_DIR (tests/phone/ui/Look.h).
    void look(const std::string& name) const {
        const std::vector<uint8_t> bottomUp = frame->pixels();
        std::vector<uint8_t> topDown(bottomUp.size());
        const size_t row = static_cast<size_t>(kWidth) * 4;
        for (size_t y = 0; y < static_cast<size_t>(kHeight); ++y) {
            std::copy_n(&bottomUp[(static_cast<size_t>(kHeight) - 1 - y) * row], row, &topDown[y * row]);
        }
        phone::testing::keepLook(phone::Image::fromRGBA(kWidth, kHeight, topDown.data()), name);
    }

    Scene* scene = nullptr;
    std::vector<Touch*> touches;
    std::string dir;
};

}  // namespace quillon::testing
