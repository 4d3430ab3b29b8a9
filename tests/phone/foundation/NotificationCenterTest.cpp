/*
 * Exercises the notification centre: which observers a post reaches, how they are removed, and
 * what happens when observers change the centre while it is delivering. Posting is synchronous, so
 * each test can compare a recorded list or counter right after the post. Observers can be removed
 * by the token that registering returns or by an owner address. The callbacks capture local
 * variables by reference, so they must not outlive their test; this matters for the shared default
 * centre.
 */
#include "phone/foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace phone;

namespace {
// A payload type of the test's own, to show that any object can travel with a notification.
struct Card {
    std::string name;
};
}  // namespace

TEST(NotificationCenterTest, DeliversNameObjectAndUserInfoToMatchingObservers) {
    NotificationCenter center;
    auto card = std::make_shared<Card>(Card{"跑步"});
    std::vector<std::string> got;
    center.addObserver("ZRAddCanlendarCardNotification", [&](const Notification& n) {
        // The type asked for must be the type posted, here the shared_ptr itself and not Card. A
        // mismatch gives null, as the string request on an int shows further down.
        auto c = n.objectAs<std::shared_ptr<Card>>();
        ASSERT_NE(c, nullptr);
        got.push_back("any:" + (*c)->name);
    });
    // The last argument limits delivery to one object, compared by address. A posted shared_ptr
    // counts as the object it points to, so card.get() matches, while &got in the next
    // registration does not.
    center.addObserver("ZRAddCanlendarCardNotification", [&](const Notification&) { got.push_back("filtered"); },
                       card.get());
    center.addObserver("ZRAddCanlendarCardNotification", [&](const Notification&) { got.push_back("other"); },
                       &got);
    center.addObserver("ZRRunningResultDidChangeNotification", [&](const Notification& n) {
        got.push_back("run:" + std::to_string(*n.objectAs<int>()) + ":" + n.userInfo.value("k", ""));
        EXPECT_EQ(n.objectAs<std::string>(), nullptr);
    });
    center.post("ZRAddCanlendarCardNotification", card);
    center.post("ZRRunningResultDidChangeNotification", 0, Json{{"k", "v"}});
    center.post("Unobserved");
    EXPECT_EQ(got, (std::vector<std::string>{"any:跑步", "filtered", "run:0:v"}));
}

TEST(NotificationCenterTest, RemovingByTokenOrOwnerStopsDelivery) {
    NotificationCenter center;
    int owner = 0, a = 0, b = 0, all = 0;
    auto ta = center.addObserver("A", [&](const Notification&) { ++a; }, nullptr, &owner);
    center.addObserver("B", [&](const Notification&) { ++b; }, nullptr, &owner);
    auto tall = center.addObserver("", [&](const Notification&) { ++all; });
    center.post("A");
    center.post("B");
    center.removeObserver(ta);
    center.removeObserver(ta);  // twice is harmless
    center.post("A");
    // Removes just the owner's observer for "B"; its observer for "A" is already gone through the
    // token.
    center.removeObserver(&owner, "B");
    center.post("B");
    center.removeObserver(tall);
    center.post("A");
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    // This observer sees posts of both names: A, B, A and B make 4, and it is removed before the
    // last A.
    EXPECT_EQ(all, 4);
    EXPECT_EQ(center.observerCount(), 0u);
}

TEST(NotificationCenterTest, ObserversRemovedOrAddedDuringAPostAreSafe) {
    NotificationCenter center;
    std::vector<std::string> got;
    // Declared before the first callback so that the callback can capture it by reference; it gets
    // its value before the post that reads it.
    ObserverToken second;
    // The callback refers to the token being initialised here. That works because it reads the
    // token during a post, after the assignment is complete.
    ObserverToken self = center.addObserver("N", [&](const Notification&) {
        got.push_back("first");
        center.removeObserver(self);    // itself, while running
        center.removeObserver(second);  // a later one: not called in this post
        center.addObserver("N", [&](const Notification&) { got.push_back("late"); });
    });
    second = center.addObserver("N", [&](const Notification&) { got.push_back("second"); });
    center.post("N");
    EXPECT_EQ(got, (std::vector<std::string>{"first"}));
    center.post("N");
    // The observer added during the first post waits until the second one, and "first" is missing
    // there because it removed itself.
    EXPECT_EQ(got, (std::vector<std::string>{"first", "late"}));
}

TEST(NotificationCenterTest, PostingInsideAnObserverIsDeliveredAtOnce) {
    auto& center = NotificationCenter::defaultCenter();
    // Its address alone serves as the key for removal, so it needs no value.
    int owner;
    std::vector<std::string> got;
    center.addObserver("Outer", [&](const Notification&) {
        got.push_back("outer");
        center.post("Inner");
        got.push_back("outer-end");
    }, nullptr, &owner);
    center.addObserver("Inner", [&](const Notification&) { got.push_back("inner"); }, nullptr, &owner);
    center.post("Outer");
    // The default centre lives on after this test, so both callbacks have to go before the locals
    // they capture do.
    center.removeObserver(&owner);
    EXPECT_EQ(got, (std::vector<std::string>{"outer", "inner", "outer-end"}));
}
