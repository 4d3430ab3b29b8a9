// The edit box's native inputs over the GL view: typed text through the phone text field, the
// maximum length in UTF-16 units (refused whole before, cut at a character boundary after),
// input kinds and flags carried over (secure entry kept), the begin / change / end / return
// reports to the delegate and the script engine, and the multi-line placeholder.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "phone/foundation/RunLoop.h"
#include "phone/ui/Animation.h"
#include "phone/ui/AnimationDriver.h"
#include "phone/ui/Keyboard.h"
#include "phone/ui/UiState.h"
#include "phone/ui/Window.h"
#include "quillon/base/QLAutoreleasePool.h"
#include "quillon/base/QLDirector.h"
#include "quillon/base/QLScriptSupport.h"
#include "quillon/platform/ios/QLEAGLView.h"
#include "quillon/platform/ios/QLGLViewImpl.h"
#include "quillon/platform/ios/QLUIMultilineTextField.h"
#include "quillon/platform/ios/QLUISingleLineTextField.h"
#include "quillon/platform/ios/QLUITextInput.h"
#include "quillon/platform/ios/UIEditBoxImplIOS_objc.h"
#include "quillon/ui/UIEditBox.h"
#include "quillon/ui/UIEditBoxImplCommon.h"

using namespace quillon;
using namespace quillon::ui;

namespace {

// What the engine side heard, in order.
std::vector<std::string>* editBoxEvents = nullptr;

// The engine end of the bridge. It keeps the inherited text handling, so getText() shows what
// arrived, and logs the two finishing calls under different names. maxLength starts at -1, which
// means no limit.
class RecordingImpl : public EditBoxImplCommon {
public:
    using EditBoxImplCommon::EditBoxImplCommon;
    int getMaxLength() override { return maxLength; }
    void onEditingFinished() override { editBoxEvents->push_back("finished"); }
    void onEditingFinishedWithText(const std::string& text) override { editBoxEvents->push_back("finished:" + text); }
    int maxLength = -1;
};

// Writes to the same list as the other recorders, so a test can compare the order across delegate,
// implementation and script engine and not just within one of them.
class RecordingDelegate : public EditBoxDelegate {
public:
    void editBoxEditingDidBegin(EditBox*) override { editBoxEvents->push_back("did-begin"); }
    void editBoxEditingDidEnd(EditBox*) override { editBoxEvents->push_back("did-end"); }
    void editBoxTextChanged(EditBox*, const std::string& text) override { editBoxEvents->push_back("changed:" + text); }
    void editBoxReturn(EditBox*) override { editBoxEvents->push_back("return"); }
};

class RecordingScriptEngine : public ScriptEngine {
public:
    int dispatchScriptEvent(ScriptEvent* event) override {
        if (event->type == kCommonEvent) {
            // The data pointer is untyped. The cast holds because of the type check above, so
            // another event type needs its own branch.
            auto* data = static_cast<HandlerScriptData*>(event->data);
            editBoxEvents->push_back(std::string("script:") + data->eventName + "@" + std::to_string(data->handler));
        }
        return 0;
    }
};

// Builds the chain an edit box needs: a visible window holding the GL view, the GL view installed
// in the Director, then box, implementation and bridge. The last three are linked by raw pointers,
// so they must come down in reverse order.
class EditBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        phone::RunLoop::main().reset();
        phone::RunLoop::main().useVirtualClock(1000);
        phone::UiState::shared().reset();
        phone::Keyboard::shared().reset();
        // Set before the recorders exist, because they write through this pointer without checking
        // it for null.
        editBoxEvents = &events;
        eaglView = QLEAGLView::viewWithFrame(phone::Rect(0, 0, 320, 480), phone::GLColorFormat::RGB565, 0, 2.0);
        ASSERT_NE(eaglView, nullptr);
        glView = GLViewImpl::createWithEAGLView(eaglView);
        Director::getInstance()->setOpenGLView(glView);
        window = std::make_shared<phone::Window>();
        window->makeKeyAndVisible();
        window->addSubview(eaglView);
        box = EditBox::create();
        // Pairs with the release in TearDown, so the box outlives any clearing of the autorelease
        // pool during the test.
        box->retain();
        box->setDelegate(&delegate);
        impl = std::make_unique<RecordingImpl>(box);
        bridge = std::make_unique<UIEditBoxImplIOS_objc>(phone::Rect(10, 20, 200, 30), impl.get());
    }
    void TearDown() override {
        // The bridge holds a raw pointer to the implementation, and the implementation one to the
        // box. Freeing them in another order would leave a dangling pointer during teardown.
        bridge.reset();
        impl.reset();
        box->release();
        ScriptEngineManager::getInstance()->removeScriptEngine();
        // Asking for an existing instance avoids creating a Director just to end it. end()
        // requests the shutdown and the following mainLoop() carries it out.
        if (Director* director = Director::getInstanceIfExists()) {
            director->end();
            director->mainLoop();
        }
        // Autoreleased objects go while the GL view is still held, since eaglView is reset a few
        // lines further down.
        PoolManager::getInstance()->getCurrentPool()->clear();
        eaglView->removeFromSuperview();
        eaglView.reset();
        window.reset();
        phone::UiState::shared().reset();
        phone::Keyboard::shared().reset();
        phone::RunLoop::main().reset();
        // Cleared last, as the teardown steps above may still report through the recorders.
        editBoxEvents = nullptr;
    }

    std::vector<std::string> events;
    std::shared_ptr<QLEAGLView> eaglView;
    GLViewImpl* glView = nullptr;
    std::shared_ptr<phone::Window> window;
    EditBox* box = nullptr;
    RecordingDelegate delegate;
    std::unique_ptr<RecordingImpl> impl;
    std::unique_ptr<UIEditBoxImplIOS_objc> bridge;
};

}  // namespace

TEST_F(EditBoxTest, ANewBridgeHasAHiddenMultiLineInputThatTypesIntoTheEditBox) {
    auto input = bridge->textInput();
    ASSERT_NE(dynamic_cast<QLUIMultilineTextField*>(input.get()), nullptr);
    EXPECT_TRUE(input->isHidden());
    EXPECT_EQ(input->textColor(), phone::Color::white());
    EXPECT_DOUBLE_EQ(input->font().pointSize(), 20);  // two thirds of the 30-point rectangle
    EXPECT_EQ(input->autocapitalizationType(), phone::TextAutocapitalizationType::AllCharacters);
    EXPECT_EQ(bridge->dataInputMode(), 4);
    EXPECT_EQ(input->superview(), nullptr);

    bridge->setInputMode(1);  // single line, e-mail keyboard
    auto field = bridge->textInput();
    // Changing the mode replaces the native input, so it has to be fetched again; the earlier
    // pointer still refers to the multi-line one.
    ASSERT_NE(dynamic_cast<QLUISingleLineTextField*>(field.get()), nullptr);
    EXPECT_EQ(field->keyboardType(), phone::KeyboardType::EmailAddress);
    bridge->setVisible(true);
    bridge->openKeyboard();
    // The input joins the GL view when the keyboard opens. Until then it had no superview.
    EXPECT_EQ(field->superview(), eaglView.get());
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(bridge->isEditState());
    field->insertText("hi");
    EXPECT_EQ(impl->getText(), "hi");
    field->insertText("\n");  // return: the keyboard goes, and the end is also a return
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(bridge->isEditState());
    // Typing return gives "finished", then the delegate's end and return, and the final text last.
    // The newline itself is not added: the text is still "hi" and there is no second "changed".
    EXPECT_EQ(events,
              (std::vector<std::string>{"did-begin", "changed:hi", "finished", "did-end", "return", "finished:hi"}));
    // Editing has already ended here, so this call is about taking the field off the GL view.
    bridge->closeKeyboard();
    EXPECT_EQ(field->superview(), nullptr);
}

TEST_F(EditBoxTest, TheMaximumLengthRefusesWholeChangesAndNeverCutsACharacterApart) {
    impl->maxLength = 3;
    bridge->setInputMode(6);
    auto field = bridge->textInput();
    bridge->openKeyboard();
    field->insertText("ab");
    // The check is on the resulting length, 2 + 2 = 4 against 3. The "c" that would still fit is
    // not taken either.
    field->insertText("cd");  // would make 4: refused whole
    EXPECT_EQ(field->text(), "ab");
    field->insertText("c");
    EXPECT_EQ(field->text(), "abc");

    // Text that arrives otherwise is cut at a boundary: an emoji is two UTF-16 units, a flag
    // two emoji; none is split.
    struct Case {
        std::string text;
        int max;
        std::string want;
    };
    // "ab😀" is 4 units, and a cut at 3 would leave half a surrogate pair, so "ab" remains. The
    // flag alone is 4 units, so nothing fits in 3. An e with a combining accent is 2 units but one
    // character, so a limit of 1 gives an empty text. -1 means no limit, while 0 allows nothing.
    for (const Case& c : {Case{"ab😀", 3, "ab"}, Case{"a😀b", 3, "a😀"}, Case{"🇨🇳x", 3, ""}, Case{"中文字", 2, "中文"},
                          Case{"e\u0301e", 1, ""}, Case{"abc", -1, "abc"}, Case{"abc", 0, ""}}) {
        EXPECT_EQ(UIEditBoxImplIOS_objc::cutToMaxLength(c.text, c.max), c.want) << c.text << " / " << c.max;
    }
    impl->maxLength = 0;
    field->setText("xyz");
    // Called directly to stand for a change that did not pass the typing check. The cut comes
    // before the report, so the engine hears the shortened text and not "xyz".
    bridge->textChanged(*field);
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(events.back(), "changed:");
}

TEST_F(EditBoxTest, SecureEntryStaysOnWhenTheInputKindChanges) {
    bridge->setPlaceHolder("password");
    bridge->setText("secret");
    bridge->setInputFlag(0);
    // The second flag replaces the stored mode and sets the capitalization, yet leaves secure
    // entry on. Flags therefore do not simply overwrite one another.
    bridge->setInputFlag(2);
    EXPECT_EQ(bridge->dataInputMode(), 2);
    EXPECT_TRUE(bridge->textInput()->isSecureTextEntry());
    EXPECT_EQ(bridge->textInput()->autocapitalizationType(), phone::TextAutocapitalizationType::Words);
    bridge->setReturnType(3);

    // The replacement must take over text, placeholder, secure entry and return key from the old
    // input. A setting missed in that copy would be lost without any error.
    bridge->setInputMode(1);  // a new single-line input
    auto field = bridge->textInput();
    EXPECT_TRUE(field->isSecureTextEntry()) << "a password never shows in clear";
    EXPECT_NE(field->displayedText(), "secret");
    EXPECT_EQ(field->text(), "secret");
    EXPECT_EQ(field->placeholder(), "password");
    EXPECT_EQ(field->returnKeyType(), phone::ReturnKeyType::Search);
    EXPECT_EQ(field->frame(), phone::Rect(10, 20, 200, 30)) << "made with the creation rectangle";
}

TEST_F(EditBoxTest, ScriptEventsFollowTheDelegateAndEveryEndIsAReturn) {
    ScriptEngineManager::getInstance()->setScriptEngine(new RecordingScriptEngine());
    // The number 7 comes back in the script entries as "@7", which ties each report to this
    // registration.
    box->registerScriptEditBoxHandler(7);
    auto input = bridge->textInput();  // multi-line
    bridge->openKeyboard();
    input->insertText("a");
    bridge->closeKeyboard();
    // On begin and change the script entry directly follows the delegate's. At the end both
    // delegate calls come first, then the script's ended and return. closeKeyboard() also yields
    // "return", although no return key was typed.
    EXPECT_EQ(events, (std::vector<std::string>{"did-begin", "script:began@7", "changed:a", "script:changed@7",
                                                // the multi-line end finishes twice
                                                "finished", "finished", "did-end", "return", "script:ended@7",
                                                "script:return@7", "finished:a"}));
}

TEST_F(EditBoxTest, TheMultiLinePlaceholderShowsOnlyWhileTheTextIsEmpty) {
    auto view = std::make_shared<QLUIMultilineTextField>(phone::Rect(0, 0, 200, 100));
    // An empty optional and an optional holding an empty string differ here: this view supports a
    // placeholder that is not set, while the plain text view further down has none to set.
    EXPECT_EQ(QLUITextInput::qlui_placeholder(*view), std::optional<std::string>(""));
    view->setText("x");
    EXPECT_EQ(view->placeHolderLabel()->alpha(), 0) << "no placeholder: never shown";
    view->setText("");
    EXPECT_EQ(view->placeHolderLabel()->alpha(), 0);

    view->setPlaceholder("Say something");
    view->setText("");
    // The label fades, so its alpha reaches the end value after the virtual clock has moved on and
    // the driver has applied the animation. Without both steps the check could read a value from
    // before the fade.
    phone::RunLoop::main().advance(0.3);
    phone::AnimationDriver::shared().update();
    EXPECT_EQ(view->placeHolderLabel()->alpha(), 1);
    view->setText("hello");
    phone::RunLoop::main().advance(0.3);
    phone::AnimationDriver::shared().update();
    EXPECT_EQ(view->placeHolderLabel()->alpha(), 0);

    // A plain text view has no placeholder.
    phone::TextView plain;
    EXPECT_EQ(QLUITextInput::qlui_placeholder(plain), std::nullopt);
    // Setting a placeholder on an unsupported view is silently ignored, so callers need not check
    // the kind of input first.
    QLUITextInput::qlui_setPlaceholder(plain, "ignored");
    EXPECT_EQ(plain.placeholder(), "");

    // Content scale 2 and GL scale 1: the text keeps 2.5 points from every side.
    EXPECT_EQ(view->textRectForBounds(phone::Rect(0, 0, 200, 100)), phone::Rect(2.5, 2.5, 195, 95));
}
