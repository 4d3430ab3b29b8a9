/*
 * Drives the feedback screen, the prompt that leads to it and the new-version card by taps and
 * typed text, while an API double answers the requests. The screen tests start from openFeedback,
 * which pushes the screen onto a navigation stack so that its leaving after a successful send can
 * be seen. The popup tests go through the one shared ZRPopupQueue, so the order in which views are
 * added and closed matters. Between a tap and its check, advance gives animations and toasts the
 * time they need.
 */
#include <gtest/gtest.h>

#include "app/Foundation/ZRHUD.h"
#include "app/Foundation/ZRPopupQueue.h"
#include "app/account/ZRFeedbackTipsView.h"
#include "app/account/ZRFeedbackViewController.h"
#include "app/account/ZRNewVersionTipsView.h"
#include "phone/ui/Application.h"
#include "tests/app/account/AccountFixture.h"

using zestrel::testing::ApiDouble;

namespace {
class FeedbackTest : public zestrel::testing::AccountTest {
protected:
    // Pushes the screen over a plain first controller, because a pop needs something beneath it to
    // return to. Layout is forced before the tests tap, so that the buttons have their frames.
    std::shared_ptr<ZRFeedbackViewController> openFeedback() {
        auto first = std::make_shared<phone::ViewController>();
        auto nav = showInNavigation(first);
        auto screen = std::make_shared<ZRFeedbackViewController>();
        nav->pushViewController(screen, false);
        window->layoutIfNeeded();
        advance(0);
        return screen;
    }
    const std::string path = ApiDouble::userAPI("feedback.shtml");
};
}  // namespace

TEST(FeedbackContactRule, EmailOrSixDigitsOrMore) {
    struct Case { const char* contact; bool ok; };
    // The cases pin the edges: five digits are too few and six are enough, and one letter among
    // them spoils the number. An address passes with a last part of two or three letters (cn, com)
    // and fails with one or five. A trailing space and full-width digits are refused too, so the
    // contact is neither trimmed nor converted.
    const Case cases[] = {
        {"12345", false},      {"123456", true},        {"12345a", false},     {"a@b.cn", true},
        {"a@b.c", false},      {"a@b.abcde", false},    {"a@bcd", false},      {"x.y+z@mail.example.com", true},
        {"a@b.cn ", false},    {"１２３４５６", false},
    };
    for (const Case& c : cases) EXPECT_EQ(ZRFeedbackViewController::isValidContact(c.contact), c.ok) << c.contact;
}

TEST_F(FeedbackTest, TextAreaIsCutToAThousandUnitsWithItsCounter) {
    auto screen = openFeedback();
    EXPECT_FALSE(screen->tipLabel()->isHidden());
    // The text view must be first responder before insertText, as it would be for a user who
    // types.
    screen->textView()->becomeFirstResponder();
    screen->textView()->insertText(std::string(1000, 'a'));
    EXPECT_EQ(screen->wordCountLabel()->text(), "1000/1000");
    EXPECT_TRUE(screen->tipLabel()->isHidden());
    screen->textView()->insertText("跑步");  // two UTF-16 units more
    screen->textView()->insertText("bcd");
    // At the limit further text is dropped whole: neither the two Chinese characters nor the later
    // letters push out any of the first 1000.
    EXPECT_EQ(screen->textView()->text(), std::string(1000, 'a'));
    EXPECT_EQ(screen->wordCountLabel()->text(), "1000/1000");
}

TEST_F(FeedbackTest, SendingChecksTheFieldsThenPostsAndPopsOrKeepsTheEntries) {
    auto screen = openFeedback();
    // Each toast takes the touches while it shows: let it go before the next tap.
    auto send = [&] {
        advance(2.5);
        tapView(*screen->commitButton());
    };
    // The checks run in a fixed order: text, then contact present, then contact well formed. Each
    // send fixes just the fault named before it, so each toast shows which check stopped it.
    send();
    EXPECT_EQ(ZRHUD::sharedView()->statusLabel()->text(), "去吐个槽吧");
    screen->textView()->becomeFirstResponder();
    screen->textView()->insertText("   ");  // only spaces count as filled
    send();
    EXPECT_EQ(ZRHUD::sharedView()->statusLabel()->text(), "留下联系方式才可以提交哦!");
    screen->textField()->becomeFirstResponder();
    screen->textField()->insertText("12345");
    send();
    EXPECT_EQ(ZRHUD::sharedView()->statusLabel()->text(), "您的联系方式好像有点问题哦~");
    EXPECT_TRUE(api.requestsTo(path).empty());

    // Typed after the "12345" already there, this makes "123456", the shortest number the contact
    // rule takes.
    screen->textField()->insertText("6");
    // Just one request fails, so the same entries can be sent again below without typing them
    // anew.
    api.failWithServerError(path, 1);
    send();
    EXPECT_TRUE(phone::ProgressHUD::isVisible());
    ASSERT_TRUE(waitFor([&] { return ZRHUD::sharedView()->statusLabel()->text() == "反馈失败"; }));
    EXPECT_EQ(screen->textField()->text(), "123456");
    errors.clear();  // the HTTP layer logs the failed request

    send();
    ASSERT_TRUE(waitFor([&] { return ZRHUD::sharedView()->statusLabel()->text() == "反馈成功"; }));
    auto req = api.lastRequest(path);
    // The three spaces arrive as typed; the content is not trimmed on its way to the server.
    EXPECT_EQ(req.params, (phone::Json{{"content", "   "}, {"contact", "123456"}}));
    // Passes for a missing token as well as for an empty one: feedback can be sent without a
    // login.
    EXPECT_FALSE(req.token.has_value() && !req.token->empty());
    advance(1);
    // A controller popped off its stack has no navigation controller any more, which is how the
    // test sees that the screen has closed.
    EXPECT_EQ(screen->navigationController(), nullptr);
}

TEST_F(FeedbackTest, PromptOpensTheFeedbackScreenOrTheReviewPageOrJustCloses) {
    auto nav = showInNavigation(std::make_shared<phone::ViewController>());
    auto& queue = ZRPopupQueue::sharedQueue();
    auto prompt = std::make_shared<ZRFeedbackTipsView>();
    queue.addView(prompt);
    advance(0.6);
    ASSERT_EQ(prompt->superview(), window.get());
    // A tap on the backdrop closes it and opens nothing.
    tap(phone::Point(10, 10));
    advance(0.6);
    EXPECT_EQ(prompt->superview(), nullptr);
    EXPECT_TRUE(queue.queue().empty());
    // One controller is the stack's starting size; the feedback button below must raise it to two.
    EXPECT_EQ(nav->viewControllers().size(), 1u);

    auto second = std::make_shared<ZRFeedbackTipsView>();
    queue.addView(second);
    advance(0.6);
    tapView(*second->feedbackButton());
    advance(0.6);
    EXPECT_EQ(second->superview(), nullptr);
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZRFeedbackViewController>(nav->viewControllers().back()));

    // The queue is shared, so each prompt has to be gone before the next is added, or the new one
    // would wait behind it.
    auto third = std::make_shared<ZRFeedbackTipsView>();
    queue.addView(third);
    advance(0.6);
    tapView(*third->likeButton());
    advance(0.6);
    EXPECT_EQ(phone::Application::shared().openedURLs().back(), ZRAppConfig::settings().appStoreReviewURL);
    EXPECT_TRUE(queue.queue().empty());
}

TEST_F(FeedbackTest, NewVersionCardGrowsWithItsNotesAndTheButtonOpensTheStore) {
    showInNavigation(std::make_shared<phone::ViewController>());
    // Without a version name nothing follows the blank in the title, and without notes the card
    // keeps its base height of 312.
    auto empty = std::make_shared<ZRNewVersionTipsView>(phone::Json::object());
    EXPECT_EQ(empty->containerView()->frame().height(), 312);
    EXPECT_EQ(empty->titleLabel()->text(), "版本升级 ");
    std::string notes;
    for (int i = 0; i < 6; ++i) notes += "修复已知问题，提升稳定性\n";
    auto longer = std::make_shared<ZRNewVersionTipsView>(phone::Json{{"versionName", "2.7"}, {"versionContent", notes}});
    EXPECT_GT(longer->containerView()->frame().height(), 312 + 60);
    // The card grows by exactly the height of the notes label: notes 100 points high would give a
    // card of 412.
    EXPECT_NEAR(longer->containerView()->frame().height(), 312 + longer->contentLabel()->frame().height(), 0.01);

    auto& queue = ZRPopupQueue::sharedQueue();
    auto next = std::make_shared<ZRFeedbackTipsView>();
    queue.addView(longer);
    queue.addView(next);
    advance(0.6);
    // needToShow stays false while a version card is up and turns true again once it has closed.
    // The prompt added second has to wait for that too, and then appears without another call.
    EXPECT_FALSE(ZRNewVersionTipsView::needToShow());
    EXPECT_EQ(next->superview(), nullptr);
    tapView(*longer->updateButton());
    advance(0.6);
    EXPECT_EQ(phone::Application::shared().openedURLs().back(), ZRAppConfig::settings().appStoreURL);
    EXPECT_TRUE(ZRNewVersionTipsView::needToShow());
    EXPECT_EQ(next->superview(), window.get());
}

TEST_F(FeedbackTest, NewVersionCardWithLongNotesStaysOnTheScreenAndTheNotesScroll) {
    showInNavigation(std::make_shared<phone::ViewController>());
    std::string notes;
    // Thirty lines are more than the card can show, so its height is bound by the screen margins
    // and no longer by the notes.
    for (int i = 1; i <= 30; ++i) notes += std::to_string(i) + ". 跑步记录页面的体验改进\n";
    auto popup = std::make_shared<ZRNewVersionTipsView>(phone::Json{{"versionName", "2.7"}, {"versionContent", notes}});
    ZRPopupQueue::sharedQueue().addView(popup);
    advance(0.6);

    const phone::Rect screen = phone::Screen::main().bounds();
    const phone::Rect card = popup->containerView()->frame();
    EXPECT_NEAR(card.minY(), ZRNewVersionTipsView::kScreenMargin, 0.01);
    EXPECT_NEAR(card.maxY(), screen.height() - ZRNewVersionTipsView::kScreenMargin, 0.01);
    EXPECT_NEAR(popup->updateButton()->frame().maxY(), card.height(), 0.01);
    auto& notesView = *popup->notesView();
    const phone::View& notesArea = notesView;  // a scroll view's own frame() is its animation step
    EXPECT_LE(notesArea.frame().maxY(), popup->updateButton()->frame().minY());
    EXPECT_LT(notesView.bounds().height(), popup->contentLabel()->frame().height());
    // The content is as large as the whole label while the visible area is lower, which is what
    // lets the last line be reached.
    EXPECT_EQ(notesView.contentSize(), popup->contentLabel()->frame().size);

    // A finger drags the notes up: the last ones come into view and the popup stays.
    const phone::Point middle = notesView.convertPointToView(
        phone::Point(notesView.bounds().midX(), notesView.bounds().midY()), nullptr);
    // The point was converted to window coordinates first, because the touches are given to the
    // window.
    window->touchDown(0, middle);
    // Ten steps of 15 points, 16 ms apart, make a drag of 150 points in 0.16 s. The check below
    // asks for more than 100, so it does not hang on the exact distance scrolled.
    for (int step = 1; step <= 10; ++step) {
        advance(0.016);
        window->touchMove(0, phone::Point(middle.x, middle.y - 15 * step));
    }
    window->touchUp(0, phone::Point(middle.x, middle.y - 150));
    advance(1);
    EXPECT_GT(notesView.contentOffset().y, 100);
    EXPECT_EQ(popup->superview(), window.get());
}
