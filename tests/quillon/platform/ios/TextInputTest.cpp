// The EAGL view as the engine's text input: typed and composed text reaching the input-method
// dispatcher, the keyboard's notifications turned into design points for its delegates, the
// keyboard state the edit boxes read, the view shift, and the touch limit per event.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "phone/foundation/NotificationCenter.h"
#include "phone/foundation/RunLoop.h"
#include "phone/ui/Keyboard.h"
#include "phone/ui/TextField.h"
#include "phone/ui/Touch.h"
#include "quillon/base/QLAutoreleasePool.h"
#include "quillon/base/QLDirector.h"
#include "quillon/base/QLEventDispatcher.h"
#include "quillon/base/QLEventListenerTouch.h"
#include "quillon/base/QLIMEDelegate.h"
#include "quillon/base/QLIMEDispatcher.h"
#include "quillon/base/QLTouch.h"
#include "quillon/platform/QLGLView.h"
#include "quillon/platform/ios/QLEAGLView.h"
#include "quillon/platform/ios/QLGLViewImpl.h"
#include "tests/quillon/base/LogTestSupport.h"

using namespace quillon;
using quillon::testing::LogLines;

namespace {

// A text receiver that records what the dispatcher hands it.
class Receiver : public IMEDelegate {
public:
    bool canAttachWithIME() override { return true; }
    bool canDetachWithIME() override { return true; }
    void insertText(const char* text, size_t len) override { inserted.emplace_back(text, len); }
    void deleteBackward() override { ++deletes; }
    void keyboardWillShow(IMEKeyboardNotificationInfo& info) override { record("will show", info); }
    void keyboardDidShow(IMEKeyboardNotificationInfo& info) override { record("did show", info); }
    void keyboardWillHide(IMEKeyboardNotificationInfo& info) override { record("will hide", info); }
    void keyboardDidHide(IMEKeyboardNotificationInfo& info) override { record("did hide", info); }

    void record(const std::string& what, const IMEKeyboardNotificationInfo& info) {
        events.push_back(what);
        last = info;
    }
    std::vector<std::string> inserted;
    int deletes = 0;
    std::vector<std::string> events;
    IMEKeyboardNotificationInfo last;
};

phone::Json frame(double x, double y, double w, double h) {
    return phone::Json{{"x", x}, {"y", y}, {"width", w}, {"height", h}};
}

// A 375 x 667 point view at content scale 2 (750 x 1334 pixels) and its engine GL view.
class TextInput : public ::testing::Test {
protected:
    void SetUp() override {
        phone::RunLoop::main().useVirtualClock(1000);
        phone::Keyboard::shared().reset();
        view = QLEAGLView::viewWithFrame(phone::Rect(0, 0, 375, 667), phone::GLColorFormat::RGB565, 0, 2.0);
        ASSERT_NE(view, nullptr);
        glView = GLViewImpl::createWithEAGLView(view);
        ASSERT_NE(glView, nullptr);
        glView->retain();
        view->didMoveToWindow();
        receiver.attachWithIME();
    }
    void TearDown() override {
        receiver.detachWithIME();
        view->resignFirstResponder();
        phone::RunLoop::main().advance(1);
        phone::Keyboard::shared().reset();
        glView->release();
        // The engine view (and with it this view's keyboard observers) goes now, not at some
        // later test's frame.
        PoolManager::getInstance()->getCurrentPool()->clear();
        view.reset();
    }
    void postKeyboard(const char* name, phone::Json end) {
        phone::Json info{{phone::Keyboard::kFrameBeginUserInfoKey, frame(0, 667, 375, 216)},
                         {phone::Keyboard::kFrameEndUserInfoKey, std::move(end)},
                         {phone::Keyboard::kAnimationDurationUserInfoKey, 0.25}};
        phone::NotificationCenter::defaultCenter().post(name, {}, std::move(info));
    }

    std::shared_ptr<QLEAGLView> view;
    GLViewImpl* glView = nullptr;
    Receiver receiver;
};

}  // namespace

TEST_F(TextInput, TypedAndComposedTextReachTheAttachedReceiverAsUTF8) {
    LogLines log;
    EXPECT_FALSE(view->canBecomeFirstResponder()) << "a native text field holds the keyboard at first";
    view->insertText("ab");
    view->insertText("中");
    view->deleteBackward();
    view->setMarkedText("ni");
    view->setMarkedText("ni");
    EXPECT_EQ(view->markedText(), std::optional<std::string>("ni"));
    view->unmarkText();
    EXPECT_FALSE(view->markedText().has_value());
    view->unmarkText();  // nothing composed any more: nothing dispatched
    view->setMarkedText("x");
    view->insertText("y");  // typing drops the composition without dispatching it
    EXPECT_FALSE(view->markedText().has_value());
    EXPECT_EQ(receiver.inserted, (std::vector<std::string>{"ab", "中", "ni", "y"}));
    EXPECT_EQ(receiver.inserted[1].size(), 3u);
    EXPECT_EQ(receiver.deletes, 1);
    EXPECT_FALSE(view->hasText());

    // Nothing is selected, the document has no positions, the delegate is only kept.
    const phone::TextRange selected = view->selectedTextRange();
    EXPECT_EQ(selected.location, 0u);
    EXPECT_EQ(selected.length, 0u);
    EXPECT_EQ(view->beginningOfDocument(), nullptr);
    EXPECT_EQ(view->endOfDocument(), nullptr);
    EXPECT_EQ(view->tokenizer(), nullptr);
    EXPECT_EQ(view->inputDelegate(), nullptr);
    int delegate = 0;
    view->setInputDelegate(&delegate);
    EXPECT_EQ(view->inputDelegate(), &delegate);
    view->setInputDelegate(nullptr);

    // Unsupported parts of the protocol log their name and answer a constant.
    EXPECT_EQ(view->comparePosition(nullptr, nullptr), 0);
    EXPECT_EQ(view->baseWritingDirectionForPosition(nullptr, 0), -1);
    EXPECT_EQ(view->markedTextRange(), nullptr);
    EXPECT_EQ(view->textInRange(nullptr), "");
    const std::string text = log.text();
    for (const char* logged : {"setMarkedText", "unmarkText", "comparePosition", "baseWritingDirectionForPosition",
                               "markedTextRange", "textInRange"})
        EXPECT_NE(text.find(logged), std::string::npos) << logged;
}

TEST_F(TextInput, KeyboardFramesArriveInDesignPoints) {
    struct Case {
        Size design;
        ResolutionPolicy policy;
        Rect end;
    };
    // Screen 750 x 1334 pixels; the keyboard ends at (0, 451, 375, 216) points.
    const Case cases[] = {
        {Size(750, 1334), ResolutionPolicy::STRETCH, Rect(0, 0, 750, 432)},
        // Viewport origin y -333: the part of the design below the screen counts as covered.
        {Size(375, 1000), ResolutionPolicy::COVER, Rect(0, 0, 375, 382.5f)},
    };
    for (const Case& c : cases) {
        glView->setDesignResolutionSize(c.design.width, c.design.height, c.policy);
        receiver.events.clear();
        postKeyboard(phone::Keyboard::kWillShowNotification, frame(0, 451, 375, 216));
        ASSERT_EQ(receiver.events, std::vector<std::string>{"will show"}) << "one registration however often it moves";
        EXPECT_NEAR(receiver.last.end.origin.x, c.end.origin.x, 1e-3);
        EXPECT_NEAR(receiver.last.end.origin.y, c.end.origin.y, 1e-3);
        EXPECT_NEAR(receiver.last.end.size.width, c.end.size.width, 1e-3);
        EXPECT_NEAR(receiver.last.end.size.height, c.end.size.height, 1e-3);
        EXPECT_FLOAT_EQ(receiver.last.duration, 0.25f);
        view->didMoveToWindow();  // moving again must not deliver twice
    }
    // Names other than the four keyboard ones are not the view's business.
    receiver.events.clear();
    view->onUIKeyboardNotification(phone::Notification{"SomethingElse", {}, nullptr, nullptr});
    EXPECT_TRUE(receiver.events.empty());
}

TEST_F(TextInput, TheKeyboardFollowsTheEnginesRequestAndItsStateIsKept) {
    glView->setDesignResolutionSize(375, 667, ResolutionPolicy::STRETCH);  // 2 pixels per point
    view->doAnimationWhenAnotherEditBeClicked();  // no will-show yet: nothing
    EXPECT_TRUE(receiver.events.empty());

    glView->setIMEKeyboardState(true);
    EXPECT_TRUE(view->isFirstResponder());
    EXPECT_FALSE(view->isUseUITextField());
    EXPECT_TRUE(phone::Keyboard::shared().isVisible());
    EXPECT_EQ(receiver.events, std::vector<std::string>{"will show"});
    EXPECT_FALSE(view->isKeyboardShown());
    ASSERT_TRUE(view->keyboardShowNotification().has_value());
    phone::RunLoop::main().advance(phone::Keyboard::kAnimationDuration);
    EXPECT_EQ(receiver.events.back(), "did show");
    EXPECT_TRUE(view->isKeyboardShown());
    // The caret sits a small font's height above the keyboard's top, with no height.
    const phone::Rect caret = view->caretRectForPosition(nullptr);
    EXPECT_DOUBLE_EQ(caret.y(), 667 - (216 + 12));
    EXPECT_DOUBLE_EQ(caret.height(), 0);

    // Another edit box asks again: the stored will-show is posted once more.
    view->doAnimationWhenAnotherEditBeClicked();
    EXPECT_EQ(receiver.events.back(), "will show");

    glView->setIMEKeyboardState(false);
    EXPECT_TRUE(view->isUseUITextField());
    EXPECT_FALSE(phone::Keyboard::shared().isVisible());
    phone::RunLoop::main().advance(phone::Keyboard::kAnimationDuration);
    EXPECT_EQ(receiver.events.back(), "did hide");
    EXPECT_FALSE(view->isKeyboardShown());
    EXPECT_EQ(view->caretRectForPosition(nullptr), phone::Rect());
}

TEST_F(TextInput, TheViewSlidesUpByTheDistanceInViewPointsAndBack) {
    glView->setDesignResolutionSize(375, 667, ResolutionPolicy::STRETCH);  // scale y 2, content scale 2
    view->doAnimationWhenKeyboardMoveWithDuration(0.3f, 100);
    EXPECT_EQ(view->frame(), phone::Rect(0, -100, 375, 667));
    view->doAnimationWhenKeyboardMoveWithDuration(0.3f, -5);
    EXPECT_EQ(view->frame(), phone::Rect(0, 0, 375, 667)) << "a negative distance returns to the first frame";
}

TEST_F(TextInput, ATouchWhileTheKeyboardIsUpEndsNativeEditingAndTenTouchesAtMostGoOn) {
    Director* director = Director::getInstance();
    director->getEventDispatcher()->setEnabled(true);
    size_t began = 0;
    auto* listener = EventListenerTouchAllAtOnce::create();
    listener->onTouchesBegan = [&](const std::vector<Touch*>& t, Event*) { began = t.size(); };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    glView->setDesignResolutionSize(375, 667, ResolutionPolicy::STRETCH);

    auto field = std::make_shared<phone::TextField>(phone::Rect(10, 10, 200, 30));
    view->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    phone::RunLoop::main().advance(phone::Keyboard::kAnimationDuration);
    ASSERT_TRUE(view->isKeyboardShown());

    phone::TouchSet touches;
    for (int i = 0; i < 12; ++i)
        touches.push_back(std::make_shared<phone::Touch>(phone::Point(10 + i, 20), phone::TouchPhase::Began));
    view->touchesBegan(touches, nullptr);
    EXPECT_FALSE(field->isFirstResponder()) << "the text field resigns before the touch goes on";
    EXPECT_EQ(began, 10u);
    view->touchesEnded(touches, nullptr);

    field->removeFromSuperview();
    director->getEventDispatcher()->removeEventListener(listener);
}
