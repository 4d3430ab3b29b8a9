// The view tree: ordering of subviews and their layers, moves between parents, hooks, tags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "phone/foundation/Error.h"
#include "phone/ui/View.h"
#include "UIErrorAssertions.h"

using namespace phone;

namespace {

ViewPtr tagged(int tag) {
    auto v = std::make_shared<View>(Rect(0, 0, 10, 10));
    v->setTag(tag);
    return v;
}

std::vector<int> tags(const View& v) {
    std::vector<int> out;
    for (auto& s : v.subviews()) out.push_back(s->tag());
    return out;
}

// The subviews' layers keep the subviews' order among the sublayers.
bool layersFollowSubviews(const View& v) {
    std::vector<Layer*> viewLayers;
    for (auto& l : v.layer()->sublayers())
        for (auto& s : v.subviews())
            if (s->layer().get() == l.get()) viewLayers.push_back(l.get());
    if (viewLayers.size() != v.subviews().size()) return false;
    for (size_t i = 0; i < viewLayers.size(); ++i)
        if (viewLayers[i] != v.subviews()[i]->layer().get()) return false;
    return true;
}

}  // namespace

TEST(ViewHierarchy, InsertAtIndexPlacesViewAndPastTheEndAppends) {
    struct Case {
        size_t index;
        std::vector<int> want;
    };
    for (const Case& c : {Case{0, {9, 1, 2, 3}}, Case{2, {1, 2, 9, 3}}, Case{3, {1, 2, 3, 9}},
                          Case{7, {1, 2, 3, 9}}}) {
        View root;
        for (int t : {1, 2, 3}) root.addSubview(tagged(t));
        root.insertSubviewAtIndex(tagged(9), c.index);
        EXPECT_EQ(tags(root), c.want) << "index " << c.index;
        EXPECT_TRUE(layersFollowSubviews(root)) << "index " << c.index;
    }
}

TEST(ViewHierarchy, MovingAnExistingSubviewCountsTheListWithoutIt) {
    View root;
    std::vector<ViewPtr> v;
    for (int t : {1, 2, 3, 4}) {
        v.push_back(tagged(t));
        root.addSubview(v.back());
    }
    root.insertSubviewAtIndex(v[0], 2);
    EXPECT_EQ(tags(root), (std::vector<int>{2, 3, 1, 4}));
    root.insertSubviewAboveSubview(v[3], v[1].get());
    EXPECT_EQ(tags(root), (std::vector<int>{2, 4, 3, 1}));
    root.insertSubviewBelowSubview(v[1], v[0].get());
    EXPECT_EQ(tags(root), (std::vector<int>{4, 3, 2, 1}));
    root.bringSubviewToFront(v[3].get());
    root.sendSubviewToBack(v[0].get());
    EXPECT_EQ(tags(root), (std::vector<int>{1, 3, 2, 4}));
    EXPECT_TRUE(layersFollowSubviews(root));
    // An unknown sibling: above goes on top, below goes to the back.
    View stranger;
    auto top = tagged(7), back = tagged(8);
    root.insertSubviewAboveSubview(top, &stranger);
    root.insertSubviewBelowSubview(back, &stranger);
    EXPECT_EQ(tags(root), (std::vector<int>{8, 1, 3, 2, 4, 7}));
    EXPECT_TRUE(layersFollowSubviews(root));
}

TEST(ViewHierarchy, ViewLayersStayBetweenForeignSublayersInOrder) {
    View root;
    auto a = tagged(1), b = tagged(2);
    root.addSubview(a);
    auto decoration = std::make_shared<Layer>();
    root.layer()->addSublayer(decoration);
    root.addSubview(b);
    root.insertSubviewAtIndex(tagged(3), 1);  // between a and b
    EXPECT_EQ(tags(root), (std::vector<int>{1, 3, 2}));
    EXPECT_TRUE(layersFollowSubviews(root));
    EXPECT_EQ(root.layer()->sublayers().size(), 4u);
}

TEST(ViewHierarchy, AddingToAnotherParentMovesTheViewAndCallsHooks) {
    struct Spy : View {
        std::vector<std::string>* log;
        explicit Spy(std::vector<std::string>* l) : log(l) {}
        void willMoveToSuperview(View* s) override { log->push_back(s ? "will:" + std::to_string(s->tag()) : "will:none"); }
        void didMoveToSuperview() override {
            log->push_back(superview() ? "did:" + std::to_string(superview()->tag()) : "did:none");
        }
    };
    std::vector<std::string> log;
    auto first = tagged(1), second = tagged(2);
    auto spy = std::make_shared<Spy>(&log);
    first->addSubview(spy);
    second->addSubview(spy);
    EXPECT_TRUE(first->subviews().empty());
    EXPECT_EQ(spy->superview(), second.get());
    EXPECT_EQ(spy->layer()->superlayer(), second->layer().get());
    spy->removeFromSuperview();
    EXPECT_EQ(spy->superview(), nullptr);
    EXPECT_EQ(spy->layer()->superlayer(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"will:1", "did:1", "will:2", "did:2", "will:none", "did:none"}));
}

TEST(ViewHierarchy, CyclesAreRefused) {
    auto a = tagged(1), b = tagged(2);
    a->addSubview(b);
    EXPECT_UI_ERROR(b->addSubview(a), UiError::InvalidHierarchy);
    EXPECT_UI_ERROR(a->addSubview(a), UiError::InvalidHierarchy);
    EXPECT_UI_ERROR(a->addSubview(nullptr), UiError::InvalidHierarchy);
    EXPECT_EQ(b->superview(), a.get());
}

TEST(ViewHierarchy, RemovedViewOutlivesTheCallAndDestroyedParentLetsChildrenGo) {
    auto child = tagged(5);
    {
        auto parent = tagged(1);
        parent->addSubview(child);
        ASSERT_EQ(child->superview(), parent.get());
    }
    EXPECT_EQ(child->superview(), nullptr);
    EXPECT_EQ(child->layer()->superlayer(), nullptr);

    // A view removing itself while only its parent holds it stays alive until the call returns.
    auto parent = tagged(1);
    parent->addSubview(tagged(2));
    View* only = parent->subviews()[0].get();
    only->removeFromSuperview();
    EXPECT_TRUE(parent->subviews().empty());
}

TEST(ViewHierarchy, ViewWithTagSearchesDepthFirstIncludingItself) {
    auto root = tagged(1);
    auto a = tagged(2), b = tagged(3), deep = tagged(3);
    root->addSubview(a);
    root->addSubview(b);
    a->addSubview(deep);
    EXPECT_EQ(root->viewWithTag(1), root.get());
    EXPECT_EQ(root->viewWithTag(3), deep.get());
    EXPECT_EQ(root->viewWithTag(42), nullptr);
}

TEST(ViewHierarchy, RouterEventsClimbUnchangedToTheHandler) {
    struct Handler : View {
        std::string name;
        int item = 0;
        void routerEventWithName(const std::string& n, const UserInfo& info) override {
            name = n;
            if (auto* i = userInfoValue<int>(info, "item")) item = *i;
        }
    };
    auto handler = std::make_shared<Handler>();
    auto middle = std::make_shared<View>(), leaf = std::make_shared<View>();
    handler->addSubview(middle);
    middle->addSubview(leaf);
    leaf->routerEventWithName("ZRRecordTapEvent", {{"item", 7}});
    EXPECT_EQ(handler->name, "ZRRecordTapEvent");
    EXPECT_EQ(handler->item, 7);
    // At the end of the chain an event is dropped without harm.
    auto lonely = std::make_shared<View>();
    lonely->routerEventWithName("NobodyEvent");
}

TEST(ViewHierarchy, FirstResponderHandsOverAndResignsOnRemoval) {
    struct Field : View {
        bool canBecomeFirstResponder() const override { return true; }
    };
    struct Stubborn : Field {
        bool canResignFirstResponder() const override { return false; }
    };
    auto root = std::make_shared<View>();
    auto a = std::make_shared<Field>(), b = std::make_shared<Field>();
    root->addSubview(a);
    root->addSubview(b);
    EXPECT_FALSE(root->becomeFirstResponder());
    EXPECT_TRUE(a->becomeFirstResponder());
    EXPECT_TRUE(b->becomeFirstResponder());
    EXPECT_FALSE(a->isFirstResponder());
    EXPECT_TRUE(b->isFirstResponder());
    b->removeFromSuperview();
    EXPECT_EQ(Responder::currentFirstResponder(), nullptr);

    auto s = std::make_shared<Stubborn>();
    root->addSubview(s);
    ASSERT_TRUE(s->becomeFirstResponder());
    EXPECT_FALSE(a->becomeFirstResponder());
    EXPECT_TRUE(s->isFirstResponder());
    s.reset();  // still held by root
    root.reset();
    EXPECT_EQ(Responder::currentFirstResponder(), nullptr);
}

TEST(ViewHierarchy, UnhandledTouchesClimbToAnAncestorWithLocationsInItsSpace) {
    struct Catcher : View {
        using View::View;
        Point began;
        int ended = 0;
        void touchesBegan(const TouchSet& touches, const Event*) override { began = touches[0]->locationInView(this); }
        void touchesEnded(const TouchSet&, const Event*) override { ++ended; }
    };
    auto root = std::make_shared<View>(Rect(0, 0, 300, 300));
    auto catcher = std::make_shared<Catcher>(Rect(100, 100, 100, 100));
    auto plain = std::make_shared<View>(Rect(10, 10, 50, 50));
    root->addSubview(catcher);
    catcher->addSubview(plain);
    catcher->setBounds(Rect(0, 20, 100, 100));  // scrolled
    auto touch = std::make_shared<Touch>(Point(130, 135), TouchPhase::Began);
    ASSERT_EQ(root->hitTest(Point(130, 135)), plain.get());
    plain->touchesBegan({touch}, nullptr);
    EXPECT_EQ(catcher->began, Point(30, 55));
    EXPECT_EQ(touch->locationInView(plain.get()), Point(20, 45));
    touch->moveTo(Point(131, 141), TouchPhase::Ended, 1);
    EXPECT_EQ(touch->previousLocationInView(nullptr), Point(130, 135));
    plain->touchesEnded({touch}, nullptr);
    EXPECT_EQ(catcher->ended, 1);
}
