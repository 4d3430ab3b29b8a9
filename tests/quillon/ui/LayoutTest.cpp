// Layouts in real frames: parameters supplied to children, one lazy pass per frame, the vertical,
// horizontal and relative managers, solid and gradient backgrounds, and clipping by stencil and
// by scissor (nested, with the rectangle narrowed by the clipping layout above).
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include "UIFixture.h"
#include "quillon/2d/QLLayer.h"
#include "quillon/base/QLCreate.h"
#include "quillon/base/QLStencilStateManager.h"
#include "quillon/ui/UILayout.h"
#include "quillon/ui/UILayoutManager.h"
#include "quillon/ui/UIWidget.h"

using namespace quillon;
using namespace quillon::ui;
using quillon::testing::sizeIs;
using quillon::testing::kBlack;
using quillon::testing::kBlue;
using quillon::testing::kGreen;
using quillon::testing::kRed;
using quillon::testing::UITest;
using quillon::testing::near;

namespace {

using Gravity = LinearLayoutParameter::LinearGravity;
using Align = RelativeLayoutParameter::RelativeAlign;

// A layout that counts its passes.
class CountingLayout : public Layout {
public:
    static CountingLayout* create() { return createAutoreleased<CountingLayout>(); }
    void doLayout() override {
        // The flag is read before the base call, which clears it. A call that finds the layout
        // clean has nothing to do and is not counted.
        if (_doLayoutDirty) ++passes;
        Layout::doLayout();
    }
    int passes = 0;
};

class LayoutTest : public UITest {
protected:
    Layout* layout(Layout::Type type, Size size) {
        Layout* l = Layout::create();
        l->setLayoutType(type);
        l->setContentSize(size);
        return l;
    }
    // Anchored at the bottom left unless told otherwise, so an expected position is the box's
    // lower left corner; with a centre anchor it lies half the box's size further right and up.
    static Widget* box(Size size, Vec2 anchor = Vec2::ZERO) {
        Widget* w = Widget::create();
        w->setContentSize(size);
        w->setAnchorPoint(anchor);
        return w;
    }
    static Layout* colour(const Color3B& c, Size size, Vec2 at) {
        Layout* l = Layout::create();
        l->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
        l->setBackGroundColor(c);
        l->setContentSize(size);
        l->setPosition(at);
        return l;
    }
    // Null when the widget's current parameter is of another kind or missing. The tests mostly
    // call through the result directly, so the box must already be in a layout of the fitting
    // type.
    static LinearLayoutParameter* linear(Widget* w) { return dynamic_cast<LinearLayoutParameter*>(w->getLayoutParameter()); }
    static RelativeLayoutParameter* relative(Widget* w) {
        return dynamic_cast<RelativeLayoutParameter*>(w->getLayoutParameter());
    }
};

}  // namespace

TEST_F(LayoutTest, ChildrenGetTheParameterKindTheLayoutTypeNeeds) {
    Layout* vertical = layout(Layout::Type::VERTICAL, Size(100, 100));
    Widget* plain = box(Size(10, 10));
    vertical->addChild(plain);
    ASSERT_NE(linear(plain), nullptr);
    EXPECT_EQ(linear(plain)->getGravity(), Gravity::NONE);

    Widget* kept = box(Size(10, 10));
    auto* own = LinearLayoutParameter::create();
    own->setGravity(Gravity::RIGHT);
    // Set before the box is added: the layout finds a parameter of the right kind and leaves it in
    // place.
    kept->setLayoutParameter(own);
    vertical->addChild(kept);
    EXPECT_EQ(kept->getLayoutParameter(), own);

    Layout* absolute = layout(Layout::Type::ABSOLUTE, Size(100, 100));
    Widget* none = box(Size(10, 10));
    absolute->addChild(none);
    EXPECT_EQ(none->getLayoutParameter(), nullptr);

    // Switching to relative and back gives fresh parameters (only the current one is looked at).
    vertical->setLayoutType(Layout::Type::RELATIVE);
    EXPECT_NE(relative(kept), nullptr);
    // The relative parameter took the linear one's place, so going back makes a new one and the
    // gravity RIGHT set above is lost.
    vertical->setLayoutType(Layout::Type::VERTICAL);
    ASSERT_NE(linear(kept), nullptr);
    EXPECT_NE(linear(kept), own);
    EXPECT_EQ(linear(kept)->getGravity(), Gravity::NONE);
}

TEST_F(LayoutTest, ChangesInOneFrameCostOnePassAtTheNextVisit) {
    CountingLayout* l = CountingLayout::create();
    l->setLayoutType(Layout::Type::VERTICAL);
    scene->addChild(l);
    step();
    // Counted from after the first frame, so the pass for the new layout itself is left out. The
    // three changes below mark the layout dirty, and the next visit settles them together.
    const int before = l->passes;
    l->addChild(box(Size(10, 10)));
    l->addChild(box(Size(10, 10)));
    l->setContentSize(Size(50, 50));
    EXPECT_TRUE(l->isLayoutDirty());
    step();
    EXPECT_EQ(l->passes, before + 1);
    step();
    EXPECT_EQ(l->passes, before + 1);
    EXPECT_FALSE(l->isLayoutDirty());
}

TEST_F(LayoutTest, VerticalStacksFromTheTopWithMarginsAndGravity) {
    Layout* l = layout(Layout::Type::VERTICAL, Size(200, 100));
    Widget* first = box(Size(20, 20));
    Widget* second = box(Size(20, 20));
    Widget* centred = box(Size(50, 10), Vec2(0.5f, 0.5f));
    Widget* right = box(Size(50, 10), Vec2(0.5f, 0.5f));
    for (Widget* w : {first, second, centred, right}) l->addChild(w);
    l->addChild(Node::create());  // takes no space
    // Lays out at once, without a frame or a scene. The top edge is 100, so the first box of 20
    // sits at 80 and the next at 60.
    l->forceDoLayout();
    EXPECT_EQ(first->getPosition(), Vec2(0, 80));
    EXPECT_EQ(second->getPosition(), Vec2(0, 60));

    linear(second)->setMargin(Margin(0, 5, 0, 0));
    linear(first)->setMargin(Margin(0, 0, 0, 3));
    linear(centred)->setGravity(Gravity::CENTER_HORIZONTAL);
    linear(right)->setGravity(Gravity::RIGHT);
    linear(right)->setMargin(Margin(2, 0, 0, 0));
    // A box starts below the bottom margin of the one before. centred has its middle at 52 - 5 =
    // 47 and ends at 42, so right has its own at 37. Across, right is at 200 - 25 = 175 plus its
    // left margin of 2.
    l->forceDoLayout();
    EXPECT_EQ(second->getPosition(), Vec2(0, 52));  // 80 - 3 - 5 - 20
    EXPECT_EQ(centred->getPosition(), Vec2(100, 47));
    EXPECT_EQ(right->getPosition(), Vec2(177, 37));
}

TEST_F(LayoutTest, HorizontalLinesUpFromTheLeftAndIgnoresVerticalGravities) {
    Layout* l = layout(Layout::Type::HORIZONTAL, Size(200, 100));
    Widget* a = box(Size(30, 20));
    Widget* b = box(Size(30, 20));
    Widget* c = box(Size(30, 20));
    Widget* d = box(Size(30, 20), Vec2(0.5f, 0.5f));
    for (Widget* w : {a, b, c, d}) l->addChild(w);
    linear(a)->setMargin(Margin(0, 0, 5, 0));
    linear(a)->setGravity(Gravity::RIGHT);  // a vertical layout's code: the top
    linear(b)->setGravity(Gravity::BOTTOM);
    linear(c)->setGravity(Gravity::CENTER_VERTICAL);
    linear(d)->setMargin(Margin(1, 4, 0, 0));
    // A box starts where the one before ends, right margin included: b at 30 + 5 = 35, c at 65. d
    // adds its left margin and half its width, 95 + 1 + 15 = 111, and without a gravity hangs from
    // the top: 100 - 4 - 10 = 86.
    l->forceDoLayout();
    EXPECT_EQ(a->getPosition(), Vec2(0, 80));
    EXPECT_EQ(b->getPosition(), Vec2(35, 0));
    EXPECT_EQ(c->getPosition(), Vec2(65, 40));
    EXPECT_EQ(d->getPosition(), Vec2(111, 86));
}

TEST_F(LayoutTest, RelativePlacesAgainstTheParentAndPlacedSiblings) {
    Layout* l = layout(Layout::Type::RELATIVE, Size(200, 100));
    Widget* b = box(Size(20, 10));
    Widget* a = box(Size(40, 30));
    l->addChild(b);  // listed before what it refers to: placed in the second sweep
    l->addChild(a);
    relative(a)->setAlign(Align::PARENT_TOP_LEFT);
    relative(a)->setRelativeName("a");
    relative(a)->setMargin(Margin(5, 5, 0, 0));
    relative(b)->setAlign(Align::LOCATION_RIGHT_OF_TOPALIGN);
    relative(b)->setRelativeToWidgetName("a");
    relative(b)->setMargin(Margin(3, 0, 0, 0));
    // a lies 5 in from the left and the top: y is 100 - 5 - 30 = 65, which puts its right edge at
    // 45 and its top at 95. b is placed from those two edges.
    l->forceDoLayout();
    EXPECT_EQ(a->getPosition(), Vec2(5, 65));
    EXPECT_EQ(b->getPosition(), Vec2(48, 85));  // right of a + 3, top of a - 10
    EXPECT_TRUE(relative(a)->_put && relative(b)->_put);
}

TEST_F(LayoutTest, RelativeAlignCodesTable) {
    // The four margins differ so that using the wrong side changes the result. A margin counts on
    // the side the child is lined up with, and a centred axis takes none. For PARENT_TOP_RIGHT x
    // is 200 - 3 - 10 = 187 and y is 100 - 2 - 5 = 93; for LOCATION_ABOVE_LEFTALIGN x is 50 + 1 +
    // 10 = 61 and y is 60 + 4 + 5 = 69.
    struct Case {
        Align align;
        Vec2 expected;  // a 20 x 10 child, anchor (0.5, 0.5), margins (1, 2, 3, 4); r at (50, 40) 40 x 20
    } cases[] = {
        {Align::PARENT_TOP_CENTER_HORIZONTAL, Vec2(100, 93)},
        {Align::PARENT_TOP_RIGHT, Vec2(187, 93)},
        {Align::PARENT_LEFT_CENTER_VERTICAL, Vec2(11, 50)},
        {Align::CENTER_IN_PARENT, Vec2(100, 50)},
        {Align::PARENT_RIGHT_CENTER_VERTICAL, Vec2(187, 50)},
        {Align::PARENT_LEFT_BOTTOM, Vec2(11, 9)},
        {Align::PARENT_BOTTOM_CENTER_HORIZONTAL, Vec2(100, 9)},
        {Align::PARENT_RIGHT_BOTTOM, Vec2(187, 9)},
        {Align::LOCATION_ABOVE_LEFTALIGN, Vec2(61, 69)},
        {Align::LOCATION_ABOVE_CENTER, Vec2(70, 69)},
        {Align::LOCATION_ABOVE_RIGHTALIGN, Vec2(77, 69)},
        {Align::LOCATION_LEFT_OF_TOPALIGN, Vec2(37, 53)},
        {Align::LOCATION_LEFT_OF_CENTER, Vec2(37, 50)},
        {Align::LOCATION_LEFT_OF_BOTTOMALIGN, Vec2(37, 49)},
        {Align::LOCATION_RIGHT_OF_TOPALIGN, Vec2(101, 53)},
        {Align::LOCATION_RIGHT_OF_CENTER, Vec2(101, 50)},
        {Align::LOCATION_RIGHT_OF_BOTTOMALIGN, Vec2(101, 49)},
        {Align::LOCATION_BELOW_LEFTALIGN, Vec2(61, 33)},
        {Align::LOCATION_BELOW_CENTER, Vec2(70, 33)},
        {Align::LOCATION_BELOW_RIGHTALIGN, Vec2(77, 33)},
    };
    for (const Case& c : cases) {
        Layout* l = layout(Layout::Type::RELATIVE, Size(200, 100));
        Widget* r = box(Size(40, 20));
        l->addChild(r);
        // With the bottom left alignment, margins of 50 and 40 put r at (50, 40), so it reaches to
        // x 90 and y 60.
        relative(r)->setAlign(Align::PARENT_LEFT_BOTTOM);
        relative(r)->setMargin(Margin(50, 0, 0, 40));
        relative(r)->setRelativeName("r");
        Widget* child = box(Size(20, 10), Vec2(0.5f, 0.5f));
        l->addChild(child);
        relative(child)->setAlign(c.align);
        relative(child)->setRelativeToWidgetName("r");
        relative(child)->setMargin(Margin(1, 2, 3, 4));
        l->forceDoLayout();
        EXPECT_EQ(child->getPosition(), c.expected) << "align " << static_cast<int>(c.align);
    }
}

TEST_F(LayoutTest, RelativeChildrenWithoutAPlacedReferenceStayOrStartAtTheOrigin) {
    Layout* l = layout(Layout::Type::RELATIVE, Size(200, 100));
    Widget* missing = box(Size(10, 10));
    Widget* x = box(Size(10, 10));
    Widget* y = box(Size(10, 10));
    Widget* linearChild = box(Size(10, 10));
    l->addChild(missing);
    l->addChild(x);
    l->addChild(y);
    relative(missing)->setAlign(Align::LOCATION_ABOVE_LEFTALIGN);
    // No child has this name, so the box is placed as if its reference were a point at the origin:
    // x is the left margin 2 and y is the bottom margin 3.
    relative(missing)->setRelativeToWidgetName("nobody");
    relative(missing)->setMargin(Margin(2, 0, 0, 3));
    x->setPosition(Vec2(7, 7));
    y->setPosition(Vec2(9, 9));
    relative(x)->setRelativeName("x");
    // x and y wait for each other, so neither can be placed. The pass has to end all the same and
    // leave both where they were; their positions are set away from the origin to tell staying
    // from being moved there.
    relative(x)->setRelativeToWidgetName("y");
    relative(x)->setAlign(Align::LOCATION_BELOW_CENTER);
    relative(y)->setRelativeName("y");
    relative(y)->setRelativeToWidgetName("x");
    relative(y)->setAlign(Align::LOCATION_BELOW_CENTER);
    l->addChild(linearChild);
    linearChild->setLayoutParameter(LinearLayoutParameter::create());  // now current: no part in the pass
    linearChild->setPosition(Vec2(33, 33));
    l->forceDoLayout();
    EXPECT_EQ(missing->getPosition(), Vec2(2, 3));
    EXPECT_EQ(x->getPosition(), Vec2(7, 7));
    EXPECT_EQ(y->getPosition(), Vec2(9, 9));
    EXPECT_FALSE(relative(x)->_put);
    EXPECT_EQ(linearChild->getPosition(), Vec2(33, 33));
}

TEST_F(LayoutTest, BackgroundsDrawBehindChildrenAndOnlyOneLayerStays) {
    // The layout covers 10 to 70 and the blue child 15 to 35, so (20, 20) tests the child over the
    // background and (40, 40) the background alone.
    Layout* l = colour(Color3B(255, 0, 0), Size(60, 60), Vec2(10, 10));
    l->addChild(colour(Color3B(0, 0, 255), Size(20, 20), Vec2(5, 5)));
    scene->addChild(l);
    step();
    EXPECT_TRUE(pixelIs(40, 40, kRed));
    EXPECT_TRUE(pixelIs(20, 20, kBlue));
    EXPECT_TRUE(pixelIs(80, 80, kBlack));

    l->setBackGroundColorType(Layout::BackGroundColorType::GRADIENT);
    // Both ends get the same green, so the pixel's place in the gradient does not matter.
    l->setBackGroundColor(Color3B(0, 255, 0), Color3B(0, 255, 0));
    // One protected child means the solid layer was taken away, not covered. The order of -2 keeps
    // the gradient behind the children.
    EXPECT_EQ(l->getProtectedChildren().size(), 1u);
    EXPECT_EQ(l->getProtectedChildren().at(0)->getLocalZOrder(), -2);
    step();
    EXPECT_TRUE(pixelIs(40, 40, kGreen));
    l->setBackGroundColorOpacity(0);
    step();
    EXPECT_TRUE(pixelIs(40, 40, kBlack));
    l->setBackGroundColorType(Layout::BackGroundColorType::NONE);
    EXPECT_EQ(l->getProtectedChildren().size(), 0u);
}

TEST_F(LayoutTest, ClippingByStencilOrScissorShowsChildrenOnlyInsideTheLayout) {
    for (auto type : {Layout::ClippingType::STENCIL, Layout::ClippingType::SCISSOR}) {
        Layout* clip = Layout::create();
        clip->setContentSize(Size(40, 40));
        clip->setPosition(Vec2(20, 20));
        clip->setClippingType(type);
        clip->setClippingEnabled(true);
        // The red child covers 10 to 90 on both axes and the layout 20 to 60, so (15, 40) and (40,
        // 65) would be red if nothing were clipped.
        clip->addChild(colour(Color3B(255, 0, 0), Size(80, 80), Vec2(-10, -10)));
        scene->addChild(clip);
        step();
        EXPECT_TRUE(pixelIs(40, 40, kRed)) << static_cast<int>(type);
        EXPECT_TRUE(pixelIs(15, 40, kBlack)) << static_cast<int>(type);
        EXPECT_TRUE(pixelIs(40, 65, kBlack)) << static_cast<int>(type);
        EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));  // an outermost scissor layout turns it off again
        scene->removeChild(clip);
    }
}

TEST_F(LayoutTest, NestedClippingLayoutsClipToTheirOverlap) {
    for (auto type : {Layout::ClippingType::STENCIL, Layout::ClippingType::SCISSOR}) {
        Layout* outer = Layout::create();
        outer->setContentSize(Size(60, 60));
        outer->setPosition(Vec2(10, 10));
        outer->setClippingType(type);
        outer->setClippingEnabled(true);
        Layout* inner = Layout::create();
        inner->setContentSize(Size(60, 60));
        inner->setPosition(Vec2(30, 30));  // world 40..100, the overlap is 40..70
        inner->setClippingType(type);
        inner->setClippingEnabled(true);
        inner->addChild(colour(Color3B(255, 0, 0), Size(120, 120), Vec2(-40, -40)));
        outer->addChild(inner);
        // Drawn after the inner pass: tested against the outer layout alone again.
        outer->addChild(colour(Color3B(0, 0, 255), Size(30, 30), Vec2(-10, -10)), 1);
        scene->addChild(outer);
        step();
        const int t = static_cast<int>(type);
        look(std::string("layout-nested-clipping-") + (type == Layout::ClippingType::STENCIL ? "stencil" : "scissor"));
        EXPECT_TRUE(pixelIs(55, 55, kRed)) << t;
        EXPECT_TRUE(pixelIs(80, 80, kBlack)) << t;   // inside inner, outside outer
        // The blue child spans 0 to 30 and the outer layout starts at 10. Blue at 20 and black at
        // 5 show that the outer clipping is in force again after the inner layout, neither lost
        // nor still narrowed to the overlap.
        EXPECT_TRUE(pixelIs(20, 20, kBlue)) << t;    // outer only
        EXPECT_TRUE(pixelIs(5, 5, kBlack)) << t;
        scene->removeChild(outer);
    }
}

TEST_F(LayoutTest, ScissorRectangleIsNarrowedByTheClippingLayoutAbove) {
    // The child's place, at, is in world coordinates. In the first row the child spans 10 to 110
    // across and the parent 50 to 150, which leaves 50 to 110, 60 wide. When the two do not meet,
    // the result keeps the child's own corner with a size of zero rather than a negative one.
    struct Case {
        Rect parent;
        Vec2 at;
        Size size;
        Rect expected;
    } cases[] = {
        {Rect(50, 0, 100, 200), Vec2(10, 10), Size(100, 100), Rect(50, 10, 60, 100)},
        {Rect(0, 20, 200, 200), Vec2(10, 10), Size(50, 50), Rect(10, 20, 50, 40)},
        {Rect(0, 0, 20, 20), Vec2(30, 30), Size(10, 10), Rect(30, 30, 0, 0)},  // outside: empty
    };
    for (const Case& c : cases) {
        Layout* parent = Layout::create();
        parent->setContentSize(c.parent.size);
        parent->setPosition(c.parent.origin);
        parent->setClippingType(Layout::ClippingType::SCISSOR);
        parent->setClippingEnabled(true);
        Layout* child = Layout::create();
        child->setContentSize(c.size);
        // A child's position is relative to its parent, so the parent's origin is taken off to
        // land at the world point.
        child->setPosition(c.at - c.parent.origin);
        child->setClippingType(Layout::ClippingType::SCISSOR);
        child->setClippingEnabled(true);
        parent->addChild(child);
        scene->addChild(parent);
        const Rect r = child->getClippingRect();
        EXPECT_TRUE(r.equals(c.expected)) << r.origin.x << "," << r.origin.y << " " << r.size.width << "x" << r.size.height;
        scene->removeChild(parent);
    }
}

TEST_F(LayoutTest, ClippingRectangleIsBottomLeftWhateverTheAnchorAndForgetsAnOldParent) {
    Layout* clipA = Layout::create();
    clipA->setContentSize(Size(30, 30));
    // Its type stays at the default, the stencil one, and it narrows a scissor child all the same.
    clipA->setClippingEnabled(true);
    scene->addChild(clipA);
    Layout* child = Layout::create();
    child->setContentSize(Size(40, 20));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(Vec2(60, 60));
    child->setClippingType(Layout::ClippingType::SCISSOR);
    child->setClippingEnabled(true);
    Layout* plainParent = Layout::create();
    plainParent->setContentSize(Size(120, 120));
    plainParent->addChild(child);
    scene->addChild(plainParent);
    // The anchor is the middle, so the corner is half the size away from (60, 60): x is 60 - 20 =
    // 40 and y is 60 - 10 = 50.
    EXPECT_TRUE(child->getClippingRect().equals(Rect(40, 50, 40, 20)));

    // Moved under a clipping layout: narrowed to it. Moved out again: no trace of it.
    child->retain();
    // Leaving the parent drops its reference, so the child is retained across the move and
    // released once the new parent holds it.
    child->removeFromParent();
    clipA->addChild(child);
    child->release();
    const Rect inside = child->getClippingRect();
    EXPECT_TRUE(inside.equals(Rect(40, 50, 0, 0))) << inside.origin.x << " " << inside.size.width;
    child->retain();
    child->removeFromParent();
    plainParent->addChild(child);
    child->release();
    EXPECT_TRUE(child->getClippingRect().equals(Rect(40, 50, 40, 20)));
}

// A clipping layout made before any GL context exists (a screen built ahead of its GL view, or
// a widget test without a frame earlier in the process) still clips once it is drawn.
namespace {
class EarlyClippingLayoutTest : public LayoutTest {
protected:
    void SetUp() override {
        early = Layout::create();  // before the frame and its context
        // It has no parent until the test adds it to the scene, so the fixture holds a reference
        // through the set-up; TearDown gives that back.
        early->retain();
        LayoutTest::SetUp();
    }
    void TearDown() override {
        early->release();
        LayoutTest::TearDown();
    }
    Layout* early = nullptr;
};
}  // namespace

TEST_F(EarlyClippingLayoutTest, ItClipsByStencilOnceDrawn) {
    early->setContentSize(Size(40, 40));
    early->setPosition(Vec2(20, 20));
    early->setClippingType(Layout::ClippingType::STENCIL);
    early->setClippingEnabled(true);
    early->addChild(colour(Color3B(255, 0, 0), Size(80, 80), Vec2(-10, -10)));
    scene->addChild(early);
    step();
    // Read after the frame: the layout was made without a context, so the number of stencil bits
    // must have been found out by the time it is drawn.
    EXPECT_GT(StencilStateManager::getStencilBits(), 0);
    EXPECT_TRUE(pixelIs(40, 40, kRed));
    EXPECT_TRUE(pixelIs(15, 40, kBlack));
    EXPECT_TRUE(pixelIs(40, 65, kBlack));
}

TEST_F(LayoutTest, SwitchingTheClippingTypeReplacesTheStencilNode) {
    Layout* l = Layout::create();
    // The default type is the stencil one, so turning clipping on makes the stencil node at once.
    l->setClippingEnabled(true);
    ASSERT_NE(l->getClippingStencil(), nullptr);
    // Switched while clipping is on: the node goes, since a scissor needs none, but clipping
    // itself stays on.
    l->setClippingType(Layout::ClippingType::SCISSOR);
    EXPECT_EQ(l->getClippingStencil(), nullptr);
    EXPECT_TRUE(l->isClippingEnabled());
    l->setClippingType(Layout::ClippingType::STENCIL);
    EXPECT_NE(l->getClippingStencil(), nullptr);
    l->setClippingEnabled(false);
    EXPECT_EQ(l->getClippingStencil(), nullptr);
}

TEST_F(LayoutTest, CloneCopiesLayoutTypeClippingAndBackground) {
    Layout* model = colour(Color3B(1, 2, 3), Size(30, 30), Vec2::ZERO);
    model->setLayoutType(Layout::Type::HORIZONTAL);
    model->setClippingType(Layout::ClippingType::SCISSOR);
    model->setClippingEnabled(true);
    model->setLoopFocus(true);
    // This child is there to be cloned along: its copy must end up with a linear parameter, as a
    // horizontal layout needs.
    model->addChild(Widget::create());
    auto* copy = dynamic_cast<Layout*>(model->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getLayoutType(), Layout::Type::HORIZONTAL);
    EXPECT_EQ(copy->getClippingType(), Layout::ClippingType::SCISSOR);
    EXPECT_TRUE(copy->isClippingEnabled());
    EXPECT_EQ(copy->getBackGroundColorType(), Layout::BackGroundColorType::SOLID);
    EXPECT_EQ(copy->getBackGroundColor(), Color3B(1, 2, 3));
    EXPECT_TRUE(copy->isLoopFocus());
    ASSERT_EQ(copy->getChildrenCount(), 1);
    EXPECT_NE(dynamic_cast<LinearLayoutParameter*>(static_cast<Widget*>(copy->getChildren().at(0))->getLayoutParameter()),
              nullptr);
}

TEST_F(LayoutTest, TheBackgroundImageStaysCentredAtItsSizeUnlessNineSliced) {
    image("tile.png", 20, 20, "-fill '#00ff00' -draw 'rectangle 0,0 19,19'");
    Layout* l = Layout::create();
    l->setContentSize(Size(100, 100));
    l->setPosition(Vec2(10, 10));
    l->setBackGroundImage("");  // nothing to show: no renderer yet
    EXPECT_TRUE(l->getProtectedChildren().empty());
    l->setBackGroundImage(path("tile.png"));
    EXPECT_TRUE(sizeIs(l->getBackGroundImageTextureSize(), 20, 20));
    scene->addChild(l);
    // Resized after the image is loaded, so the image has to be centred anew: the layout now
    // covers 10 to 90, and its middle is 50.
    l->setContentSize(Size(80, 80));
    step();
    EXPECT_TRUE(pixelIs(50, 50, kGreen));  // centred: 40..60
    EXPECT_TRUE(pixelIs(30, 30, kBlack));
    // Nine-sliced, the image fills 10 to 90 instead of keeping its 20 by 20, so both corners turn
    // green while 95 is still outside.
    l->setBackGroundImageScale9Enabled(true);
    step();
    EXPECT_TRUE(pixelIs(15, 15, kGreen));
    EXPECT_TRUE(pixelIs(85, 85, kGreen));
    EXPECT_TRUE(pixelIs(95, 95, kBlack));
}
