// The widget base: size model (custom, ignored, percent, unified), the three looks, flipping,
// layout parameters per kind, and cloning of a widget tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UIFixture.h"
#include "quillon/base/QLCreate.h"
#include "quillon/base/QLObjectFactory.h"
#include "quillon/ui/UIButton.h"
#include "quillon/ui/UILayout.h"
#include "quillon/ui/UIWidget.h"

using namespace quillon;
using namespace quillon::ui;
using quillon::testing::sizeIs;
using quillon::testing::SceneTest;
using quillon::testing::UITest;

namespace {

// A widget whose drawing node has a natural size, and which records its hooks.
class ProbeWidget : public Widget {
public:
    // Stores the size before init runs, so that a size init measures is the requested one and not
    // an empty default. That is why the widget cannot simply be created first and given its size
    // later.
    static ProbeWidget* create(Size rendererSize = Size(30, 20)) {
        return createAutoreleased<ProbeWidget>([&](ProbeWidget* w) {
            w->rendererSize = rendererSize;
            return w->init();
        });
    }
    Size getVirtualRendererSize() const override { return rendererSize; }
    using Widget::copyProperties;

    Size rendererSize;
    int sizeChanges = 0;
    int adapts = 0;
    std::vector<std::string> looks;

protected:
    // The base goes first, so its own handling of a new size stays in force and the counter only
    // observes it.
    void onSizeChanged() override {
        Widget::onSizeChanged();
        ++sizeChanges;
    }
    // Counts the calls only, since the probe has no drawing node to fit.
    void adaptRenderers() override { ++adapts; }
    void onPressStateChangedToNormal() override { looks.push_back("normal"); }
    void onPressStateChangedToPressed() override { looks.push_back("pressed"); }
    void onPressStateChangedToDisabled() override { looks.push_back("disabled"); }
    // Passes the size on; without it a clone would fall back to the default 30 x 20.
    Widget* createCloneInstance() override { return ProbeWidget::create(rendererSize); }
};

class WidgetTest : public SceneTest {};
// For tests that need entered nodes or drawn frames: percent sizes take effect and renderers are
// fitted only there.
class RunningWidgetTest : public UITest {};

}  // namespace

TEST_F(WidgetTest, InitCentresTheAnchorIgnoresSizeAndShowsTheNormalLook) {
    ProbeWidget* w = ProbeWidget::create();
    EXPECT_EQ(w->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_TRUE(w->isIgnoreContentAdaptWithSize());
    EXPECT_TRUE(sizeIs(w->getContentSize(), 30, 20));  // the renderer's size
    // Init shows the normal look exactly once, without any press.
    EXPECT_EQ(w->looks, std::vector<std::string>{"normal"});
    EXPECT_EQ(w->getDescription(), "Widget");
    EXPECT_FALSE(w->isTouchEnabled());
    EXPECT_FALSE(w->isSwallowingTouches());
}

TEST_F(WidgetTest, SettingTheSameContentSizeTwiceResizesOnce) {
    ProbeWidget* w = ProbeWidget::create();
    w->ignoreContentAdaptWithSize(false);
    // The baseline is taken after the mode switch, so resizes from creation or from the switch do
    // not count.
    const int before = w->sizeChanges;
    w->setContentSize(Size(50, 40));
    w->setContentSize(Size(50, 40));
    EXPECT_EQ(w->sizeChanges, before + 1);
}

TEST_F(WidgetTest, IgnoreSizeKeepsTheRendererSizeAndStoresTheCustomSize) {
    ProbeWidget* w = ProbeWidget::create();
    // While the size is ignored, the new size goes into the custom size only, and the content size
    // stays at the renderer's 30 x 20.
    w->setContentSize(Size(100, 100));
    EXPECT_TRUE(sizeIs(w->getContentSize(), 30, 20));
    EXPECT_TRUE(sizeIs(w->getCustomSize(), 100, 100));
    w->ignoreContentAdaptWithSize(false);
    EXPECT_TRUE(sizeIs(w->getContentSize(), 100, 100));
    // On again stores the renderer's size as the custom size, so off keeps it.
    w->ignoreContentAdaptWithSize(true);
    w->ignoreContentAdaptWithSize(false);
    EXPECT_TRUE(sizeIs(w->getContentSize(), 30, 20));

    ProbeWidget* unified = ProbeWidget::create();
    unified->setUnifiedSizeEnabled(true);
    unified->setContentSize(Size(70, 10));
    EXPECT_TRUE(sizeIs(unified->getContentSize(), 70, 10));
    // With the unified size on, ignoring no longer brings back the renderer's size: 70 x 10 stays
    // instead of 30 x 20.
    unified->ignoreContentAdaptWithSize(true);
    EXPECT_TRUE(sizeIs(unified->getContentSize(), 70, 10));
}

TEST_F(RunningWidgetTest, PercentSizeAndPositionFollowTheWidgetParent) {
    Layout* parent = Layout::create();
    parent->setContentSize(Size(200, 100));
    scene->addChild(parent);
    ProbeWidget* child = ProbeWidget::create();
    child->ignoreContentAdaptWithSize(false);
    // The parent is already in the running scene, so the child enters at once and the percent
    // settings below act immediately.
    parent->addChild(child);

    child->setSizeType(Widget::SizeType::PERCENT);
    // Fractions of the 200 x 100 parent: 200 * 0.5 = 100 and 100 * 0.25 = 25.
    child->setSizePercent(Vec2(0.5f, 0.25f));
    EXPECT_TRUE(sizeIs(child->getContentSize(), 100, 25));
    // An absolute position also updates the stored fractions, 50 / 200 = 0.25 and 50 / 100 = 0.5.
    child->setPosition(Vec2(50, 50));
    EXPECT_EQ(child->getPositionPercent(), Vec2(0.25f, 0.5f));

    child->setPositionType(Widget::PositionType::PERCENT);
    // Now the fraction leads and the position follows; (1, 1) is the parent's upper right corner.
    child->setPositionPercent(Vec2(1, 1));
    EXPECT_EQ(child->getPosition(), Vec2(200, 100));

    // The parent grows: the child follows its fractions.
    parent->setContentSize(Size(400, 200));
    EXPECT_TRUE(sizeIs(child->getContentSize(), 200, 50));
    EXPECT_EQ(child->getPosition(), Vec2(400, 200));
}

TEST_F(RunningWidgetTest, ParentsWithoutSizeGiveZeroFractionsAndPlainParentsLeaveThePercent) {
    Layout* empty = Layout::create();  // 0 x 0
    scene->addChild(empty);
    ProbeWidget* child = ProbeWidget::create();
    child->ignoreContentAdaptWithSize(false);
    empty->addChild(child);
    // 40 divided by a parent width of 0 would be infinite, so the fraction is kept at 0 instead.
    child->setContentSize(Size(40, 40));
    child->setPosition(Vec2(10, 10));
    EXPECT_EQ(child->getSizePercent(), Vec2(0, 0));
    EXPECT_EQ(child->getPositionPercent(), Vec2(0, 0));

    Node* plain = Node::create();
    plain->setContentSize(Size(100, 100));
    scene->addChild(plain);
    ProbeWidget* underPlain = ProbeWidget::create();
    plain->addChild(underPlain);
    // Under a widget of this size the fractions would be (0.5, 0.5). A plain node does not count
    // as a parent for percentages, so they stay at 0.
    underPlain->setPosition(Vec2(50, 50));
    EXPECT_EQ(underPlain->getPositionPercent(), Vec2(0, 0));
}

TEST_F(RunningWidgetTest, PercentSizeOfAWidgetNotRunningTakesEffectOnEnter) {
    Layout* parent = Layout::create();
    parent->setContentSize(Size(200, 100));
    ProbeWidget* percent = ProbeWidget::create();
    percent->ignoreContentAdaptWithSize(false);
    percent->setContentSize(Size(10, 10));
    percent->setSizeType(Widget::SizeType::PERCENT);
    percent->setSizePercent(Vec2(0.5f, 0.5f));
    EXPECT_TRUE(sizeIs(percent->getCustomSize(), 10, 10));  // not running: kept
    ProbeWidget* absolute = ProbeWidget::create();
    absolute->ignoreContentAdaptWithSize(false);
    absolute->setContentSize(Size(20, 50));
    // In absolute mode this fraction does not last: on entering it is worked out again from the
    // size, 20 / 200 = 0.1 and 50 / 100 = 0.5.
    absolute->setSizePercent(Vec2(0.9f, 0.9f));
    parent->addChild(percent);
    parent->addChild(absolute);
    // Adding the parent enters the whole subtree, which is when the percent child gets half of 200
    // x 100 and drops its 10 x 10.
    scene->addChild(parent);  // enters
    EXPECT_TRUE(sizeIs(percent->getContentSize(), 100, 50));
    EXPECT_TRUE(sizeIs(absolute->getContentSize(), 20, 50));
    EXPECT_EQ(absolute->getSizePercent(), Vec2(0.1f, 0.5f));
}

TEST_F(WidgetTest, BrightStatesRunExactlyOneHookEach) {
    ProbeWidget* w = ProbeWidget::create();
    // Drops the normal look recorded by init, so the list holds only what the calls below cause.
    w->looks.clear();
    w->setHighlighted(true);
    // Already highlighted, so no hook runs. This is the one call of the seven that leaves no entry
    // in the list.
    w->setHighlighted(true);
    w->setHighlighted(false);
    w->setEnabled(false);
    w->setHighlighted(true);  // not bright: the disabled look again
    w->setEnabled(true);
    w->setEnabled(true);  // the normal hook runs even when already normal
    EXPECT_EQ(w->looks, (std::vector<std::string>{"pressed", "normal", "disabled", "disabled", "normal", "normal"}));
}

TEST_F(WidgetTest, FlippingNegatesTheStoredScaleOnly) {
    ProbeWidget* w = ProbeWidget::create();
    w->setScaleX(2);
    w->setFlippedX(true);
    EXPECT_EQ(w->getScaleX(), 2);
    // The qualified call goes past the widget's override to the scale that is really drawn. The
    // widget's own getter hides the sign, so callers never see the flip.
    EXPECT_EQ(w->Node::getScaleX(), -2);
    // Flipping twice the same way must not negate again, which would turn the widget back.
    w->setFlippedX(true);
    EXPECT_EQ(w->Node::getScaleX(), -2);
    w->setFlippedY(true);
    // Setting the scale after flipping keeps both flips, so the stored values become -3 while the
    // widget still reports 3.
    w->setScale(3);
    EXPECT_EQ(w->Node::getScaleX(), -3);
    EXPECT_EQ(w->Node::getScaleY(), -3);
    EXPECT_EQ(w->getScale(), 3);
    w->setFlippedX(false);
    EXPECT_EQ(w->Node::getScaleX(), 3);

    // With different scales there is no single answer: getScale gives the x value and the mismatch
    // is reported once.
    w->setScale(1, 2);
    EXPECT_EQ(w->getScale(), 1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "scaleX should be equal to scaleY.");
}

TEST_F(WidgetTest, OneLayoutParameterPerKindTheLastSetIsCurrent) {
    ProbeWidget* w = ProbeWidget::create();
    EXPECT_EQ(w->getLayoutParameter(), nullptr);
    // A null parameter is accepted and leaves the widget without one.
    w->setLayoutParameter(nullptr);
    auto* linear = LinearLayoutParameter::create();
    auto* relative = RelativeLayoutParameter::create();
    w->setLayoutParameter(linear);
    w->setLayoutParameter(relative);
    EXPECT_EQ(w->getLayoutParameter(), relative);
    auto* linear2 = LinearLayoutParameter::create();
    // The extra reference keeps the object alive for the count below, independently of the widget,
    // and must be paired with the release at the end.
    linear2->retain();
    // A second linear parameter becomes current again, although a relative one was set in between.
    w->setLayoutParameter(linear2);
    EXPECT_EQ(w->getLayoutParameter(), linear2);
    EXPECT_EQ(linear2->getReferenceCount(), 3u);  // the pool's, the test's and the widget's
    linear2->release();
}

TEST_F(WidgetTest, LayoutParameterDefaultsClonesAndCopies) {
    auto* linear = LinearLayoutParameter::create();
    EXPECT_EQ(linear->getGravity(), LinearLayoutParameter::LinearGravity::NONE);
    EXPECT_EQ(linear->getLayoutType(), LayoutParameter::Type::LINEAR);
    EXPECT_TRUE(linear->getMargin().equals(Margin::ZERO));
    auto* relative = RelativeLayoutParameter::create();
    EXPECT_EQ(relative->getLayoutType(), LayoutParameter::Type::RELATIVE);
    EXPECT_EQ(relative->getAlign(), RelativeLayoutParameter::RelativeAlign::NONE);
    EXPECT_TRUE(relative->getRelativeName().empty() && relative->getRelativeToWidgetName().empty());
    EXPECT_FALSE(relative->_put);

    relative->setMargin(Margin(1, 2, 3, 4));
    relative->setAlign(RelativeLayoutParameter::RelativeAlign::LOCATION_BELOW_CENTER);
    relative->setRelativeName("me");
    relative->setRelativeToWidgetName("you");
    // Set to true so that the check on the copy means something: the flag is working state and a
    // clone starts with it off.
    relative->_put = true;
    // The cast checks that cloning keeps the actual class; a plain base parameter would have no
    // align or names to copy.
    auto* copy = dynamic_cast<RelativeLayoutParameter*>(relative->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, relative);
    EXPECT_FALSE(copy->_put);
    EXPECT_EQ(copy->getAlign(), RelativeLayoutParameter::RelativeAlign::LOCATION_BELOW_CENTER);
    EXPECT_EQ(copy->getRelativeName(), "me");
    EXPECT_EQ(copy->getRelativeToWidgetName(), "you");
    const Margin& m = copy->getMargin();
    EXPECT_TRUE(m.left == 1 && m.top == 2 && m.right == 3 && m.bottom == 4);

    linear->setGravity(LinearLayoutParameter::LinearGravity::RIGHT);
    // The margin belongs to the shared base, so it crosses over. Gravity has no counterpart in the
    // relative kind and must stay RIGHT.
    linear->copyProperties(relative);  // another class: the margin only
    EXPECT_TRUE(linear->getMargin().equals(Margin(1, 2, 3, 4)));
    EXPECT_EQ(linear->getGravity(), LinearLayoutParameter::LinearGravity::RIGHT);
}

TEST_F(WidgetTest, CloneCopiesWidgetChildrenPropertiesAndFreshParameters) {
    ProbeWidget* model = ProbeWidget::create();
    model->ignoreContentAdaptWithSize(false);
    model->setContentSize(Size(40, 30));
    model->setPosition(Vec2(5, 6));
    model->setTag(7);
    model->setName("model");
    model->setActionTag(9);
    model->setRotationSkewX(10);
    model->setRotationSkewY(20);
    // Set before the scale, so the stored scale is -2. The copy has to show a flip and a scale of
    // 2, which fails if the signed value is copied as the scale.
    model->setFlippedX(true);
    model->setScaleX(2);
    model->setColor(Color3B(1, 2, 3));
    model->setOpacity(100);
    model->setEnabled(false);
    int clicks = 0;
    model->addClickEventListener([&](Ref*) { ++clicks; });
    auto* parameter = LinearLayoutParameter::create();
    parameter->setGravity(LinearLayoutParameter::LinearGravity::CENTER_HORIZONTAL);
    model->setLayoutParameter(parameter);
    model->addChild(ProbeWidget::create());
    model->addChild(Node::create());  // not a widget: not copied

    auto* copy = dynamic_cast<ProbeWidget*>(model->clone());
    ASSERT_NE(copy, nullptr);
    // The model has two children, and only the widget among them is cloned.
    EXPECT_EQ(copy->getChildrenCount(), 1);
    EXPECT_NE(dynamic_cast<ProbeWidget*>(copy->getChildren().at(0)), nullptr);
    EXPECT_TRUE(sizeIs(copy->getContentSize(), 40, 30));
    EXPECT_EQ(copy->getPosition(), Vec2(5, 6));
    EXPECT_EQ(copy->getTag(), 7);
    EXPECT_EQ(copy->getName(), "model");
    EXPECT_EQ(copy->getActionTag(), 9);
    EXPECT_EQ(copy->getRotationSkewX(), 10);
    EXPECT_EQ(copy->getRotationSkewY(), 20);
    EXPECT_TRUE(copy->isFlippedX());
    EXPECT_EQ(copy->getScaleX(), 2);
    EXPECT_EQ(copy->getColor(), Color3B(1, 2, 3));
    EXPECT_EQ(copy->getOpacity(), 100);
    EXPECT_FALSE(copy->isEnabled());
    auto* copiedParameter = dynamic_cast<LinearLayoutParameter*>(copy->getLayoutParameter());
    ASSERT_NE(copiedParameter, nullptr);
    // The copy gets its own parameter with equal values, so changing one widget's layout later
    // does not move the other.
    EXPECT_NE(copiedParameter, parameter);
    EXPECT_EQ(copiedParameter->getGravity(), LinearLayoutParameter::LinearGravity::CENTER_HORIZONTAL);
}

TEST_F(RunningWidgetTest, AnInvisibleWidgetSkipsFittingItsRenderers) {
    ProbeWidget* w = ProbeWidget::create();
    scene->addChild(w);
    step();
    // The number of fittings up to here is not fixed, so later checks compare with this baseline.
    const int afterVisible = w->adapts;
    EXPECT_GT(afterVisible, 0);
    w->setVisible(false);
    step(2);
    // Two frames pass without a fitting, because a hidden widget's renderers are not seen.
    EXPECT_EQ(w->adapts, afterVisible);
    w->setVisible(true);
    step();
    // Exactly one fitting happens in the first visible frame, which brings the renderers up to
    // date.
    EXPECT_EQ(w->adapts, afterVisible + 1);
}

TEST_F(RunningWidgetTest, WidgetsAreMadeByTheirClassWordsAndTheBaseIsNot) {
    for (const char* word : {"Button", "CheckBox", "ImageView", "Layout", "LoadingBar", "Slider"}) {
        // The cast also fails if the factory returns null, so the assertion covers an unknown word
        // as well as an object of the wrong kind.
        auto* made = dynamic_cast<Widget*>(ObjectFactory::getInstance()->createObject(word));
        ASSERT_NE(made, nullptr) << word;
        EXPECT_EQ(made->getDescription(), word);
    }
    EXPECT_NE(dynamic_cast<Button*>(ObjectFactory::getInstance()->createObject("Button")), nullptr);
    // Words the factory does not make give null rather than some fallback object.
    EXPECT_EQ(ObjectFactory::getInstance()->createObject("Widget"), nullptr);
    EXPECT_EQ(ObjectFactory::getInstance()->createObject("Scale9Sprite"), nullptr);
}

TEST_F(WidgetTest, EdgesAreTheRectangleInTheParentsSpace) {
    ProbeWidget* w = ProbeWidget::create(Size(40, 20));
    w->setPosition(Vec2(100, 50));  // anchor (0.5, 0.5)
    // Half the size lies on each side of the centre: 100 - 20 = 80 and 100 + 20 = 120 across, 50 -
    // 10 = 40 and 50 + 10 = 60 upwards.
    EXPECT_EQ(w->getLeftEdge(), 80);
    EXPECT_EQ(w->getRightEdge(), 120);
    EXPECT_EQ(w->getBottomEdge(), 40);
    EXPECT_EQ(w->getTopEdge(), 60);
}
