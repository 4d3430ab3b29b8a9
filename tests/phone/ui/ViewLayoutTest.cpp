// Layout passes, autoresizing and sizing.
#include <gtest/gtest.h>

#include "phone/ui/View.h"

using namespace phone;

namespace {

// Calls the callback after counting the pass, so a test can change other views in the middle of a
// layout. The override does not call the base method.
struct Counting : View {
    int passes = 0;
    std::function<void(Counting&)> onLayout;
    using View::View;
    void layoutSubviews() override {
        ++passes;
        if (onLayout) onLayout(*this);
    }
};

}  // namespace

TEST(ViewLayout, LayoutSubviewsRunsOncePerPassForEachMarkedView) {
    auto root = std::make_shared<Counting>(Rect(0, 0, 100, 100));
    auto child = std::make_shared<Counting>(Rect(0, 0, 10, 10));
    root->addSubview(child);
    root->onLayout = [&](Counting& self) {
        // Runs inside the root's own pass, so the child gets marked while layoutIfNeeded is
        // already under way. The same call must still reach it afterwards, which is why one call
        // gives the child its pass and the width 100 / 2 = 50.
        child->setFrame(Rect(0, 0, self.bounds().width() / 2, 10));  // marks the child
    };
    root->setNeedsLayout();
    // A second mark before the layout adds nothing: the two together lead to one pass.
    root->setNeedsLayout();
    root->layoutIfNeeded();
    EXPECT_EQ(root->passes, 1);
    EXPECT_EQ(child->passes, 1);
    EXPECT_EQ(child->frame().width(), 50);
    root->layoutIfNeeded();
    EXPECT_EQ(root->passes, 1) << "nothing marked, nothing runs";
    EXPECT_EQ(child->passes, 1);

    // Width 200 makes the callback give the child 200 / 2 = 100.
    root->setBounds(Rect(0, 0, 200, 100));  // a size change marks the view
    root->layoutIfNeeded();
    EXPECT_EQ(root->passes, 2);
    EXPECT_EQ(child->frame().width(), 100);
    root->setCenter(Point(5, 5));  // moving does not
    root->layoutIfNeeded();
    EXPECT_EQ(root->passes, 2);
}

TEST(ViewLayout, AutoresizingFollowsTheParentsSizeChange) {
    struct Case {
        const char* what;
        unsigned mask;
        Rect want;
    };
    // Parent 100×100 grows to 200×150; the child starts at (10, 20) 30×40.
    const Case cases[] = {
        {"none", AutoresizingNone, Rect(10, 20, 30, 40)},
        {"flexible width", AutoresizingFlexibleWidth, Rect(10, 20, 130, 40)},
        {"flexible height", AutoresizingFlexibleHeight, Rect(10, 20, 30, 90)},
        {"flexible left margin", AutoresizingFlexibleLeftMargin, Rect(110, 20, 30, 40)},
        {"flexible top and bottom", AutoresizingFlexibleTopMargin | AutoresizingFlexibleBottomMargin,
         Rect(10, 20 + 50 * 20.0 / 60, 30, 40)},
        {"flexible left and right (centred stays centred)",
         AutoresizingFlexibleLeftMargin | AutoresizingFlexibleRightMargin, Rect(10 + 100 * 10.0 / 70, 20, 30, 40)},
        {"all horizontal", AutoresizingFlexibleLeftMargin | AutoresizingFlexibleWidth | AutoresizingFlexibleRightMargin,
         Rect(20, 20, 60, 40)},
    };
    // Each case builds a new pair, since a resize changes the child's frame for good. The flexible
    // parts share the parent's growth in proportion to their old sizes. With everything horizontal
    // flexible, margins and width are 10, 30 and 60, so a growth of 100 adds 10, 30 and 60: x
    // becomes 20 and the width 60. A part that isn't flexible keeps its size.
    for (const Case& c : cases) {
        auto parent = std::make_shared<View>(Rect(0, 0, 100, 100));
        auto child = std::make_shared<View>(Rect(10, 20, 30, 40));
        child->setAutoresizingMask(c.mask);
        parent->addSubview(child);
        // The child has to be added, with its mask set, before this resize, as the resize is what
        // moves it.
        parent->setFrame(Rect(0, 0, 200, 150));
        Rect f = child->frame();
        // Shares such as 50 * 20 / 60 have no exact binary value, hence the tolerance.
        EXPECT_NEAR(f.x(), c.want.x(), 1e-9) << c.what;
        EXPECT_NEAR(f.y(), c.want.y(), 1e-9) << c.what;
        EXPECT_NEAR(f.width(), c.want.width(), 1e-9) << c.what;
        EXPECT_NEAR(f.height(), c.want.height(), 1e-9) << c.what;
    }
}

TEST(ViewLayout, AutoresizingReachesGrandchildrenAndCanBeTurnedOff) {
    auto parent = std::make_shared<View>(Rect(0, 0, 100, 100));
    auto child = std::make_shared<View>(Rect(0, 0, 100, 100));
    auto grandchild = std::make_shared<View>(Rect(0, 0, 100, 10));
    child->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    grandchild->setAutoresizingMask(AutoresizingFlexibleWidth);
    parent->addSubview(child);
    child->addSubview(grandchild);
    // The child loses 50 of width and 20 of height, and its own change of size then resizes the
    // grandchild. That one follows in width alone and stays 10 high.
    parent->setBounds(Rect(0, 0, 50, 80));
    EXPECT_EQ(child->frame(), Rect(0, 0, 50, 80));
    EXPECT_EQ(grandchild->frame(), Rect(0, 0, 50, 10));
    // Shrinking past zero keeps the size at zero.
    parent->setBounds(Rect(0, 0, 0, 0));
    EXPECT_EQ(child->frame().size, Size(0, 0));

    // With the switch off, the parent's growth to 300×300 leaves the child at zero despite its
    // flexible mask.
    parent->setAutoresizesSubviews(false);
    parent->setBounds(Rect(0, 0, 300, 300));
    EXPECT_EQ(child->frame().size, Size(0, 0));
}

TEST(ViewLayout, SizeToFitKeepsTheOrigin) {
    struct Fixed : View {
        using View::View;
        // Ignores the size offered, so the 42×7 below can come from nowhere else.
        Size sizeThatFits(Size) const override { return Size(42, 7); }
    };
    Fixed f(Rect(10, 10, 100, 100));
    f.sizeToFit();
    EXPECT_EQ(f.frame(), Rect(10, 10, 42, 7));
    View plain(Rect(1, 2, 3, 4));
    // A plain view answers its present size, whatever it is offered.
    EXPECT_EQ(plain.sizeThatFits(Size(100, 100)), Size(3, 4));
}
