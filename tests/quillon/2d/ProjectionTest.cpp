/*
 * Checks how screen points, touches and cameras map to GL coordinates under the 2D and the 3D
 * projection. A test first installs a frame of a chosen size into the Director, then sets a
 * projection, and only then converts points, since the results depend on both. The fixture keeps
 * the frame and the Director pointer for the whole test and takes the Director down before the
 * frame.
 */
#include <gtest/gtest.h>

#include "GLFrame.h"
#include "SceneFixture.h"
#include "quillon/2d/QLCamera.h"
#include "quillon/2d/QLScene.h"
#include "quillon/base/QLTouch.h"

using namespace quillon;
using quillon::testing::GLFrame;
using quillon::testing::SceneTest;

namespace {
class ProjectionTest : public SceneTest {
protected:
    void install(int w, int h) {
        frame = std::make_unique<GLFrame>(w, h);
        director = Director::getInstance();
        frame->install(director);
    }
    void TearDown() override {
        // The pointer is null if a test never called install. Otherwise end is followed by one
        // turn of the main loop while the GL frame still exists, and the frame goes afterwards.
        if (director) {
            director->end();
            static_cast<DisplayLinkDirector*>(director)->mainLoop();
        }
        frame.reset();
        SceneTest::TearDown();
    }
    std::unique_ptr<GLFrame> frame;
    Director* director = nullptr;
};

void expectNear(const Vec2& actual, const Vec2& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}
}  // namespace

TEST_F(ProjectionTest, ScreenPointsConvertToGLInBothProjections) {
    install(960, 640);
    director->setProjection(Director::Projection::_2D);
    // Screen y runs down and GL y runs up, so the top left corner lands at y = 640.
    expectNear(director->convertToGL(Vec2(0, 0)), Vec2(0, 640), 1e-3f);
    expectNear(director->convertToGL(Vec2(960, 640)), Vec2(960, 0), 1e-3f);
    expectNear(director->convertToGL(Vec2(480, 320)), Vec2(480, 320), 1e-3f);
    director->setProjection(Director::Projection::_3D);
    expectNear(director->convertToGL(Vec2(480, 320)), Vec2(480, 320), 1e-2f);
    // In the 3D projection the corners land slightly inside the frame, 0.79 in x and 0.53 in y,
    // the same proportion of each half size. The centre is unmoved.
    expectNear(director->convertToGL(Vec2(0, 0)), Vec2(0.79f, 639.47f), 0.02f);
    expectNear(director->convertToGL(Vec2(960, 640)), Vec2(959.21f, 0.53f), 0.02f);
}

TEST_F(ProjectionTest, TouchLocationsReachGameCodeInGLSpace) {
    install(960, 640);
    director->setProjection(Director::Projection::_2D);
    Touch touch;
    touch.setTouchInfo(0, 100, 40);   // began near the top left of the screen
    // The second call for the touch keeps the start and makes the old point the previous one. In
    // GL space y goes from 640 - 40 = 600 to 640 - 100 = 540, hence the delta of -60.
    touch.setTouchInfo(0, 130, 100);  // moved right and down
    expectNear(touch.getStartLocation(), Vec2(100, 600), 1e-3f);
    expectNear(touch.getPreviousLocation(), Vec2(100, 600), 1e-3f);
    expectNear(touch.getLocation(), Vec2(130, 540), 1e-3f);
    expectNear(touch.getDelta(), Vec2(30, -60), 1e-3f);
    director->setProjection(Director::Projection::_3D);
    touch.setTouchInfo(0, 480, 320);
    expectNear(touch.getLocation(), Vec2(480, 320), 1e-2f);
}

TEST_F(ProjectionTest, DefaultCamerasFollowTheProjection) {
    install(750, 1334);
    director->setProjection(Director::Projection::_2D);
    auto* scene = Scene::create();
    Camera* camera = scene->getDefaultCamera();
    expectNear(camera->projectGL(Vec3(100, 200, 0)), Vec2(100, 200), 1e-3f);
    // Depth 0.5 leads back to the z = 0 plane, so this undoes the projection above.
    const Vec3 back = camera->unprojectGL(Vec3(100, 200, 0.5f));
    EXPECT_NEAR(back.x, 100, 1e-3);
    EXPECT_NEAR(back.y, 200, 1e-3);
    EXPECT_NEAR(back.z, 0, 1e-3);
    director->setProjection(Director::Projection::_3D);  // the scene's listener re-initialises it
    EXPECT_EQ(camera->getType(), Camera::Type::PERSPECTIVE);
    expectNear(camera->projectGL(Vec3(375, 667, 0)), Vec2(375, 667), 1e-2f);

    // Cameras render in ascending depth, equal depths in joining order.
    EXPECT_TRUE(scene->getCameras().empty());
    auto* early = Camera::createPerspective(60, 1, 1, 100);
    auto* late = Camera::createPerspective(60, 1, 1, 100);
    // Gives this camera the default camera's depth, so that joining order decides between them.
    // The early camera is added last yet comes first, because its depth is lower.
    late->setDepth(0);
    scene->addChild(late);
    scene->addChild(early);
    // Cameras join the scene's list on entering, which is why it was empty above.
    scene->onEnter();
    const std::vector<Camera*> order = scene->getCameras();
    EXPECT_EQ(order, (std::vector<Camera*>{early, camera, late}));
    EXPECT_EQ(early->getRenderOrder(), 32511);
    scene->removeAllChildren();
    // The default camera survives the removal of all children and is the one left.
    EXPECT_EQ(scene->getChildrenCount(), 1);
    EXPECT_EQ(scene->getCameras(), (std::vector<Camera*>{camera}));
    scene->onExit();
    EXPECT_EQ(scene->getDescription(), "<Scene | tag = -1>");
}
