/*
 * Filters a nickname in two passes. shouldChange judges the typed piece before it enters the
 * field, and didChange then rewrites the whole text where needed. The second pass catches what the
 * first lets through, such as a text that has grown too long.
 */
#include "app/account/ZRNickNameRule.h"

#include "app/Category/StringHelper.h"
#include "app/Foundation/ZRHUD.h"
#include "app/Foundation/ZRInputRule.h"
#include "phone/foundation/Unicode.h"
#include "phone/ui/Keyboard.h"

namespace {
std::string nickNameRuleLastUnit(const std::string& text) {
    if (text.empty()) return {};
    // Walks back over UTF-8 continuation bytes (10xxxxxx) to the lead byte, so a three-byte
    // ideograph comes back whole.
    size_t i = text.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
    return text.substr(i);
}
}  // namespace

bool ZRNickNameRule::reachLengthLimit(const std::string& text) {
    long sum = 0;
    // Ten ideographs sum to 20 and pass; one more letter makes 21 and trips the limit.
    for (char16_t u : phone::unicode::toUtf16(text)) sum += (u >= 0x4E00 && u <= 0x9FA5) ? 2 : 1;
    return sum > 20;
}

bool ZRNickNameRule::shouldChange(phone::TextField& field, const std::string& replacement) {
    if (replacement == "\n") {
        if (StringHelper::trim(field.text()).empty()) {
            field.becomeFirstResponder();
            ZRHUD::showWithStatus("请输入昵称");
        } else if (reachLengthLimit(field.text())) {
            ZRHUD::showWithStatus("最多只能输入10个汉字或20个字母~");
        } else {
            field.resignFirstResponder();
        }
        // Returned in all three cases, so the line break itself stays out of the text.
        return false;
    }
    if (replacement == " ") return false;
    static const std::u16string special = phone::unicode::toUtf16(kSpecialCharacters);
    for (char16_t u : phone::unicode::toUtf16(replacement)) {
        const bool surrogate = u >= 0xD800 && u <= 0xDFFF;  // half of an emoji, no punctuation
        if (u == u'`' || special.find(u) != std::u16string::npos ||
            (!surrogate && StringHelper::match(phone::unicode::fromUtf16(std::u16string(1, u)), "\\p{P}{1}"))) {
            ZRHUD::showWithStatus("请勿输特殊字符~");
            return false;
        }
    }
    if (StringHelper::isContainEmoji(replacement)) {
        ZRHUD::showWithStatus("请勿输入表情~");
        return false;
    }
    return true;
}

void ZRNickNameRule::didChange(phone::TextField& field) {
    const std::string text = field.text();
    if (ZRCardNameField::isInputRuleAndNumber(text) || !ZRCardNameField::hasEmoji(nickNameRuleLastUnit(text))) {
        // Text still being composed is left alone; the length cut waits until nothing is marked.
        if (phone::Keyboard::shared().primaryLanguage() == "zh-Hans" && field.markedText()) return;
        // An absent or empty cut leaves the field as it is.
        if (auto cut = ZRCardNameField::getSubString(text, 20); cut && !cut->empty()) field.setText(*cut);
        return;
    }
    field.setText(ZRCardNameField::disable_emoji(text));
}
