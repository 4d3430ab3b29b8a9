// Constraints: placing subviews from their superview's and siblings' anchors at layout time.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "phone/ui/LayoutConstraint.h"
#include "phone/ui/ScrollView.h"
#include "phone/ui/View.h"
#include "UIErrorAssertions.h"

using namespace phone;

namespace {

// Records its subviews' frames each time layoutSubviews runs. A recorded frame that already has
// its constrained values shows that constraints are solved before the override is called, and the
// number of records shows how many times it ran.
struct Parent : View {
    using View::View;
    std::vector<Rect> seenInLayout;
    void layoutSubviews() override {
        for (auto& s : subviews()) seenInLayout.push_back(s->frame());
    }
};

// Made with make_shared because adding a constraint to a view that no shared_ptr owns is refused
// with ViewNotShared. Width and height differ, so a value taken from the wrong axis gives a wrong
// frame.
std::shared_ptr<Parent> parent() { return std::make_shared<Parent>(Rect(0, 0, 300, 200)); }

// The default frame is what an unconstrained edge or size falls back to: a case expecting x 5 or
// height 30 says that this part was left alone. The caller shares ownership, so the view outlives
// its removal from the superview.
ViewPtr child(View& super, const Rect& frame = Rect(5, 5, 40, 30)) {
    auto v = std::make_shared<View>(frame);
    super.addSubview(v);
    return v;
}

}  // namespace

// A target is the other anchor times the multiplier plus the constant, the arguments coming in the
// order constant, multiplier. Each case starts from a new 300 by 200 superview and a child at (5,
// 5, 40, 30).
TEST(ViewConstraints, EachAxisIsPlacedFromTheAnchorsItHas) {
    struct Case {
        const char* name;
        std::function<void(View& v, View& super)> constrain;
        Rect want;
    };
    std::vector<Case> cases = {
        {"edges and a height",
         [](View& v, View& s) {
             v.leadingAnchor().equalTo(s.leadingAnchor(), 16);
             // Trailing offsets are negative to go inwards: 300 - 16 = 284, and 284 less the
             // leading 16 gives the width 268.
             v.trailingAnchor().equalTo(s.trailingAnchor(), -16);
             v.topAnchor().equalTo(s.topAnchor(), 20);
             v.heightAnchor().equalToConstant(44);
         },
         Rect(16, 20, 268, 44)},
        {"centred with sizes from the superview",
         [](View& v, View& s) {
             v.centerXAnchor().equalTo(s.centerXAnchor());
             // 300 * 0.5 + 10 = 160, so centring on 150 puts the left edge at 70.
             v.widthAnchor().equalTo(s.widthAnchor(), 10, 0.5);
             // The multiplier scales the centre's position: 100 * 0.5 = 50. The height below is a
             // tenth of the superview's width, 30, so the top is 50 - 15 = 35.
             v.centerYAnchor().equalTo(s.centerYAnchor(), 0, 0.5);
             v.heightAnchor().equalTo(s.widthAnchor(), 0, 0.1);
         },
         Rect(70, 35, 160, 30)},
        {"trailing and bottom keep the size",
         [](View& v, View& s) {
             // With one constraint on each axis the old size stays and the origin moves: 290 - 40
             // = 250 and 192 - 30 = 162.
             v.trailingAnchor().equalTo(s.trailingAnchor(), -10);
             v.bottomAnchor().equalTo(s.bottomAnchor(), -8);
         },
         Rect(250, 162, 40, 30)},
        {"an edge and the centre give the size",
         [](View& v, View& s) {
             v.leadingAnchor().equalTo(s.leadingAnchor(), 100);
             // Half the width is the distance from edge to centre, 150 - 100 = 50, so the width is
             // 100. The vertical axis does the same from its far edge: 200 - 150 = 50.
             v.centerXAnchor().equalTo(s.centerXAnchor());
             v.bottomAnchor().equalTo(s.bottomAnchor());
             v.centerYAnchor().equalTo(s.topAnchor(), 150);
         },
         Rect(100, 100, 100, 100)},
        {"a size alone keeps the leading and top edges", [](View& v, View&) { v.widthAnchor().equalToConstant(7); },
         Rect(5, 5, 7, 30)},
        {"a negative size is none",
         [](View& v, View& s) {
             v.leadingAnchor().equalTo(s.leadingAnchor(), 200);
             // The trailing edge at 100 lies left of the leading edge at 200. The width of -100
             // becomes 0 and the leading edge keeps its place.
             v.trailingAnchor().equalTo(s.leadingAnchor(), 100);
         },
         Rect(200, 5, 0, 30)},
    };
    for (const Case& c : cases) {
        auto super = parent();
        auto v = child(*super);
        c.constrain(*v, *super);
        // Adding a constraint only records it; the frame changes in the layout pass below.
        EXPECT_EQ(v->frame(), Rect(5, 5, 40, 30)) << c.name << ": nothing moves before layout";
        super->layoutIfNeeded();
        EXPECT_EQ(v->frame(), c.want) << c.name;
        // Exactly one record also shows that placing the child does not start a second pass.
        // ASSERT guards the index on the next line.
        ASSERT_EQ(super->seenInLayout.size(), 1u);
        EXPECT_EQ(super->seenInLayout[0], c.want) << c.name << ": layoutSubviews sees the placed frame";
    }
}

// One pair of siblings goes through several layouts, so each step starts from the frames the step
// before left behind.
TEST(ViewConstraints, SiblingsArePlacedFirstAndConstantsChangeTheLayout) {
    auto super = parent();
    auto label = child(*super);  // follows the icon, which comes later in the list
    auto icon = child(*super);
    auto top = icon->topAnchor().equalTo(super->topAnchor(), 20);
    icon->leadingAnchor().equalTo(super->leadingAnchor(), 16);
    icon->widthAnchor().equalToConstant(44);
    icon->heightAnchor().equalTo(icon->superview()->heightAnchor(), 0, 0.25);
    // The icon's right edge is 16 + 44 = 60, so the label starts at 68 and runs to 284, 216 wide.
    // Solved in list order, it would use the icon's old frame.
    label->leadingAnchor().equalTo(icon->trailingAnchor(), 8);
    label->trailingAnchor().equalTo(super->trailingAnchor(), -16);
    // The icon's centre is 20 + 50 / 2 = 45; with a height of 22 the label's top comes to 34.
    label->centerYAnchor().equalTo(icon->centerYAnchor());
    label->heightAnchor().equalTo(icon->widthAnchor(), 0, 0.5);  // across axes
    super->layoutIfNeeded();
    EXPECT_EQ(icon->frame(), Rect(16, 20, 44, 50));
    EXPECT_EQ(label->frame(), Rect(68, 34, 216, 22));

    top->setConstant(64);
    // Changing a constant must mark the superview, or layoutIfNeeded would have nothing to do. The
    // label then follows the icon: 64 + 25 - 11 = 78.
    EXPECT_TRUE(super->needsLayout());
    super->layoutIfNeeded();
    EXPECT_EQ(icon->frame().y(), 64);
    EXPECT_EQ(label->frame().y(), 78);

    super->setFrame(Rect(0, 0, 400, 400));  // a new size solves again
    super->layoutIfNeeded();
    EXPECT_EQ(icon->frame().height(), 100);
    // 400 - 16 - 68 = 316.
    EXPECT_EQ(label->frame().width(), 316);

    // An inactive constraint leaves the view where it is, and can come back.
    top->setActive(false);
    EXPECT_FALSE(top->isActive());
    // constraints() lists the active ones: leading, width and height are left.
    EXPECT_EQ(icon->constraints().size(), 3u);
    // The new constant is kept while the constraint is inactive and takes effect when it is
    // switched on again.
    top->setConstant(0);
    super->layoutIfNeeded();
    EXPECT_EQ(icon->frame().y(), 64);
    top->setActive(true);
    super->layoutIfNeeded();
    EXPECT_EQ(icon->frame().y(), 0);

    // A sibling that leaves no longer places the label.
    icon->removeFromSuperview();
    super->setFrame(Rect(0, 0, 300, 200));
    super->layoutIfNeeded();
    // The constraints that named the icon are gone, leaving the trailing edge at 284. The width
    // stays 316 from the last layout, so x is 284 - 316 = -32; y 39 and height 22 are left over
    // too.
    EXPECT_EQ(label->frame(), Rect(-32, 39, 316, 22)) << "the trailing edge alone places it; y is left alone";
}

TEST(ViewConstraints, ScrolledContentAndTransformsDoNotMoveTheAnchors) {
    auto scroll = std::make_shared<ScrollView>(Rect(0, 0, 100, 100));
    scroll->setContentSize(Size(100, 500));
    auto row = child(*scroll);
    row->topAnchor().equalTo(scroll->topAnchor(), 300);
    row->leadingAnchor().equalTo(scroll->leadingAnchor());
    row->widthAnchor().equalTo(scroll->widthAnchor());
    // Scrolled before the layout on purpose: if the offset leaked into the top anchor, the row
    // would not land at 300.
    scroll->setContentOffset(Point(0, 250));
    scroll->layoutIfNeeded();
    EXPECT_EQ(row->frame(), Rect(0, 300, 100, 30)) << "a scroll view's anchors are its content's";

    auto super = parent();
    auto turned = child(*super);
    // A quarter turn swaps the sides of the visible box, so the checks read centre and bounds,
    // which the transform leaves alone. The anchors place the unturned box: 100 by 30 with its top
    // at 0 has its centre at y 15.
    turned->setTransform(AffineTransform::rotation(M_PI / 2));
    turned->centerXAnchor().equalTo(super->centerXAnchor());
    turned->widthAnchor().equalToConstant(100);
    turned->topAnchor().equalTo(super->topAnchor());
    super->layoutIfNeeded();
    EXPECT_EQ(turned->center(), Point(150, 15));
    EXPECT_EQ(turned->bounds().size, Size(100, 30));
}

TEST(ViewConstraints, MisuseIsRefused) {
    auto super = parent();
    auto a = child(*super), b = child(*super);
    auto elsewhere = std::make_shared<View>(Rect(0, 0, 10, 10));
    View onStack(Rect(0, 0, 10, 10));

    // The other view is neither the superview nor a sibling.
    EXPECT_UI_ERROR(a->leadingAnchor().equalTo(elsewhere->leadingAnchor()), UiError::InvalidConstraint);
    EXPECT_UI_ERROR(a->widthAnchor().equalTo(a->heightAnchor()), UiError::InvalidConstraint);
    EXPECT_UI_ERROR(onStack.widthAnchor().equalToConstant(5), UiError::ViewNotShared);
    a->leadingAnchor().equalTo(super->leadingAnchor());
    // A second constraint on the same anchor is refused even though the axis has room for one
    // more.
    EXPECT_UI_ERROR(a->leadingAnchor().equalTo(b->trailingAnchor()), UiError::InvalidConstraint);
    a->widthAnchor().equalToConstant(10);
    // Leading and width already settle the horizontal axis, so a third constraint there is
    // refused.
    EXPECT_UI_ERROR(a->trailingAnchor().equalTo(super->trailingAnchor()), UiError::InvalidConstraint);
    EXPECT_EQ(a->constraints().size(), 2u) << "refused constraints are not kept";
    a->topAnchor().equalTo(super->topAnchor());  // the other axis is free

    // Siblings following each other in a circle fail at layout.
    b->leadingAnchor().equalTo(a->trailingAnchor());
    // Each constraint is valid alone, so the loop can only be found when solving: a's centre needs
    // b's, and b's centre needs a's bottom edge, which depends on a's centre.
    a->centerYAnchor().equalTo(b->centerYAnchor());
    b->centerYAnchor().equalTo(a->bottomAnchor());
    EXPECT_UI_ERROR(super->layoutIfNeeded(), UiError::UnsatisfiableConstraints);
}
