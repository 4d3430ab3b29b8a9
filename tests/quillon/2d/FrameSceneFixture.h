#pragma once
// Scene tests that draw: a GL frame of the fixture's size installed as the Director's view, the
// Director on the test's clock (`now`, in seconds), and both ended after each test (the end's
// last pass of the main loop purges the Director).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "quillon/2d/QLScene.h"
#include "tests/quillon/2d/GLFrame.h"
#include "tests/quillon/2d/SceneFixture.h"

namespace quillon::testing {

// The frame's pixel (x, y), origin bottom left, within `tolerance` of `expected` per channel.
inline ::testing::AssertionResult framePixelIs(const GLFrame& frame, int x, int y, uint32_t expected,
                                               int tolerance = 2) {
    const uint32_t actual = frame.pixel(x, y);
    if (near(actual, expected, tolerance)) return ::testing::AssertionSuccess();
    char text[96];
    snprintf(text, sizeof text, "pixel (%d, %d) is %08X, expected %08X", x, y, actual, expected);
    return ::testing::AssertionFailure() << text;
}

// Draws an RGBA PNG of w x h pixels at `path` with ImageMagick: `draw` are its drawing arguments
// on a transparent canvas (y down, as ImageMagick counts).
inline void drawPng(const std::string& path, int w, int h, const std::string& draw) {
    const std::string command = "convert -size " + std::to_string(w) + "x" + std::to_string(h) + " xc:none " + draw +
                                " PNG32:'" + path + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

class FrameSceneTest : public SceneTest {
protected:
    FrameSceneTest(int width, int height, double start) : frameWidth(width), frameHeight(height), now(start) {}

    void SetUp() override {
        SceneTest::SetUp();
        frame = std::make_unique<GLFrame>(frameWidth, frameHeight);
        ASSERT_TRUE(frame->complete());
        director = Director::getInstance();
        clockFrom(director, &now);
        frame->install(director);
    }
    void TearDown() override {
        if (director) {
            director->end();
            static_cast<DisplayLinkDirector*>(director)->mainLoop();
        }
        frame.reset();
        SceneTest::TearDown();
    }
    // One pass of the main loop (update, visit, draw), `dt` seconds after the last.
    void step(double dt = 1 / 60.0) {
        now += dt;
        director->mainLoop();
    }
    // Runs the scene for two frames (the first switches to it).
    void show(Scene* scene) {
        if (director->getRunningScene()) {
            director->replaceScene(scene);
        } else {
            director->runWithScene(scene);
        }
        step();
        step();
    }
    ::testing::AssertionResult pixelIs(int x, int y, uint32_t expected, int tolerance = 2) const {
        return framePixelIs(*frame, x, y, expected, tolerance);
    }

    int frameWidth, frameHeight;  // a derived fixture may set others before SetUp
    std::unique_ptr<GLFrame> frame;
    Director* director = nullptr;
    double now;
};

// A frame for flat scenes: the 2D projection, cleared to black.
class FlatFrameTest : public FrameSceneTest {
protected:
    using FrameSceneTest::FrameSceneTest;

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FrameSceneTest::SetUp());
        director->setProjection(Director::Projection::_2D);
        director->setClearColor(Color4F(0, 0, 0, 1));
    }
};

}  // namespace quillon::testing
