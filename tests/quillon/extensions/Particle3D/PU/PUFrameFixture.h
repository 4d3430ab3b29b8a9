#pragma once
// Particle tests that need GL: the 3D model frame (a 64 x 64 frame under the Director, a
// perspective camera at (0, 0, 5) looking at the origin) with repeatable random draws.
#include "tests/quillon/3d/ModelFrameFixture.h"
#include "tests/quillon/extensions/Particle3D/PU/PUTestSupport.h"

namespace quillon::testing {

class PUFrameTest : public ModelFrameTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ModelFrameTest::SetUp());
        seedParticleRandom(7);
        PURibbonTrail::sharedChangeTimer() = 0;
    }
    // Writes the frame as a PNG when QLPU_FRAMES names a folder, to look at.
    void keepFrame(const std::string& name) {
        if (const char* dir = getenv("QLPU_FRAMES")) writeFrame(std::string(dir) + "/" + name + ".png");
    }
    // Pixels of the frame that are not the black background.
    int litPixels(int threshold = 40) const {
        int lit = 0;
        for (int y = 0; y < frame->height(); ++y) {
            for (int x = 0; x < frame->width(); ++x) {
                const uint32_t p = frame->pixel(x, y);
                if (channel(p, 24) > threshold || channel(p, 16) > threshold || channel(p, 8) > threshold) ++lit;
            }
        }
        return lit;
    }
};

}  // namespace quillon::testing
