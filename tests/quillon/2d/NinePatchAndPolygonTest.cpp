#include <gtest/gtest.h>

#include <vector>

#include "SceneFixture.h"
#include "quillon/2d/QLPolygonInfo.h"
#include "quillon/base/QLNinePatchImageParser.h"
#include "quillon/platform/QLImage.h"

using namespace quillon;
using quillon::testing::AssertionRaised;
using quillon::testing::SceneTest;

namespace {
// A transparent RGBA image with opaque markers on the top row and the left column.
Image* markedImage(int w, int h, int x0, int x1, int y0, int y1) {
    std::vector<unsigned char> px(static_cast<size_t>(w * h * 4), 0);
    for (int x = x0; x <= x1; ++x) px[static_cast<size_t>(x * 4 + 3)] = 255;
    for (int y = y0; y <= y1; ++y) px[static_cast<size_t>(y * w * 4 + 3)] = 255;
    auto* image = new Image();
    image->initWithRawData(px.data(), static_cast<ssize_t>(px.size()), w, h, 8);
    return image;
}
}  // namespace

TEST_F(SceneTest, NinePatchMarkersGiveTheStretchableMiddle) {
    Image* image = markedImage(10, 10, 3, 6, 2, 7);
    NinePatchImageParser parser(image, Rect(0, 0, 10, 10), false);
    const Rect inset = parser.parseCapInset();
    EXPECT_TRUE(inset.equals(Rect(3, 2, 4, 6))) << inset.origin.x << "," << inset.origin.y << " " << inset.size.width
                                                << "x" << inset.size.height;
    // Markers that run to the last pixel of their line stretch to the frame's edge, turned or not.
    Image* open = markedImage(10, 10, 5, 9, 1, 9);
    const Rect openInset = NinePatchImageParser(open, Rect(0, 0, 10, 10), false).parseCapInset();
    EXPECT_TRUE(openInset.equals(Rect(5, 1, 5, 9))) << openInset.origin.x << "," << openInset.origin.y << " "
                                                    << openInset.size.width << "x" << openInset.size.height;
    const Rect turned = NinePatchImageParser(open, Rect(0, 0, 10, 10), true).parseCapInset();
    EXPECT_GE(turned.size.width, 0);
    EXPECT_GE(turned.size.height, 0);
    EXPECT_GE(turned.origin.y, 0);
    // A frame reaching outside the image reads nothing.
    EXPECT_TRUE(NinePatchImageParser(image, Rect(5, 5, 10, 10), false).parseCapInset().equals(Rect::ZERO));

    struct Case {
        const char* path;
        bool nine;
    };
    for (const Case& c : {Case{"button.9.png", true}, Case{"a.9.PNG", false}, Case{".9.png", false},
                          Case{"button.png", false}}) {
        EXPECT_EQ(NinePatchImageParser::isNinePatchImage(c.path), c.nine) << c.path;
    }
    image->release();
    open->release();
}

TEST_F(SceneTest, NinePatchFramesAreGuardedByTheAreaTheyScan) {
    // A sheet 4 wide and 10 high holding one frame turned by 90 degrees: its stored size is the
    // picture's, 10 x 4, so its scans walk 4 columns of the top row and 10 rows of the right one.
    std::vector<unsigned char> px(4 * 10 * 4, 0);
    for (int x = 1; x <= 2; ++x) px[static_cast<size_t>(x * 4 + 3)] = 255;
    for (int y = 2; y <= 5; ++y) px[static_cast<size_t>((y * 4 + 3) * 4 + 3)] = 255;
    auto* sheet = new Image();
    sheet->initWithRawData(px.data(), static_cast<ssize_t>(px.size()), 4, 10, 8);
    const Rect turned = NinePatchImageParser(sheet, Rect(0, 0, 10, 4), true).parseCapInset();
    EXPECT_TRUE(turned.equals(Rect(6, 1, 4, 2))) << turned.origin.x << "," << turned.origin.y << " "
                                                 << turned.size.width << "x" << turned.size.height;

    // Frames whose scanned area leaves the image read nothing: on a sheet 10 wide and 4 high the
    // same turned frame (its column would run 6 rows below the last) and one whose top row would
    // run past the right edge; empty frames at the far edge, whose one scan would start past the
    // pixels; a size no int holds.
    Image* wide = markedImage(10, 4, 3, 6, 1, 2);
    struct Case {
        Rect frame;
        bool rotated;
    };
    for (const Case& c : {Case{Rect(0, 0, 10, 4), true}, Case{Rect(7, 0, 3, 4), true}, Case{Rect(10, 3, 0, 1), false},
                          Case{Rect(3, 4, 1, 0), true}, Case{Rect(0, 0, 1e10f, 4), false},
                          Case{Rect(-1, 0, 4, 4), true}}) {
        EXPECT_TRUE(NinePatchImageParser(wide, c.frame, c.rotated).parseCapInset().equals(Rect::ZERO))
            << c.frame.origin.x << "," << c.frame.origin.y << " " << c.frame.size.width << "x" << c.frame.size.height
            << (c.rotated ? " turned" : "");
    }
    sheet->release();
    wide->release();
}

TEST_F(SceneTest, PolygonInfoBorrowsQuadsAndCopiesOnAssignment) {
    ColoredTexturedQuad quad{};
    quad.topLeft.position = Vec3(1, 2, 0);
    PolygonInfo borrowed;
    borrowed.setQuad(&quad);
    EXPECT_FALSE(borrowed.ownsArrays);
    EXPECT_EQ(borrowed.triangles.vertexCount, 4);
    EXPECT_EQ(std::vector<unsigned short>(borrowed.triangles.indices, borrowed.triangles.indices + 6),
              (std::vector<unsigned short>{0, 1, 2, 3, 2, 1}));
    borrowed.setQuad(&quad);  // owns nothing: frees nothing

    PolygonInfo copy;
    copy = borrowed;
    EXPECT_TRUE(copy.ownsArrays);
    EXPECT_NE(copy.triangles.vertices, borrowed.triangles.vertices);
    quad.topLeft.position = Vec3(9, 9, 0);
    EXPECT_EQ(copy.triangles.vertices[0].position, Vec3(1, 2, 0));
    EXPECT_EQ(borrowed.triangles.vertices[0].position, Vec3(9, 9, 0));
    copy = copy;
    EXPECT_EQ(copy.triangles.indexCount, 6);

    PolygonInfo empty, target;
    target = empty;
    EXPECT_EQ(target.triangles.vertexCount, 0);
    EXPECT_NE(target.triangles.vertices, nullptr);
    target.setQuad(&quad);  // frees its own arrays first
    EXPECT_FALSE(target.ownsArrays);
}
