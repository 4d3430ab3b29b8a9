// Text fields and views: typing through the input interface, composing text that only counts
// once committed, the delegate's say, change events, and the keyboard's notifications.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "phone/foundation/NotificationCenter.h"
#include "phone/foundation/Unicode.h"
#include "phone/ui/TextView.h"
#include "tests/phone/ui/UIFixture.h"

namespace phone {
namespace {

struct Asker : TextFieldDelegate {
    std::vector<std::string> asked;  // "location,length:replacement"
    size_t limit = 100;              // UTF-16 units allowed
    bool returns = true;
    int returnsAsked = 0;
    bool shouldChangeCharactersInRange(TextField& f, TextRange r, const std::string& s) override {
        asked.push_back(std::to_string(r.location) + "," + std::to_string(r.length) + ":" + s);
        return unicode::utf16Length(f.text()) - r.length + unicode::utf16Length(s) <= limit;
    }
    bool textFieldShouldReturn(TextField&) override {
        ++returnsAsked;
        return returns;
    }
};

class TextInputTest : public testing::UiScreensTest {
protected:
    void SetUp() override {
        UiScreensTest::SetUp();
        field = std::make_shared<TextField>(Rect(10, 100, 200, 30));
        field->setDelegate(&asker);
        field->addAction(ControlEventEditingChanged, [this](Control&) { ++edits; });
        window->addSubview(field);
        token = NotificationCenter::defaultCenter().addObserver(TextField::kTextDidChangeNotification,
                                                               [this](const Notification&) { ++posts; }, field.get());
    }
    void TearDown() override {
        NotificationCenter::defaultCenter().removeObserver(token);
        field->resignFirstResponder();
        field->setDelegate(nullptr);
        UiScreensTest::TearDown();
    }
    Asker asker;
    std::shared_ptr<TextField> field;
    int edits = 0, posts = 0;
    ObserverToken token;
};

TEST_F(TextInputTest, ComposingTextIsShownButNotEnteredUntilCommitted) {
    Keyboard::shared().setPrimaryLanguage("zh-Hans");
    ASSERT_TRUE(field->becomeFirstResponder());
    field->insertText("ab");
    field->setMarkedText("n");
    field->setMarkedText("ni");
    EXPECT_EQ(field->text(), "ab");
    EXPECT_EQ(field->markedText(), std::optional<std::string>("ni"));
    EXPECT_EQ(field->displayedText(), "abni");
    EXPECT_EQ(asker.asked, std::vector<std::string>{"0,0:ab"});  // composing asks no one
    EXPECT_EQ(edits, 3);
    EXPECT_EQ(posts, 3);
    field->deleteBackward();  // takes from the composing text
    EXPECT_EQ(field->markedText(), std::optional<std::string>("n"));
    EXPECT_EQ(field->text(), "ab");
    field->insertText("你");  // the candidate replaces the composing text
    EXPECT_EQ(field->text(), "ab你");
    EXPECT_EQ(field->markedText(), std::nullopt);
    EXPECT_EQ(asker.asked.back(), "2,0:你");
    // unmarkText commits the composing text as it is.
    field->setMarkedText("hao");
    field->unmarkText();
    EXPECT_EQ(field->text(), "ab你hao");
    EXPECT_EQ(Keyboard::shared().primaryLanguage(), "zh-Hans");
}

TEST_F(TextInputTest, ShouldChangeSeesUtf16RangesAndCanRefuse) {
    field->becomeFirstResponder();
    asker.limit = 4;
    field->insertText("a😀");  // the emoji is two UTF-16 units
    field->insertText("b");
    field->insertText("cd");   // would make 6: refused, nothing changes
    EXPECT_EQ(field->text(), "a😀b");
    EXPECT_EQ(asker.asked, (std::vector<std::string>{"0,0:a😀", "3,0:b", "4,0:cd"}));
    field->deleteBackward();
    field->deleteBackward();  // the whole emoji goes at once
    EXPECT_EQ(asker.asked.back(), "1,2:");
    EXPECT_EQ(field->text(), "a");
    EXPECT_EQ(edits, 4);
}

TEST_F(TextInputTest, ReturnKeySecureDotsPlaceholderAndClear) {
    int exits = 0;
    field->addAction(ControlEventEditingDidEndOnExit, [&](Control&) { ++exits; });
    field->becomeFirstResponder();
    field->insertText("\n");
    asker.returns = false;
    field->insertText("\n");
    EXPECT_EQ(asker.returnsAsked, 2);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(field->text(), "");  // the return key types nothing in a field

    field->setPlaceholder("请输入");
    EXPECT_EQ(field->displayedText(), "请输入");
    field->setSecureTextEntry(true);
    field->insertText("pw😀");
    EXPECT_EQ(field->displayedText(), "\u2022\u2022\u2022");
    field->clear();
    EXPECT_EQ(field->text(), "");
}

TEST_F(TextInputTest, KeyboardNotificationsCarryFramesAndDuration) {
    std::vector<std::string> seen;
    Json willShow;
    auto& nc = NotificationCenter::defaultCenter();
    std::vector<ObserverToken> tokens;
    for (const char* name : {Keyboard::kWillShowNotification, Keyboard::kDidShowNotification,
                             Keyboard::kWillHideNotification, Keyboard::kDidHideNotification}) {
        tokens.push_back(nc.addObserver(name, [&, name](const Notification& n) {
            seen.push_back(name);
            if (seen.size() == 1) willShow = n.userInfo;
        }));
    }
    Size screen = Screen::main().bounds().size;
    tap({50, 115});  // a tap in the field starts editing
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_EQ(seen, std::vector<std::string>{Keyboard::kWillShowNotification});
    const Json& end = willShow[Keyboard::kFrameEndUserInfoKey];
    EXPECT_EQ(end["y"].get<double>(), screen.height - Keyboard::kHeight);
    EXPECT_EQ(end["height"].get<double>(), Keyboard::kHeight);
    EXPECT_EQ(willShow[Keyboard::kFrameBeginUserInfoKey]["y"].get<double>(), screen.height);
    EXPECT_EQ(willShow[Keyboard::kAnimationDurationUserInfoKey].get<double>(), Keyboard::kAnimationDuration);
    advance(Keyboard::kAnimationDuration);
    EXPECT_EQ(seen.size(), 2u);

    // Moving to a second field keeps the keyboard up; resigning the last hides it.
    auto other = std::make_shared<TextView>(Rect(10, 200, 200, 100));
    window->addSubview(other);
    other->becomeFirstResponder();
    EXPECT_EQ(seen.size(), 2u);
    other->insertText("a\nb");
    EXPECT_EQ(other->text(), "a\nb");
    other->resignFirstResponder();
    advance(Keyboard::kAnimationDuration);
    EXPECT_EQ(seen, (std::vector<std::string>{Keyboard::kWillShowNotification, Keyboard::kDidShowNotification,
                                              Keyboard::kWillHideNotification, Keyboard::kDidHideNotification}));
    EXPECT_FALSE(Keyboard::shared().isVisible());
    for (auto t : tokens) nc.removeObserver(t);
}

}  // namespace
}  // namespace phone
