// The text field widget: the maximum length in UTF-8 characters (never part of one), the
// password mask over the typed text, the flags reported from the next frame's update (detach
// before attach), and the touch area.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quillon/ui/UITextField.h"
#include "tests/quillon/ui/UIFixture.h"

using namespace quillon;
using namespace quillon::ui;
using quillon::testing::UITest;

namespace {

// Types into and deletes from the field's inner renderer, as an input method would, and checks
// both the widget's own string and the text the renderer displays. Tests begin with makeField,
// which puts a field into the running scene, steps one frame and collects the reported events as
// numbers in one list. Events come out of the frame update, so the event test changes the field,
// calls step and only then compares the list, clearing it between its phases.
class TextFieldWidgetTest : public UITest {
protected:
    TextField* makeField() {
        TextField* field = TextField::create("placeholder", "", 18);
        field->addEventListener([this](Ref*, TextField::EventType e) { events.push_back(static_cast<int>(e)); });
        scene->addChild(field);
        step();
        return field;
    }
    // Goes through the renderer rather than setString, so the text takes the path of keyboard
    // input. The length passed is in bytes: one Chinese character counts as three here.
    void type(TextField* field, const std::string& text) { field->getTextFieldRenderer()->insertText(text.c_str(), text.size()); }
    std::vector<int> events;
};

TEST_F(TextFieldWidgetTest, TheMaximumLengthCountsCharactersAndCutsBetweenThem) {
    TextField* field = makeField();
    field->setMaxLengthEnabled(true);
    field->setMaxLength(5);
    field->setString("abcdefg");
    EXPECT_EQ(field->getString(), "abcde");
    field->setString("abc");
    // Three of the five places are taken, so only "xy" of the typed "xyz" fits.
    type(field, "xyz");
    EXPECT_EQ(field->getString(), "abcxy");
    type(field, "q");
    EXPECT_EQ(field->getString(), "abcxy");

    // Lowering the limit while it is enabled cuts the text already there, "abcxy" to "ab", without
    // a new setString.
    field->setMaxLength(2);
    EXPECT_EQ(field->getString(), "ab");
    // Each of these characters is three bytes in UTF-8. A limit of 2 counted in bytes would not
    // even hold the first one.
    field->setString("中文字");
    EXPECT_EQ(field->getString(), "中文");
    field->setMaxLengthEnabled(false);
    type(field, "字字");
    field->setMaxLengthEnabled(true);  // switching on alone cuts nothing
    EXPECT_EQ(field->getString(), "中文字字");
}

TEST_F(TextFieldWidgetTest, APasswordShowsTheMaskOverTheTypedText) {
    TextField* field = makeField();
    field->setPasswordEnabled(true);
    type(field, "abc");
    UIQLTextField* inner = field->getTextFieldRenderer();
    EXPECT_EQ(inner->getDisplayedText(), "***");
    EXPECT_EQ(field->getString(), "abc");
    field->setPasswordStyleText("##");  // two characters: the mask stays
    EXPECT_EQ(std::string(field->getPasswordStyleText()), "##");
    EXPECT_EQ(inner->getPasswordStyleText(), "*");
    field->setPasswordStyleText("#");
    EXPECT_EQ(inner->getDisplayedText(), "###");
    // One call removes one character, so three empty the field. The placeholder then appears as it
    // is, without the mask.
    for (int i = 0; i < 3; ++i) inner->deleteBackward();
    EXPECT_EQ(field->getString(), "");
    EXPECT_EQ(inner->getDisplayedText(), "placeholder");
}

TEST_F(TextFieldWidgetTest, FlagsAreReportedFromTheNextUpdateDetachFirst) {
    TextField* field = makeField();
    UIQLTextField* inner = field->getTextFieldRenderer();
    type(field, "\n");  // a lone newline raises no insert flag (it ends the editing)
    EXPECT_FALSE(inner->isInsertPending());
    step();
    events.clear();
    // Both flags are raised before a single update, so the order in the list comes from the update
    // and not from the order of these calls.
    type(field, "a");
    inner->deleteBackward();
    EXPECT_TRUE(events.empty()) << "nothing from inside the input method's calls";
    step();
    EXPECT_EQ(events, (std::vector<int>{3, 2}));  // deleted, then inserted
    events.clear();
    inner->setAttachPending(true);
    inner->setDetachPending(true);
    step();
    EXPECT_EQ(events, (std::vector<int>{1, 0}));
    // The events' names and values, as scripts and editor data use them.
    using E = TextField::EventType;
    EXPECT_EQ((std::vector<int>{int(E::KEYBOARD_ATTACHED), int(E::KEYBOARD_DETACHED), int(E::TEXT_INSERTED),
                                int(E::TEXT_DELETED)}),
              (std::vector<int>{0, 1, 2, 3}));
    // An update clears the flags it reports; otherwise the next frame would report them again.
    EXPECT_FALSE(inner->isAttachPending() || inner->isDetachPending() || inner->isInsertPending() ||
                 inner->isDeletePending());
}

TEST_F(TextFieldWidgetTest, TheTouchAreaReplacesTheContentRectangleWhenOn) {
    TextField* field = makeField();
    field->ignoreContentAdaptWithSize(false);
    // Centred on (60, 60), the content rectangle covers (40, 50) to (80, 70), so the point (30,
    // 45) lies outside it.
    field->setContentSize(Size(40, 20));
    field->setAnchorPoint(Vec2(0.5f, 0.5f));
    field->setPosition(Vec2(60, 60));
    field->setTouchSize(Size(80, 40));
    step();
    const Camera* camera = scene->getDefaultCamera();
    EXPECT_FALSE(field->hitTest(Vec2(30, 45), camera, nullptr)) << "the touch size alone changes nothing";
    field->setTouchAreaEnabled(true);
    // Node space (-20, -10) to (60, 30): world (20, 40) to (100, 80).
    EXPECT_TRUE(field->hitTest(Vec2(30, 45), camera, nullptr));
    EXPECT_TRUE(field->hitTest(Vec2(98, 78), camera, nullptr));
    EXPECT_FALSE(field->hitTest(Vec2(18, 45), camera, nullptr));
}

}  // namespace
