/*
 * Lets the edit box treat a text field and a text view alike, by testing the input's real type on
 * each call that differs between them. QLUIMultilineTextField is itself a text view, so its test
 * must come before isTextView, or its placeholder would be passed over.
 */
#include "quillon/platform/ios/QLUITextInput.h"

#include "phone/ui/TextView.h"
#include "quillon/platform/ios/QLUIMultilineTextField.h"
#include "quillon/platform/ios/UIEditBoxImplIOS_objc.h"

NS_QL_BEGIN

std::string QLUITextInput::qlui_text(const phone::TextField& input) { return input.text(); }

void QLUITextInput::qlui_setText(phone::TextField& input, const std::string& text) {
    // The multi-line input's own setter also re-evaluates its placeholder.
    if (auto* multi = dynamic_cast<QLUIMultilineTextField*>(&input)) multi->setText(text);
    else input.setText(text);
}

std::optional<std::string> QLUITextInput::qlui_placeholder(phone::TextField& input) {
    if (auto* multi = dynamic_cast<QLUIMultilineTextField*>(&input)) return multi->placeholder();
    if (isTextView(input)) return std::nullopt;
    return input.placeholder();
}

void QLUITextInput::qlui_setPlaceholder(phone::TextField& input, const std::string& placeholder) {
    // A text view of another class has no placeholder, so the call does nothing there.
    if (auto* multi = dynamic_cast<QLUIMultilineTextField*>(&input)) multi->setPlaceholder(placeholder);
    else if (!isTextView(input)) input.setPlaceholder(placeholder);
}

void QLUITextInput::qlui_setDelegate(phone::TextField& input, UIEditBoxImplIOS_objc* delegate) {
    // One object serves as either delegate; the cast selects the matching base, and a null pointer
    // stays null.
    if (auto* view = dynamic_cast<phone::TextView*>(&input)) view->setDelegate(static_cast<phone::TextViewDelegate*>(delegate));
    else input.setDelegate(static_cast<phone::TextFieldDelegate*>(delegate));
}

bool QLUITextInput::isTextView(const phone::TextField& input) {
    return dynamic_cast<const phone::TextView*>(&input) != nullptr;
}

NS_QL_END
