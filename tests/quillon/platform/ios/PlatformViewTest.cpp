// The Director on the phone's own GL view and frame driver: the view installed once, frames
// presented into the view's layer at the display link's pace, the Director's animation interval
// reaching the display link, and the view's end on purge.
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "tests/quillon/2d/SceneFixture.h"
#include "phone/foundation/DisplayLink.h"
#include "phone/foundation/RunLoop.h"
#include "phone/foundation/UserDefaults.h"
#include "phone/gl/GLContext.h"
#include "phone/ui/Layer.h"
#include "quillon/2d/QLLayer.h"
#include "quillon/2d/QLScene.h"
#include "quillon/base/QLEventCustom.h"
#include "quillon/base/QLEventDispatcher.h"
#include "quillon/base/QLScheduler.h"
#include "quillon/platform/QLGLView.h"
#include "quillon/platform/ios/QLApplication.h"
#include "quillon/platform/ios/QLEAGLView.h"
#include "quillon/platform/ios/QLGLViewImpl.h"
#include "quillon/renderer/QLGLProgram.h"
#include "quillon/renderer/QLGLProgramCache.h"

using namespace quillon;
using quillon::testing::SceneTest;

namespace {

class GameApp : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

class PlatformViewTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        phone::RunLoop::main().reset();
        phone::RunLoop::main().useVirtualClock(5000);
        dir = std::filesystem::temp_directory_path() / ("ql-view-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        phone::UserDefaults::resetStandard(dir.string());
        app = std::make_unique<GameApp>();
    }
    void TearDown() override {
        if (Director* director = Director::getInstanceIfExists()) {
            director->end();
            director->mainLoop();
        }
        QLDirectorCaller::destroy();
        app.reset();
        eaglView.reset();
        phone::RunLoop::main().reset();
        std::filesystem::remove_all(dir);
        SceneTest::TearDown();
    }
    // The game-map screen's set-up: the view, the engine's view around it, the Director.
    Director* openScreen(bool multiSampling = false, unsigned int samples = 0) {
        eaglView = QLEAGLView::viewWithFrame(phone::Rect(0, 0, 48, 32), phone::GLColorFormat::RGBA8,
                                             GL_DEPTH24_STENCIL8_OES, false, nullptr, multiSampling, samples);
        EXPECT_NE(eaglView, nullptr);
        eaglView->layoutSubviews();
        glView = GLViewImpl::createWithEAGLView(eaglView);
        Director* director = Director::getInstance();
        director->setClock([](struct timeval* tv) {
            const double t = phone::DisplayLink::mediaTime();
            tv->tv_sec = static_cast<time_t>(t);
            tv->tv_usec = static_cast<suseconds_t>((t - static_cast<double>(tv->tv_sec)) * 1e6 + 0.5);
            return true;
        });
        director->setOpenGLView(glView);
        return director;
    }
    std::unique_ptr<GameApp> app;
    std::shared_ptr<QLEAGLView> eaglView;
    GLViewImpl* glView = nullptr;
    std::filesystem::path dir;
};

}  // namespace

TEST_F(PlatformViewTest, TheDirectorDrawsIntoTheViewAtTheDisplayLinksPace) {
    app->run();  // the frame driver starts before the view exists
    Director* director = openScreen();
    EXPECT_EQ(director->getOpenGLView(), glView);
    EXPECT_TRUE(director->getWinSize().equals(Size(48, 32)));
    EXPECT_TRUE(director->getVisibleSize().equals(Size(48, 32)));
    const unsigned int references = glView->getReferenceCount();
    director->setOpenGLView(glView);  // the same view again changes nothing
    EXPECT_EQ(glView->getReferenceCount(), references);

    director->setProjection(Director::Projection::_2D);
    auto* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 24, 32));  // the left half
    director->runWithScene(scene);
    // Starting the animation hands the Director's interval to the display link: every refresh.
    EXPECT_EQ(QLDirectorCaller::sharedDirectorCaller()->interval(), 1);

    phone::RunLoop::main().advance(1.0);
    const unsigned int framesAtSixty = director->getTotalFrames();
    EXPECT_NEAR(static_cast<int>(framesAtSixty), 60, 1);
    // Each frame was presented into the view's layer, which shows what the engine drew.
    const phone::ImagePtr& contents = eaglView->layer()->contents();
    ASSERT_NE(contents, nullptr);
    EXPECT_GT(contents->pixelColor(10, 16).red, 0.95);
    EXPECT_LT(contents->pixelColor(40, 16).red, 0.05);

    // A new interval on the running loop restarts the link at the new pace.
    director->setAnimationInterval(1 / 30.0f);
    EXPECT_EQ(QLDirectorCaller::sharedDirectorCaller()->interval(), 2);
    phone::RunLoop::main().advance(1.0);
    EXPECT_NEAR(static_cast<int>(director->getTotalFrames() - framesAtSixty), 30, 1);
    director->pause();  // four frames a second while paused
    EXPECT_EQ(QLDirectorCaller::sharedDirectorCaller()->interval(), 15);
    director->resume();
    EXPECT_EQ(QLDirectorCaller::sharedDirectorCaller()->interval(), 2);

    // Closing the screen: the next tick purges, the view ends and takes the frame driver along.
    director->end();
    phone::RunLoop::main().advance(0.1);
    EXPECT_EQ(Director::getInstanceIfExists(), nullptr);
    EXPECT_FALSE(QLDirectorCaller::sharedDirectorCaller()->isRunning());
}

TEST_F(PlatformViewTest, WithoutAnApplicationTheIntervalStaysWithTheDirector) {
    app.reset();
    Director* director = openScreen();
    director->runWithScene(Scene::create());
    director->setAnimationInterval(1 / 20.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(director->getAnimationInterval()), 1 / 20.0f);
    director->mainLoop();  // frames are driven by hand
    EXPECT_EQ(director->getTotalFrames(), 1u);
}

TEST_F(PlatformViewTest, EachTickDrawsInTheViewsContextWhateverWasCurrentBefore) {
    app->run();
    Director* director = openScreen();
    director->setProjection(Director::Projection::_2D);
    auto* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(0, 0, 255, 255), 48, 32));
    director->runWithScene(scene);
    phone::RunLoop::main().advance(0.1);
    const uint64_t frames = eaglView->drawable()->presentedFrames();
    ASSERT_GT(frames, 0u);

    // Another context made current between two ticks (another view, a texture upload elsewhere).
    auto other = phone::GLContext::create();
    ASSERT_TRUE(other->isCurrent());
    phone::RunLoop::main().advance(0.1);
    EXPECT_TRUE(eaglView->context()->isCurrent());
    EXPECT_GT(eaglView->drawable()->presentedFrames(), frames);
    const phone::ImagePtr& contents = eaglView->layer()->contents();
    ASSERT_NE(contents, nullptr);
    EXPECT_GT(contents->pixelColor(24, 16).blue, 0.95) << "the frame was drawn into the view's buffers";
}

// The GL view does not keep its platform view: the screen's view tree does. A tree that lets
// go of the view before the Director's next pass (a screen taken off the stack at once) ends the
// engine there and then, inside the view's context, where the engine's GL objects live: not at
// the next pass, in whatever context is current by then.
TEST_F(PlatformViewTest, AViewLetGoWhileTheEngineDrawsEndsTheEngineInItsOwnContext) {
    app->run();
    Director* director = openScreen();
    auto screen = std::make_shared<phone::View>(phone::Rect(0, 0, 48, 32));
    screen->addSubview(eaglView);
    const std::weak_ptr<QLEAGLView> weakView = eaglView;
    eaglView.reset();
    EXPECT_TRUE(glView->isOpenGLReady()) << "the view tree keeps the view";
    auto* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(0, 0, 255, 255), 48, 32));
    director->runWithScene(scene);
    phone::RunLoop::main().advance(0.1);
    const GLuint program = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_COLOR_NO_MVP)->getProgram();
    ASSERT_NE(program, 0u);

    // Another context current when the screen goes, holding a program of the same name.
    auto other = phone::GLContext::create();
    std::vector<GLuint> names;
    while ((names.empty() || names.back() < program) && names.size() < 4096) names.push_back(glCreateProgram());
    ASSERT_EQ(names.back(), program);
    director->end();
    screen.reset();
    EXPECT_TRUE(weakView.expired());
    EXPECT_EQ(Director::getInstanceIfExists(), nullptr) << "the engine ended with its view";
    EXPECT_FALSE(QLDirectorCaller::sharedDirectorCaller()->isRunning());
    phone::RunLoop::main().advance(0.1);
    EXPECT_TRUE(other->isCurrent());
    EXPECT_TRUE(glIsProgram(program)) << "the engine's program was deleted in another context";
    for (GLuint name : names) glDeleteProgram(name);
}

// The same from inside the engine's own frame: a game notice that a scheduled step posts closes
// the screen, whose view tree goes at once. The purge waits for the frame's end (the frame still
// runs in the scheduler, the dispatcher and the scene) and the view's renderer stays until then.
TEST_F(PlatformViewTest, AViewLetGoInsideTheEnginesOwnFrameEndsTheEngineAsTheFrameEnds) {
    app->run();
    Director* director = openScreen();
    auto screen = std::make_shared<phone::View>(phone::Rect(0, 0, 48, 32));
    screen->addSubview(eaglView);
    const std::weak_ptr<QLEAGLView> weakView = eaglView;
    eaglView.reset();
    auto* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(0, 0, 255, 255), 48, 32));
    director->runWithScene(scene);
    phone::RunLoop::main().advance(0.1);
    int afterUpdate = 0, afterDraw = 0;
    director->getEventDispatcher()->addCustomEventListener(Director::EVENT_AFTER_UPDATE, [&](EventCustom*) { ++afterUpdate; });
    director->getEventDispatcher()->addCustomEventListener(Director::EVENT_AFTER_DRAW, [&](EventCustom*) { ++afterDraw; });
    director->getScheduler()->performFunctionInEngineThread([&] {
        screen.reset();
        EXPECT_TRUE(weakView.expired());
        EXPECT_EQ(Director::getInstanceIfExists(), director) << "not under the frame";
    });
    phone::RunLoop::main().advance(0.1);
    EXPECT_EQ(afterUpdate, 1);
    EXPECT_EQ(afterDraw, 1) << "the frame ran to its end";
    EXPECT_EQ(Director::getInstanceIfExists(), nullptr) << "and the engine ended with it";
    EXPECT_FALSE(QLDirectorCaller::sharedDirectorCaller()->isRunning());

    // The next screen's engine starts and draws as the first did.
    app->run();
    director = openScreen();
    director->setProjection(Director::Projection::_2D);
    auto* next = Scene::create();
    next->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 48, 32));
    director->runWithScene(next);
    phone::RunLoop::main().advance(0.1);
    const phone::ImagePtr& contents = eaglView->layer()->contents();
    ASSERT_NE(contents, nullptr);
    EXPECT_GT(contents->pixelColor(24, 16).red, 0.95);
}

namespace {

// Pixels of a presented frame whose red is neither off nor full: an edge blended by coverage.
int partlyCoveredPixels(const phone::ImagePtr& frame) {
    int count = 0;
    for (int y = 0; y < frame->pixelHeight(); ++y) {
        for (int x = 0; x < frame->pixelWidth(); ++x) {
            const double red = frame->pixelColor(x, y).red;
            if (red > 0.1 && red < 0.9) ++count;
        }
    }
    return count;
}

}  // namespace

TEST_F(PlatformViewTest, AMultisampledViewPresentsResolvedEdgesAndThePlainOneHardOnes) {
    for (const bool multiSampling : {false, true}) {
        Director* director = openScreen(multiSampling, 4);
        ASSERT_NE(eaglView, nullptr);
        EXPECT_EQ(eaglView->isMultiSampling(), multiSampling);
        EXPECT_EQ(eaglView->renderer()->msaaFrameBuffer() != 0, multiSampling);
        director->setProjection(Director::Projection::_2D);
        auto* scene = Scene::create();
        auto* square = LayerColor::create(Color4B(255, 0, 0, 255), 16, 16);
        square->ignoreAnchorPointForPosition(false);
        square->setPosition(Vec2(24, 16));
        square->setRotation(30);  // slanted edges
        scene->addChild(square);
        director->runWithScene(scene);
        director->mainLoop();
        director->mainLoop();
        const phone::ImagePtr contents = eaglView->layer()->contents();
        ASSERT_NE(contents, nullptr);
        EXPECT_GT(contents->pixelColor(24, 16).red, 0.95) << multiSampling;
        EXPECT_LT(contents->pixelColor(2, 2).red, 0.05) << multiSampling;
        if (multiSampling) {
            EXPECT_GT(partlyCoveredPixels(contents), 20) << "the resolve averages the samples along the edges";
            EXPECT_EQ(eaglView->renderer()->samplesToUse(), 4u);
        } else {
            EXPECT_EQ(partlyCoveredPixels(contents), 0) << "one sample a pixel: every pixel is in or out";
        }
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        director->end();
        director->mainLoop();
        QLDirectorCaller::destroy();
        drain();
        eaglView.reset();
    }
}
