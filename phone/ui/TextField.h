#pragma once
// A one-line editable text. Typed text arrives through TextInputTarget (the keyboard, the
// scenario runner's `type` step) or the test calls below; the caret stays at the end.
// Composing (marked) text of an input method is shown underlined after the text but is not
// part of text() and is not offered to shouldChangeCharacters until it is committed.
// Every change to what is shown sends ControlEventEditingChanged and posts
// textDidChangeNotificationName() with the field as sender. Ranges are UTF-16, as on the platform.
#include <optional>
#include <string>

#include "phone/graphics/AttributedString.h"
#include "phone/graphics/Font.h"
#include "phone/ui/Control.h"
#include "phone/ui/Keyboard.h"
#include "phone/ui/TextInputTarget.h"

namespace phone {

class TextField;

class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
    virtual void textFieldDidBeginEditing(TextField&) {}
    virtual bool textFieldShouldEndEditing(TextField&) { return true; }
    virtual void textFieldDidEndEditing(TextField&) {}
    virtual bool shouldChangeCharactersInRange(TextField&, TextRange range, const std::string& replacement) {
        (void)range; (void)replacement; return true;
    }
    virtual bool textFieldShouldClear(TextField&) { return true; }
    virtual bool textFieldShouldReturn(TextField&) { return true; }
};

enum class TextFieldViewMode { Never, WhileEditing, UnlessEditing, Always };

class TextField : public Control, public TextInputTarget {
public:
    static constexpr const char* kTextDidChangeNotification = "TextFieldTextDidChangeNotification";
    static constexpr const char* kTextDidBeginEditingNotification = "TextFieldTextDidBeginEditingNotification";
    static constexpr const char* kTextDidEndEditingNotification = "TextFieldTextDidEndEditingNotification";

    TextField();
    explicit TextField(const Rect& frame);
    ~TextField() override;

    TextFieldDelegate* delegate() const { return delegate_; }
    void setDelegate(TextFieldDelegate* d) { delegate_ = d; }

    // The entered text (composing text excluded). Setting it drops composing text, asks no one.
    const std::string& text() const { return text_; }
    void setText(std::string text);
    std::optional<AttributedString> attributedText() const;
    void setAttributedText(const AttributedString& text);
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string p) { placeholder_ = std::move(p); setNeedsDisplay(); }
    const Font& font() const { return font_; }
    void setFont(const Font& f) { font_ = f; setNeedsDisplay(); }
    Color textColor() const { return textColor_; }
    void setTextColor(const Color& c) { textColor_ = c; setNeedsDisplay(); }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment a) { alignment_ = a; setNeedsDisplay(); }
    bool isSecureTextEntry() const { return secure_; }
    void setSecureTextEntry(bool s) { secure_ = s; setNeedsDisplay(); }
    KeyboardType keyboardType() const { return keyboardType_; }
    void setKeyboardType(KeyboardType t) { keyboardType_ = t; }
    ReturnKeyType returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType t) { returnKeyType_ = t; }
    TextAutocapitalizationType autocapitalizationType() const { return autocapitalization_; }
    void setAutocapitalizationType(TextAutocapitalizationType t) { autocapitalization_ = t; }
    TextAutocorrectionType autocorrectionType() const { return autocorrection_; }
    void setAutocorrectionType(TextAutocorrectionType t) { autocorrection_ = t; }
    // Where the text is drawn in the bounds (subclasses keep an inset), and while editing.
    virtual Rect textRectForBounds(const Rect& bounds) const;
    virtual Rect editingRectForBounds(const Rect& bounds) const { return textRectForBounds(bounds); }
    TextFieldViewMode clearButtonMode() const { return clearButtonMode_; }
    void setClearButtonMode(TextFieldViewMode m) { clearButtonMode_ = m; setNeedsDisplay(); }
    bool isEditing() const { return isFirstResponder(); }

    // --- composing text ---
    // The composing text, or nullopt when none (what the platform's markedTextRange tells).
    const std::optional<std::string>& markedText() const { return marked_; }
    // Shows `text` as composing text (replacing the previous one); empty ends composing.
    void setMarkedText(const std::string& text);
    // Makes the composing text entered (asking shouldChangeCharacters first).
    void unmarkText();

    // --- typing (TextInputTarget) ---
    // Inserts at the end; while composing, `text` replaces the composing text as entered text.
    // "\n" is the return key.
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    bool hasText() const override { return !text_.empty() || (marked_ && !marked_->empty()); }
    // The return key: asks textFieldShouldReturn, sends EditingDidEndOnExit.
    void returnKey();
    // The clear button: asks textFieldShouldClear, empties the text.
    void clear();

    // What the field draws: the text (dots when secure) and the composing text, or the placeholder.
    std::string displayedText() const;

    bool canBecomeFirstResponder() const override { return isEnabled(); }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void touchesEnded(const TouchSet& touches, const Event* event) override;
    void draw(GraphicsContext& ctx, const Rect& rect) override;

protected:
    // Names and behaviour that a text view changes.
    virtual const char* textDidChangeNotificationName() const { return kTextDidChangeNotification; }
    virtual bool askShouldChange(TextRange range, const std::string& replacement);
    virtual bool askShouldBegin();
    virtual void tellDidBegin();
    virtual bool askShouldEnd();
    virtual void tellDidEnd();
    virtual bool insertsNewlines() const { return false; }
    void changed();
    bool replaceEnteredRange(TextRange range, const std::string& replacement);
    bool multiline_ = false;

private:
    TextFieldDelegate* delegate_ = nullptr;
    std::string text_;
    std::optional<AttributedString> attributed_;
    std::optional<std::string> marked_;
    std::string placeholder_;
    Font font_ = Font::systemFont(17);
    Color textColor_{0, 0, 0};
    TextAlignment alignment_ = TextAlignment::Left;
    bool secure_ = false;
    KeyboardType keyboardType_ = KeyboardType::Default;
    ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
    TextAutocapitalizationType autocapitalization_ = TextAutocapitalizationType::Sentences;
    TextAutocorrectionType autocorrection_ = TextAutocorrectionType::Default;
    TextFieldViewMode clearButtonMode_ = TextFieldViewMode::Never;
};

}  // namespace phone
