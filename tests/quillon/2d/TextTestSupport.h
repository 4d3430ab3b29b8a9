#pragma once
// Shared set-up of the text tests: a larger engine frame and the system's DejaVu and Noto CJK
// fonts.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "BitmapFontTestSupport.h"
#include "SpriteTestSupport.h"

namespace quillon::testing {

inline const std::string kCJKFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

class TextSceneTest : public SpriteSceneTest {
public:
    TextSceneTest() {
        frameWidth = 200;
        frameHeight = 100;
    }

protected:
    // Pixels whose red channel is above `threshold` inside [x0, x1) x [y0, y1) (bottom-left origin).
    int inkIn(int x0, int y0, int x1, int y1, int threshold = 96) const {
        const std::vector<uint8_t> all = frame->pixels();
        int ink = 0;
        for (int y = std::max(0, y0); y < std::min(frame->height(), y1); ++y) {
            for (int x = std::max(0, x0); x < std::min(frame->width(), x1); ++x) {
                if (all[static_cast<size_t>((y * frame->width() + x) * 4)] > threshold) ++ink;
            }
        }
        return ink;
    }
    int ink() const { return inkIn(0, 0, frame->width(), frame->height()); }
};

}  // namespace quillon::testing
