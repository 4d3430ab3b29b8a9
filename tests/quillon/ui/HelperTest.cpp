// The widget helpers: UTF-8 substrings by character, cap insets clamped to a texture, the search
// by action tag, and the layout component anchoring a node in its parent.
#include <gtest/gtest.h>

#include <string>

#include "UIFixture.h"
#include "quillon/ui/UIHelper.h"
#include "quillon/ui/UILayout.h"
#include "quillon/ui/UILayoutComponent.h"
#include "quillon/ui/UIPageView.h"
#include "quillon/ui/UIWidget.h"

using namespace quillon;
using namespace quillon::ui;
using quillon::testing::sizeIs;
using quillon::testing::SceneTest;

namespace {
// Five characters of 1, 2, 3, 4 and 1 bytes.
const std::string kMixed = "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80z";
}  // namespace

// The characters of kMixed begin at bytes 0, 1, 3, 6 and 10. Start 1 with length 2 thus copies
// bytes 1 to 5, two for the second character and three for the third.
TEST(HelperTest, SubstringsCountCharactersNotBytes) {
    const auto npos = std::string::npos;
    // Start 5 equals the number of characters and gives an empty string, not an error. With start
    // 4 and length npos - 1 the sum wraps round to 2, so an end found by plain addition would lie
    // before the start. The literal with \x80 is split because c and d are hex digits and would be
    // read as part of the escape.
    struct Case {
        std::string text;
        size_t start, length;
        std::string expected;
    } cases[] = {
        {kMixed, 1, 2, "\xC3\xA9\xE4\xB8\xAD"},
        {kMixed, 0, 10, kMixed},
        {kMixed, 5, 1, ""},
        {kMixed, 2, npos, "\xE4\xB8\xAD\xF0\x9F\x98\x80z"},
        {kMixed, 0, 0, ""},
        {kMixed, 4, npos - 1, "z"},  // a range past the largest size runs to the end
        {"ab\x80" "cd", 0, 2, ""},       // a stray continuation byte anywhere: nothing
        {"\x80", 0, npos, ""},
        {"abc\xE4\xB8", 3, 1, "\xE4\xB8"},  // a last character cut short stops at the end
        {"", 0, 1, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Helper::getSubStringOfUTF8String(c.text, c.start, c.length), c.expected)
            << "start " << c.start << " length " << c.length;
    }
}

// Width and height are tested separately. 50 on 40 is too wide, so x becomes 40 / 2 = 20 and the
// width 1; on an empty texture both become 0. The origin takes no part in the test: x 30 with
// width 30 is kept on a texture of 40.
TEST(HelperTest, CapInsetsWiderThanTheTextureShrinkToItsMiddle) {
    struct Case {
        Rect insets;
        Size texture;
        Rect expected;
    } cases[] = {
        {Rect(10, 10, 50, 50), Size(40, 40), Rect(20, 20, 1, 1)},
        {Rect(10, 10, 50, 50), Size(0, 0), Rect(0, 0, 0, 0)},
        {Rect(1, 1, 30, 30), Size(40, 40), Rect(1, 1, 30, 30)},
        {Rect(30, 2, 30, 60), Size(40, 40), Rect(30, 20, 30, 1)},  // fits across, not up
    };
    for (const Case& c : cases) {
        const Rect r = Helper::restrictCapInsetRect(c.insets, c.texture);
        EXPECT_TRUE(r.equals(c.expected)) << r.origin.x << "," << r.origin.y << " " << r.size.width << "x" << r.size.height;
    }
}

class HelperTreeTest : public SceneTest {};

TEST_F(HelperTreeTest, ActionTagSearchGoesThroughWidgetsOnly) {
    Widget* root = Widget::create();
    Widget* child = Widget::create();
    Widget* grandchild = Widget::create();
    Node* plain = Node::create();
    Widget* underPlain = Widget::create();
    root->addChild(child);
    child->addChild(grandchild);
    root->addChild(plain);
    // A widget below a plain node: the search goes from widget to widget and does not enter the
    // node, so tag 3 is not found although it is in the tree.
    plain->addChild(underPlain);
    root->setActionTag(1);
    grandchild->setActionTag(2);
    underPlain->setActionTag(3);
    EXPECT_EQ(Helper::seekWidgetByActionTag(root, 1), root);
    EXPECT_EQ(Helper::seekWidgetByActionTag(root, 2), grandchild);
    EXPECT_EQ(Helper::seekWidgetByActionTag(root, 3), nullptr);
    EXPECT_EQ(Helper::seekWidgetByActionTag(nullptr, 1), nullptr);
}

namespace {
// A 20 by 10 owner inside a 200 by 100 parent. The owner's anchor is its middle, so its position
// lies 10 from its left and right edges and 5 from its top and bottom, and the expected numbers
// below include that. No test on this fixture runs a frame: changes come from the calls
// themselves.
class LayoutComponentTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        parent = Node::create();
        parent->setContentSize(Size(200, 100));
        owner = Node::create();
        owner->setAnchorPoint(Vec2(0.5f, 0.5f));
        owner->setContentSize(Size(20, 10));
        parent->addChild(owner);
        component = LayoutComponent::bindLayoutComponent(owner);
    }
    Node* parent = nullptr;
    Node* owner = nullptr;
    LayoutComponent* component = nullptr;
};
}  // namespace

TEST_F(LayoutComponentTest, BindingTwiceGivesTheSameComponent) {
    EXPECT_EQ(LayoutComponent::bindLayoutComponent(owner), component);
    EXPECT_EQ(owner->getComponent("__ui_layout"), component);
}

TEST_F(LayoutComponentTest, EdgesAndMarginsPlaceTheOwner) {
    using H = LayoutComponent::HorizontalEdge;
    using V = LayoutComponent::VerticalEdge;
    component->setHorizontalEdge(H::Right);
    component->setRightMargin(10);
    component->setVerticalEdge(V::Top);
    component->setTopMargin(5);
    component->refreshLayout();
    EXPECT_EQ(owner->getPosition(), Vec2(180, 90));  // 200 - (10 + 10), 100 - (5 + 5)

    // Margins set last replace what the percent setters computed.
    component->setPercentWidthEnabled(true);
    component->setPercentWidth(0.5f);
    component->setHorizontalEdge(H::Left);
    component->setLeftMargin(4);
    component->setVerticalEdge(V::Bottom);
    component->setBottomMargin(6);
    component->refreshLayout();
    // Half of 200 is 100, and the margins are applied to that new width: x is 4 + 50 = 54 and y is
    // 6 + 5 = 11.
    EXPECT_TRUE(sizeIs(owner->getContentSize(), 100, 10));
    EXPECT_EQ(owner->getPosition(), Vec2(54, 11));
}

TEST_F(LayoutComponentTest, StretchingBetweenMarginsThatOverlapGivesZeroWidth) {
    component->setHorizontalEdge(LayoutComponent::HorizontalEdge::Center);
    component->setStretchWidthEnabled(true);
    component->setLeftMargin(120);
    component->setRightMargin(100);
    // 200 - 120 - 100 is -20, which is raised to 0. With no width the anchor adds nothing, so x is
    // the left margin.
    component->refreshLayout();
    EXPECT_EQ(owner->getContentSize().width, 0);
    EXPECT_EQ(owner->getPositionX(), 120);
}

TEST_F(LayoutComponentTest, PositionFractionOnACentreEdgeMovesAtOnceAndRefreshesMargins) {
    component->setHorizontalEdge(LayoutComponent::HorizontalEdge::Center);
    // Setting the fraction moves the owner without a refresh: 0.25 of 200 is 50. The margins are
    // then measured from its edges, 50 - 10 = 40 on the left and 200 - 60 = 140 on the right.
    component->setPositionPercentX(0.25f);
    EXPECT_EQ(owner->getPositionX(), 50);
    EXPECT_EQ(component->getLeftMargin(), 40);
    EXPECT_EQ(component->getRightMargin(), 140);
}

TEST_F(LayoutComponentTest, EdgesAndPositionFractionsExcludeEachOther) {
    component->setPositionPercentXEnabled(true);
    // Edge and fraction would both decide x, so the one set last wins: choosing an edge turns the
    // fraction off, and turning the fraction on resets the edge to None.
    component->setHorizontalEdge(LayoutComponent::HorizontalEdge::Left);
    EXPECT_FALSE(component->isPositionPercentXEnabled());
    component->setPositionPercentXEnabled(true);
    EXPECT_EQ(component->getHorizontalEdge(), LayoutComponent::HorizontalEdge::None);

    component->setStretchWidthEnabled(true);
    component->setUsingPercentContentSize(true);  // leaves stretch on
    EXPECT_TRUE(component->isStretchWidthEnabled() && component->isPercentWidthEnabled());
    // Unlike the call above, this setter switches stretching off, so the two ways to turn percent
    // width on are not interchangeable.
    component->setPercentWidthEnabled(true);
    EXPECT_FALSE(component->isStretchWidthEnabled());
}

TEST_F(LayoutComponentTest, ARefreshRunsDownTheTreeAndDoesNothingWithoutAParent) {
    Node* inner = Node::create();
    inner->setAnchorPoint(Vec2::ZERO);
    owner->addChild(inner);
    LayoutComponent* innerComponent = LayoutComponent::bindLayoutComponent(inner);
    innerComponent->setPercentWidthEnabled(true);
    innerComponent->setPercentWidth(1);
    component->setPercentWidthEnabled(true);
    component->setPercentWidth(0.5f);
    // The owner has to be sized first: 0.5 of 200 is 100, and inner takes the whole of that. Inner
    // first would have given the old 20.
    component->refreshLayout();
    EXPECT_EQ(inner->getContentSize().width, 100);

    Node* orphan = Node::create();
    orphan->setPosition(3, 4);
    LayoutComponent* lonely = LayoutComponent::bindLayoutComponent(orphan);
    lonely->setHorizontalEdge(LayoutComponent::HorizontalEdge::Right);
    lonely->refreshLayout();
    EXPECT_EQ(orphan->getPosition(), Vec2(3, 4));
}

namespace {
class PageViewComponentTest : public quillon::testing::UITest {};
}  // namespace

TEST_F(PageViewComponentTest, ARefreshOfAPageViewLaysItOutFirstThenThePagesInsideIt) {
    Layout* root = Layout::create();
    root->setContentSize(Size(100, 100));
    scene->addChild(root);
    PageView* pages = PageView::create();
    pages->setContentSize(Size(60, 40));
    root->addChild(pages);
    Layout* page = Layout::create();
    pages->addPage(page);
    Node* inner = Node::create();
    inner->setAnchorPoint(Vec2::ZERO);
    page->addChild(inner);
    LayoutComponent* innerComponent = LayoutComponent::bindLayoutComponent(inner);
    innerComponent->setPercentWidthEnabled(true);
    innerComponent->setPercentWidth(0.5f);
    LayoutComponent* component = LayoutComponent::bindLayoutComponent(pages);
    component->setPercentWidthEnabled(true);
    component->setPercentWidth(0.8f);
    // 0.8 of 100 makes the page view 80 wide, the page follows, and inner takes half of it, 40.
    // Had inner been measured against the old 60, it would be 30.
    component->refreshLayout();
    // The page took the page view's new size before its own components ran.
    EXPECT_EQ(page->getContentSize().width, 80);
    EXPECT_EQ(inner->getContentSize().width, 40);
}
