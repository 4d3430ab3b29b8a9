// The name and input rules: allowed characters, emoji removal and the GB18030 byte cut.
#include <gtest/gtest.h>

#include "app/Foundation/ZRHUD.h"
#include "app/Foundation/ZRInputRule.h"
#include "tests/app/Foundation/ShellFixture.h"
#include "tests/app/Foundation/ToastTestSupport.h"

using zestrel::testing::ShellTest;

class InputRuleTest : public ShellTest {
protected:
    // The text the toast shows once its queued work ran (empty when nothing was shown).
    std::string toast() {
        advance(0);
        return zestrel::testing::shownToastText();
    }
};

TEST_F(InputRuleTest, AllowedCharacters) {
    const struct {
        const char* text;
        bool notBlank, andBlank, andNumber;
    } cases[] = {
        {"", true, true, true},
        {"跑步2", true, true, true},
        {"Run 5", false, true, false},
        {"a_b-c", false, false, true},
        {"跑步2\u278B", false, false, true},
        {"加油!", false, false, false},
        {"\u9FA6", false, false, true},  // past the range of the first rules
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ZRInputRule::isInputRuleNotBlank(c.text), c.notBlank);
        EXPECT_EQ(ZRInputRule::isInputRuleAndBlank(c.text), c.andBlank);
        EXPECT_EQ(ZRCardNameField::isInputRuleAndNumber(c.text), c.andNumber);
    }
}

TEST_F(InputRuleTest, EmojiAreFoundAndRemoved) {
    EXPECT_TRUE(ZRCardNameField::hasEmoji("\u2764"));
    EXPECT_TRUE(ZRCardNameField::hasEmoji("\U0001F600"));
    EXPECT_FALSE(ZRCardNameField::hasEmoji("\U0001F600\U0001F600"));  // not one character
    EXPECT_FALSE(ZRCardNameField::hasEmoji("a"));
    EXPECT_FALSE(ZRCardNameField::hasEmoji("跑"));
    EXPECT_EQ(ZRInputRule::disable_emoji("跑步\U0001F3C3a\u2764 b\n"), "跑步a b\n");
    EXPECT_EQ(ZRCardNameField::disable_emoji("，好！"), "，好！");  // full-width punctuation stays
}

TEST_F(InputRuleTest, ByteCutsAndTheirMessages) {
    EXPECT_EQ(ZRInputRule::getSubString("一二三四五"), std::nullopt);  // exactly 10 bytes
    EXPECT_EQ(ZRInputRule::getSubString("a一二三四五"), std::optional<std::string>("a一二三四"));
    EXPECT_EQ(ZRInputRule::getSubString("abcdefghijkl"), std::optional<std::string>("abcdefghij"));

    EXPECT_EQ(ZRCardNameField::getSubString("一二三四", 10), std::nullopt);
    EXPECT_EQ(toast(), "");
    EXPECT_EQ(ZRCardNameField::getSubString("a一二三四五", 10), std::optional<std::string>("a一二三四"));
    EXPECT_EQ(toast(), "最多只能输入5个汉字或10个字母~");
    EXPECT_EQ(ZRCardNameField::getSubString(std::string(21, 'x'), 20), std::optional<std::string>(std::string(20, 'x')));
    EXPECT_EQ(toast(), "最多只能输入10个汉字或20个字母~");
    // No message for other limits; a four-byte character that neither cut can keep gives nothing.
    advance(3);
    EXPECT_EQ(ZRCardNameField::getSubString("\U0001F600\U0001F600", 5), std::optional<std::string>("\U0001F600"));
    EXPECT_EQ(ZRCardNameField::getSubString("\U0001F600\U0001F600", 3), std::nullopt);
    EXPECT_EQ(toast(), "");
}
