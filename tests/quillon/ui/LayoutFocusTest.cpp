// Focus moving through vertical and horizontal layouts: steps along the axis, skipping children
// that take no focus, staying or wrapping at the ends, leaving into the enclosing layout,
// entering a layout at the nearest child, and a search that ends however the children lie.
#include <gtest/gtest.h>

#include <vector>

#include "UIFixture.h"
#include "quillon/ui/UILayout.h"
#include "quillon/ui/UIWidget.h"

using namespace quillon;
using namespace quillon::ui;
using quillon::testing::sizeIs;
using quillon::testing::UITest;

namespace {

using Dir = Widget::FocusDirection;

class LayoutFocusTest : public UITest {
protected:
    Layout* box(Layout::Type type, Node* parent) {
        Layout* l = Layout::create();
        l->setLayoutType(type);
        l->setContentSize(Size(100, 100));
        parent->addChild(l);
        return l;
    }
    static Widget* item(Layout* parent, float size = 20) {
        Widget* w = Widget::create();
        w->setContentSize(Size(size, size));
        parent->addChild(w);
        return w;
    }
    void focus(Widget* w) { w->requestFocus(); }
};

}  // namespace

TEST_F(LayoutFocusTest, UpAndDownStepThroughAVerticalLayoutSkippingUnfocusableChildren) {
    Layout* column = box(Layout::Type::VERTICAL, scene);
    Widget* a = item(column);
    Widget* skipped = item(column);
    skipped->setFocusEnabled(false);
    Widget* b = item(column);
    Widget* c = item(column);
    column->forceDoLayout();
    focus(b);
    EXPECT_EQ(b->findNextFocusedWidget(Dir::DOWN, b), c);
    EXPECT_EQ(Widget::getFocusedWidget(), c);
    EXPECT_EQ(c->findNextFocusedWidget(Dir::UP, c), b);
    EXPECT_EQ(b->findNextFocusedWidget(Dir::UP, b), a);  // past the one that takes no focus
    // Across the axis, with nothing around: focus stays.
    EXPECT_EQ(a->findNextFocusedWidget(Dir::LEFT, a), a);
}

TEST_F(LayoutFocusTest, AtTheEndFocusStaysWrapsOrMovesOnInTheEnclosingLayout) {
    Layout* outer = box(Layout::Type::VERTICAL, scene);
    Layout* column = box(Layout::Type::VERTICAL, outer);
    Widget* a = item(column);
    Widget* c = item(column);
    Widget* after = item(outer);
    outer->forceDoLayout();
    column->forceDoLayout();

    focus(c);
    EXPECT_EQ(c->findNextFocusedWidget(Dir::DOWN, c), after);  // the outer layout has more below
    focus(a);
    EXPECT_EQ(a->findNextFocusedWidget(Dir::UP, a), a);  // first everywhere: stays

    column->setLoopFocus(true);
    focus(c);
    EXPECT_EQ(c->findNextFocusedWidget(Dir::DOWN, c), a);
    EXPECT_EQ(a->findNextFocusedWidget(Dir::UP, a), c);
}

TEST_F(LayoutFocusTest, LeftAndRightStepThroughAHorizontalLayout) {
    Layout* row = box(Layout::Type::HORIZONTAL, scene);
    Widget* a = item(row);
    Widget* b = item(row);
    row->forceDoLayout();
    focus(a);
    EXPECT_EQ(a->findNextFocusedWidget(Dir::RIGHT, a), b);
    EXPECT_EQ(b->findNextFocusedWidget(Dir::RIGHT, b), b);
    EXPECT_EQ(b->findNextFocusedWidget(Dir::DOWN, b), b);
}

TEST_F(LayoutFocusTest, FocusEnteringALayoutGoesToTheNearestChildAndIntoNestedLayouts) {
    Layout* outer = box(Layout::Type::HORIZONTAL, scene);
    Widget* left = item(outer);
    Layout* column = box(Layout::Type::VERTICAL, outer);
    column->setContentSize(Size(40, 100));
    Widget* top = item(column);
    Widget* bottom = item(column);
    outer->forceDoLayout();
    column->forceDoLayout();
    // left sits at the top of the row; column's children are stacked from the top.
    focus(left);
    Widget* got = left->findNextFocusedWidget(Dir::RIGHT, left);
    EXPECT_EQ(got, top);
    EXPECT_NE(got, bottom);
    EXPECT_EQ(Widget::getFocusedWidget(), top);

    // A layout whose only focusable child is a layout hands the focus on into it.
    Layout* wrapper = box(Layout::Type::VERTICAL, scene);
    Layout* inner = box(Layout::Type::VERTICAL, wrapper);
    Widget* deep = item(inner);
    wrapper->requestFocus();
    EXPECT_EQ(wrapper->findNextFocusedWidget(Dir::DOWN, wrapper), deep);
}

TEST_F(LayoutFocusTest, AccumulatedSizeAveragesAcrossTheLine) {
    Layout* row = box(Layout::Type::HORIZONTAL, scene);
    Widget* a = Widget::create();
    a->setContentSize(Size(15, 10));
    Widget* b = Widget::create();
    b->setContentSize(Size(25, 30));
    row->addChild(a);
    row->addChild(b);
    EXPECT_TRUE(sizeIs(row->accumulatedLayoutSize(), 40, 20));
}

TEST_F(LayoutFocusTest, TheStepSearchEndsWhereverTheChildrenLie) {
    // Plain nodes and unfocusable widgets in any order: every step must end.
    Layout* column = box(Layout::Type::VERTICAL, scene);
    column->setLoopFocus(true);
    Widget* only = item(column);
    for (int i = 0; i < 3; ++i) column->addChild(Node::create());
    Widget* off = item(column);
    off->setFocusEnabled(false);
    column->addChild(Node::create());
    focus(only);
    for (Dir d : {Dir::UP, Dir::DOWN}) {
        Widget* next = only->findNextFocusedWidget(d, only);
        EXPECT_EQ(next, only);
    }
    off->setFocused(true);  // even from a child that cannot take focus
    EXPECT_NE(off->findNextFocusedWidget(Dir::UP, off), nullptr);
}

TEST_F(LayoutFocusTest, OtherLayoutTypesReportAndKeepTheFocus) {
    Layout* absolute = box(Layout::Type::ABSOLUTE, scene);
    Widget* a = item(absolute);
    focus(a);
    EXPECT_EQ(a->findNextFocusedWidget(Dir::DOWN, a), a);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), "Un Supported Layout type, please use VBox and HBox instead!!!");
}
