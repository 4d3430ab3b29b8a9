#pragma once
// QLUITextInput: one accessor set over the edit box's two kinds of native input, a phone text
// field or a phone text view (which has a placeholder only as a QLUIMultilineTextField).
#include <optional>
#include <string>

#include "phone/graphics/Color.h"
#include "phone/graphics/Font.h"
#include "phone/ui/TextField.h"
#include "quillon/base/QLMacros.h"

namespace phone {
class TextFieldDelegate;
class TextViewDelegate;
}

NS_QL_BEGIN

class UIEditBoxImplIOS_objc;

struct QLUITextInput {
    static std::string qlui_text(const phone::TextField& input);
    static void qlui_setText(phone::TextField& input, const std::string& text);
    // nullopt for a text view without a placeholder of its own.
    static std::optional<std::string> qlui_placeholder(phone::TextField& input);
    static void qlui_setPlaceholder(phone::TextField& input, const std::string& placeholder);
    static phone::Color qlui_textColor(const phone::TextField& input) { return input.textColor(); }
    static void qlui_setTextColor(phone::TextField& input, const phone::Color& color) { input.setTextColor(color); }
    static phone::Font qlui_font(const phone::TextField& input) { return input.font(); }
    static void qlui_setFont(phone::TextField& input, const phone::Font& font) { input.setFont(font); }
    static bool qlui_secureTextEntry(const phone::TextField& input) { return input.isSecureTextEntry(); }
    static void qlui_setSecureTextEntry(phone::TextField& input, bool secure) { input.setSecureTextEntry(secure); }
    // A text view gets the text-view delegate, a field the field delegate (nullptr clears).
    static void qlui_setDelegate(phone::TextField& input, UIEditBoxImplIOS_objc* delegate);
    static bool isTextView(const phone::TextField& input);
};

NS_QL_END
