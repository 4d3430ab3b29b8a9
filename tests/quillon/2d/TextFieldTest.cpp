/*
 * Plays the keyboard for a text field: text and backspaces go to the shared input dispatcher,
 * which hands them on only while the field is attached. The checks then read the stored string,
 * the displayed string and the colour, which differ when the input is empty or secure. A recording
 * delegate shows which steps the field asks about and what a refusal does. The last test draws the
 * field and compares bright pixels.
 */
#include <gtest/gtest.h>

#include "TextTestSupport.h"
#include "quillon/2d/QLTextFieldTTF.h"
#include "quillon/base/QLIMEDispatcher.h"

namespace quillon::testing {
namespace {

// Each flag is the answer its callback gives, and true means "refuse", even for onAttachWithIME.
struct RecordingDelegate : TextFieldDelegate {
    bool refuseInsert = false, refuseNewline = false, refuseDelete = false, refuseAttach = false;
    std::vector<std::string> inserts;
    int deletes = 0;
    bool onAttachWithIME(TextFieldTTF*) override { return refuseAttach; }
    bool onInsertText(TextFieldTTF*, const char* text, size_t len) override {
        inserts.emplace_back(text, len);
        // A newline arrives as an insert of its own: "ok\n" asks about "ok" and then about "\n",
        // so the two can be refused separately.
        return std::string(text, len) == "\n" ? refuseNewline : refuseInsert;
    }
    bool onDeleteBackward(TextFieldTTF*, const char*, size_t) override {
        ++deletes;
        return refuseDelete;
    }
};

class TextFieldTest : public TextSceneTest {
protected:
    TextFieldTTF* field() {
        TextFieldTTF* f = TextFieldTTF::textFieldWithPlaceHolder("Name", "Helvetica", 20);
        EXPECT_NE(f, nullptr);
        return f;
    }
    // Goes through the dispatcher and not to the field, so a detached field gets nothing. The size
    // is passed along with the pointer.
    void type(const std::string& text) { IMEDispatcher::getInstance()->dispatchInsertText(text.c_str(), text.size()); }
    void backspace() { IMEDispatcher::getInstance()->dispatchDeleteBackward(); }
};

TEST_F(TextFieldTest, TypedTextGoesInANewlineEndsAndBackspaceTakesWholeCharacters) {
    TextFieldTTF* f = field();
    EXPECT_EQ(f->getDisplayedText(), "Name");
    EXPECT_EQ(f->getTextColor(), Color4B(127, 127, 127, 255));
    type("x");  // not attached: nothing arrives
    EXPECT_EQ(f->getString(), "");
    ASSERT_TRUE(f->attachWithIME());
    type("a");
    type("\xc3\xa9");  // é
    EXPECT_EQ(f->getString(), "a\xc3\xa9");
    // Three bytes but two characters, since é takes two bytes in UTF-8.
    EXPECT_EQ(f->getCharCount(), 2);
    EXPECT_EQ(f->getTextColor(), Color4B::WHITE);
    backspace();
    EXPECT_EQ(f->getString(), "a");
    backspace();
    EXPECT_EQ(f->getString(), "");
    EXPECT_EQ(f->getDisplayedText(), "Name");
    EXPECT_EQ(f->getTextColor(), Color4B(127, 127, 127, 255));
    backspace();  // nothing left: nothing happens
    type(std::string("ab\ncd", 5));
    EXPECT_EQ(f->getString(), "ab");  // what follows the newline is lost
    EXPECT_FALSE(IMEDispatcher::getInstance()->isAnyDelegateAttachedWithIME());
    // The newline above detached the field, so this has no receiver.
    type("z");
    EXPECT_EQ(f->getString(), "ab");
}

TEST_F(TextFieldTest, TheDelegateMayRefuseEachStep) {
    TextFieldTTF* f = field();
    RecordingDelegate delegate;
    f->setDelegate(&delegate);
    delegate.refuseAttach = true;
    EXPECT_FALSE(f->attachWithIME());
    delegate.refuseAttach = false;
    ASSERT_TRUE(f->attachWithIME());
    delegate.refuseInsert = true;
    type("x\n");
    EXPECT_EQ(f->getString(), "");
    EXPECT_EQ(delegate.inserts, std::vector<std::string>{"x"});  // the newline is not even looked at
    EXPECT_TRUE(IMEDispatcher::getInstance()->isAnyDelegateAttachedWithIME());
    delegate.refuseInsert = false;
    delegate.refuseNewline = true;
    type("ok\n");
    EXPECT_EQ(f->getString(), "ok");
    EXPECT_TRUE(IMEDispatcher::getInstance()->isAnyDelegateAttachedWithIME());
    delegate.refuseDelete = true;
    backspace();
    EXPECT_EQ(f->getString(), "ok");
    f->setString("");
    backspace();
    // The one count comes from the refused backspace above; the second found an empty string.
    EXPECT_EQ(delegate.deletes, 1);  // an empty input asks nobody
    f->detachWithIME();
}

TEST_F(TextFieldTest, SecureEntryShowsOneBulletPerCharacter) {
    TextFieldTTF* f = field();
    f->setString("a\xc3\xa9");
    f->setSecureTextEntry(true);
    // The bullet is three bytes in UTF-8, so two characters show as six bytes while getString
    // keeps the real text.
    EXPECT_EQ(f->getDisplayedText(), "\xe2\x80\xa2\xe2\x80\xa2");
    EXPECT_EQ(f->getString(), "a\xc3\xa9");
    EXPECT_EQ(f->getCharCount(), 2);
    f->setSecureTextEntry(false);
    EXPECT_EQ(f->getDisplayedText(), "a\xc3\xa9");

    // Colours apply to what is showing; the other waits for its turn.
    f->setColorSpaceHolder(Color3B(0, 255, 0));
    EXPECT_EQ(f->getTextColor(), Color4B::WHITE);
    f->setString("");
    EXPECT_EQ(f->getTextColor(), Color4B(0, 255, 0, 255));
    f->setTextColor(Color4B(255, 0, 0, 255));
    EXPECT_EQ(f->getTextColor(), Color4B(0, 255, 0, 255));
    f->setString("r");
    EXPECT_EQ(f->getTextColor(), Color4B(255, 0, 0, 255));
}

TEST_F(TextFieldTest, TheFieldDrawsItsTextOrPlaceholder) {
    TextFieldTTF* f = field();
    f->setPosition(100, 50);
    Scene* scene = Scene::create();
    scene->addChild(f);
    show(scene);
    // The placeholder's grey is 127, so a threshold of 60 counts it; the 200 used below counts
    // only the near-white input.
    const int placeholderInk = inkIn(0, 0, 200, 100, 60);
    EXPECT_GT(placeholderInk, 20);
    f->attachWithIME();
    type("WWWWWW");
    step(1);
    EXPECT_GT(inkIn(0, 0, 200, 100, 200), placeholderInk);  // white input, brighter and wider
    f->detachWithIME();
}

}  // namespace
}  // namespace quillon::testing
