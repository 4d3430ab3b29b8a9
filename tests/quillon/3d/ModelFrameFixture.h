#pragma once
// Model frames for the 3D tests: a 64 x 64 GL frame with depth under the Director, a scene with a
// perspective camera at (0, 0, 5) looking at the origin, and model files in a temp folder.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "phone/graphics/Image.h"
#include "quillon/2d/QLCamera.h"
#include "quillon/2d/QLScene.h"
#include "quillon/base/QLDirector.h"
#include "quillon/renderer/QLGLStateCache.h"
#include "tests/quillon/2d/FrameSceneFixture.h"
#include "tests/quillon/3d/ModelFilesTestSupport.h"

namespace quillon::testing {

class ModelFrameTest : public FrameSceneTest {
protected:
    ModelFrameTest() : FrameSceneTest(64, 64, 20.0) {}

    void SetUp() override {
        // A new context: the state cache must not skip the calls this one needs.
        GL::resetStateCache();
        ASSERT_NO_FATAL_FAILURE(FrameSceneTest::SetUp());
        director->setClearColor(Color4F(0, 0, 0, 1));
        scene = Scene::create();
        camera = Camera::createPerspective(40, 1, 0.1f, 100);
        camera->setCameraFlag(CameraFlag::USER1);
        camera->setPosition3D(Vec3(0, 0, 5));
        camera->lookAt(Vec3(0, 0, 0));
        scene->addChild(camera);
        director->runWithScene(scene);
    }
    // Shows the node to the test camera only.
    void show(Node* node) {
        node->setCameraMask(static_cast<unsigned short>(CameraFlag::USER1));
        scene->addChild(node);
    }
    // An 8 x 8 image of one colour (RGBA word).
    std::string writeImage(const std::string& name, uint32_t rgba) {
        std::vector<unsigned char> px(8 * 8 * 4);
        for (size_t p = 0; p < 64; ++p) {
            px[p * 4] = static_cast<unsigned char>(rgba >> 24);
            px[p * 4 + 1] = static_cast<unsigned char>(rgba >> 16);
            px[p * 4 + 2] = static_cast<unsigned char>(rgba >> 8);
            px[p * 4 + 3] = static_cast<unsigned char>(rgba);
        }
        phone::Image::fromRGBA(8, 8, px.data())->writeToFile(folder.file(name));
        return folder.file(name);
    }
    // The frame as a PNG, to look at.
    void writeFrame(const std::string& path) {
        std::vector<uint8_t> rows = frame->pixels();
        std::vector<uint8_t> flipped(rows.size());
        const size_t stride = static_cast<size_t>(frame->width()) * 4;
        for (int y = 0; y < frame->height(); ++y) {
            std::copy(rows.begin() + y * stride, rows.begin() + (y + 1) * stride,
                      flipped.begin() + (frame->height() - 1 - y) * stride);
        }
        phone::Image::fromRGBA(frame->width(), frame->height(), flipped.data())->writeToFile(path);
    }
    static int channel(uint32_t rgba, int shift) { return static_cast<int>((rgba >> shift) & 0xFF); }

    TempFolder folder;
    Scene* scene = nullptr;
    Camera* camera = nullptr;
};

}  // namespace quillon::testing
