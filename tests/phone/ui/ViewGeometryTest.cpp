// Frames, bounds and centres under transforms, conversion between views, hit testing.
#include <gtest/gtest.h>

#include <cmath>

#include "phone/ui/View.h"

using namespace phone;

namespace {


void expectNear(Rect got, Rect want, const char* what) {
    EXPECT_NEAR(got.x(), want.x(), 1e-9) << what;
    EXPECT_NEAR(got.y(), want.y(), 1e-9) << what;
    EXPECT_NEAR(got.width(), want.width(), 1e-9) << what;
    EXPECT_NEAR(got.height(), want.height(), 1e-9) << what;
}

void expectNear(Point got, Point want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-9) << what;
    EXPECT_NEAR(got.y, want.y, 1e-9) << what;
}

}  // namespace

TEST(ViewGeometry, FrameBoundsAndCentreAgreeWithoutTransform) {
    View v(Rect(10, 20, 100, 50));
    EXPECT_EQ(v.bounds(), Rect(0, 0, 100, 50));
    EXPECT_EQ(v.center(), Point(60, 45));
    v.setCenter(Point(0, 0));
    EXPECT_EQ(v.frame(), Rect(-50, -25, 100, 50));
    v.setBounds(Rect(5, 5, 20, 10));  // size changes about the centre, origin scrolls
    EXPECT_EQ(v.frame(), Rect(-10, -5, 20, 10));
}

TEST(ViewGeometry, FrameUnderTransformIsTheBoundingBoxAndSettingItKeepsTheTurn) {
    View v(Rect(0, 0, 100, 50));
    v.setTransform(AffineTransform::rotation(M_PI / 2));
    expectNear(v.frame(), Rect(25, -25, 50, 100), "quarter turn swaps the box");
    EXPECT_EQ(v.bounds().size, Size(100, 50));

    // The picture-rotation step: remembered origin with width and height exchanged, then the
    // remembered centre: the bounds keep their size, only turned.
    Rect box(0, 0, 100, 50);
    Point centre(50, 25);
    v.setFrame(Rect(box.origin, Size(box.height(), box.width())));
    v.setCenter(centre);
    EXPECT_NEAR(v.bounds().width(), 100, 1e-9);
    EXPECT_NEAR(v.bounds().height(), 50, 1e-9);
    expectNear(v.frame(), Rect(25, -25, 50, 100), "turned in place");

    // Scale: the frame shows the scaled size, setting it divides it back out.
    View s(Rect(0, 0, 10, 10));
    s.setTransform(AffineTransform::scale(2, 3));
    expectNear(s.frame(), Rect(-5, -10, 20, 30), "scaled about the centre");
    s.setFrame(Rect(0, 0, 40, 30));
    expectNear(s.bounds(), Rect(0, 0, 20, 10), "bounds from the scaled frame");
    EXPECT_EQ(s.center(), Point(20, 15));

    // A 45° turn has no unique bounds for a frame: only the centre follows.
    View r(Rect(0, 0, 10, 10));
    r.setTransform(AffineTransform::rotation(M_PI / 4));
    r.setFrame(Rect(100, 100, 20, 20));
    EXPECT_EQ(r.bounds().size, Size(10, 10));
    expectNear(r.center(), Point(110, 110), "centre of the given frame");
}

TEST(ViewGeometry, ConversionGoesThroughNestedTransformsBothWays) {
    auto root = std::make_shared<View>(Rect(0, 0, 320, 480));
    auto outer = std::make_shared<View>(Rect(100, 100, 100, 100));
    auto inner = std::make_shared<View>(Rect(10, 10, 20, 20));
    auto other = std::make_shared<View>(Rect(0, 200, 50, 50));
    root->addSubview(outer);
    outer->addSubview(inner);
    root->addSubview(other);
    outer->setTransform(AffineTransform::rotation(M_PI / 2));  // about (150, 150)
    outer->setBounds(Rect(0, 10, 100, 100));                  // scrolled down by 10

    // inner's origin sits at (10, 0) of outer's visible box; turned a quarter about the centre.
    Point p = inner->convertPointToView(Point(0, 0), nullptr);
    expectNear(p, Point(200, 110), "inner origin in the window");
    expectNear(inner->convertPointFromView(p, nullptr), Point(0, 0), "and back");
    expectNear(root->convertPointToView(p, inner.get()), Point(0, 0), "from root to inner");

    Point inOther = inner->convertPointToView(Point(5, 5), other.get());
    expectNear(other->convertPointToView(inOther, inner.get()), Point(5, 5), "round trip via a sibling");
    expectNear(inOther, Point(195 - 0, 115 - 200), "inner (5,5) seen by the sibling");

    Rect r = inner->convertRectToView(Rect(0, 0, 20, 10), root.get());
    expectNear(r, Rect(190, 110, 10, 20), "a rect turns into its bounding box");
    expectNear(root->convertRectFromView(Rect(0, 0, 20, 10), inner.get()), r, "fromView mirrors toView");
}

namespace {

struct Expanded : View {
    double margin = 10;
    using View::View;
    bool pointInside(Point p, const Event*) const override { return bounds().inset(-margin, -margin).contains(p); }
};

}  // namespace

TEST(ViewGeometry, HitTestingFindsTheFrontmostVisibleInteractiveView) {
    auto root = std::make_shared<View>(Rect(0, 0, 200, 200));
    auto back = std::make_shared<View>(Rect(0, 0, 100, 100));
    auto front = std::make_shared<View>(Rect(50, 50, 100, 100));
    auto sticking = std::make_shared<View>(Rect(80, 80, 40, 40));  // half outside `back`
    root->addSubview(back);
    root->addSubview(front);
    back->addSubview(sticking);

    EXPECT_EQ(root->hitTest(Point(10, 10)), back.get());
    EXPECT_EQ(root->hitTest(Point(60, 60)), front.get());
    EXPECT_EQ(root->hitTest(Point(199, 199)), root.get());
    EXPECT_EQ(root->hitTest(Point(250, 10)), nullptr);
    // Out of the parent's bounds the child is not reached, though clipping is off.
    front->setHidden(true);
    EXPECT_EQ(root->hitTest(Point(90, 90)), sticking.get());
    EXPECT_EQ(root->hitTest(Point(110, 110)), root.get());

    struct Toggle {
        const char* what;
        std::function<void(View&)> apply;
    };
    for (const Toggle& t : {Toggle{"hidden", [](View& v) { v.setHidden(true); }},
                            Toggle{"alpha below 0.01", [](View& v) { v.setAlpha(0.005); }},
                            Toggle{"no interaction", [](View& v) { v.setUserInteractionEnabled(false); }}}) {
        auto r = std::make_shared<View>(Rect(0, 0, 100, 100));
        auto child = std::make_shared<View>(Rect(0, 0, 50, 50));
        auto grandchild = std::make_shared<View>(Rect(0, 0, 20, 20));
        r->addSubview(child);
        child->addSubview(grandchild);
        t.apply(*child);
        EXPECT_EQ(r->hitTest(Point(10, 10)), r.get()) << t.what;
    }
    auto faint = std::make_shared<View>(Rect(0, 0, 10, 10));
    faint->setAlpha(0.02);
    EXPECT_EQ(faint->hitTest(Point(5, 5)), faint.get());
}

TEST(ViewGeometry, HitTestingFollowsTransformsAndPointInsideOverrides) {
    auto root = std::make_shared<View>(Rect(0, 0, 300, 300));
    auto bar = std::make_shared<View>(Rect(100, 140, 100, 20));
    bar->setTransform(AffineTransform::rotation(M_PI / 2));  // now upright, 20 wide, 100 tall
    root->addSubview(bar);
    EXPECT_EQ(root->hitTest(Point(150, 105)), bar.get());
    EXPECT_EQ(root->hitTest(Point(105, 150)), root.get());
    Point local = bar->convertPointFromView(Point(150, 105), root.get());
    EXPECT_NEAR(local.x, 5, 1e-9);

    auto button = std::make_shared<Expanded>(Rect(10, 10, 20, 20));
    root->addSubview(button);
    EXPECT_EQ(root->hitTest(Point(5, 5)), button.get());
    EXPECT_EQ(root->hitTest(Point(39, 39)), button.get());
    EXPECT_EQ(root->hitTest(Point(41, 41)), root.get());
}
