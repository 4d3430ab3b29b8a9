/*
 * Drives one native text input on behalf of an edit box. The constructor creates a multi-line
 * input, and setInputMode swaps it when the mode calls for the other kind; both go through
 * setTextInput, which moves content and look to the new input and replays the stored settings. The
 * native input calls back through the delegate methods, where both kinds meet in shared helpers:
 * allowsChange judges an edit beforehand, then afterChange trims what still exceeds the limit and
 * reports the text to _editBox. That raw pointer is tested for null before each use.
 */
#include "quillon/platform/ios/UIEditBoxImplIOS_objc.h"

#include "phone/foundation/RunLoop.h"
#include "phone/foundation/Unicode.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLDirector.h"
#include "quillon/platform/QLGLView.h"
#include "quillon/platform/ios/QLEAGLView.h"
#include "quillon/platform/ios/QLUIMultilineTextField.h"
#include "quillon/platform/ios/QLUISingleLineTextField.h"
#include "quillon/platform/ios/QLUITextInput.h"
#include "quillon/ui/UIEditBoxImplCommon.h"

NS_QL_BEGIN

namespace {

// Gives null while there is no Director, no GL view or no native view behind it, so each caller
// tests the result.
QLEAGLView* editBoxBridgeEAGLView() {
    Director* director = Director::getInstanceIfExists();
    GLView* glView = director ? director->getOpenGLView() : nullptr;
    return glView ? static_cast<QLEAGLView*>(glView->getEAGLView()) : nullptr;
}

}  // namespace

// Starts out with a hidden multi-line input. The member initialisers have run before the body, so
// setTextInput finds _frameRect and the default flag and return key ready to use.
UIEditBoxImplIOS_objc::UIEditBoxImplIOS_objc(const phone::Rect& frameRect, ui::EditBoxImplCommon* editBox)
    : _editBox(editBox), _frameRect(frameRect) {
    createMultiLineTextField();
}

// The flag is lowered first, so a begin-editing task still waiting in the run loop does not call
// into the dying bridge. Then the input, which is shared and may outlive the bridge, leaves the
// screen and loses its delegate pointer.
UIEditBoxImplIOS_objc::~UIEditBoxImplIOS_objc() {
    *_alive = false;
    setTextInput(nullptr);
}

void UIEditBoxImplIOS_objc::createSingleLineTextField() {
    auto field = std::make_shared<QLUISingleLineTextField>(_frameRect);
    field->setContentVerticalAlignment(phone::ContentVerticalAlignment::Center);
    phone::TextField* raw = field.get();
    // The lambda takes a raw pointer because the field stores this action: a shared_ptr to the
    // field inside it would form a cycle and keep the field alive for good. The multi-line input
    // needs no such action, as its edits arrive through textViewDidChange.
    field->addAction(phone::ControlEventEditingChanged, [this, raw](phone::Control&) { textChanged(*raw); });
    setTextInput(field);
}

void UIEditBoxImplIOS_objc::createMultiLineTextField() {
    setTextInput(std::make_shared<QLUIMultilineTextField>(_frameRect));
}

// Null is how the destructor lets go of the input. Afterwards _textInput is empty, and the setters
// and keyboard methods, which dereference it without a test, must not be called until another
// input is set.
void UIEditBoxImplIOS_objc::setTextInput(std::shared_ptr<phone::TextField> textInput) {
    if (textInput == _textInput) return;
    if (textInput) {
        textInput->setBackgroundColor(phone::Color::clear());
        // A new input starts hidden even when it replaces a visible one; setVisible(true) shows
        // it.
        textInput->setHidden(true);
        textInput->setReturnKeyType(phone::ReturnKeyType::Default);
        QLUITextInput::qlui_setDelegate(*textInput, this);
        // The bridge keeps no copy of text, colour, placeholder or font, so they are read from the
        // old input, before _textInput is overwritten below.
        if (_textInput) {
            QLUITextInput::qlui_setTextColor(*textInput, QLUITextInput::qlui_textColor(*_textInput));
            QLUITextInput::qlui_setText(*textInput, QLUITextInput::qlui_text(*_textInput));
            QLUITextInput::qlui_setPlaceholder(*textInput, QLUITextInput::qlui_placeholder(*_textInput).value_or(""));
            QLUITextInput::qlui_setFont(*textInput, QLUITextInput::qlui_font(*_textInput));
        } else {
            QLUITextInput::qlui_setTextColor(*textInput, phone::Color::white());
            QLUITextInput::qlui_setText(*textInput, "");
            QLUITextInput::qlui_setPlaceholder(*textInput, "");
            // The font takes two thirds of the frame's height: a frame 30 high gives size 20.
            QLUITextInput::qlui_setFont(*textInput, phone::Font::systemFont(_frameRect.height() * 2 / 3));
        }
    }
    // The old input gives up the keyboard while _textInput still points to it and its delegate is
    // still set, so an end-of-editing call made at that moment reads the old input's text.
    if (_textInput) {
        _textInput->resignFirstResponder();
        _textInput->removeFromSuperview();
        QLUITextInput::qlui_setDelegate(*_textInput, nullptr);
    }
    _textInput = std::move(textInput);
    if (!_textInput) return;
    // These setters act on _textInput, so they must follow the assignment.
    setInputFlag(_dataInputMode);
    setReturnType(_keyboardReturnType);
    // Secure entry is a setting of its own: a new input never shows a password in clear.
    if (_secureTextEntry) QLUITextInput::qlui_setSecureTextEntry(*_textInput, true);
}

// The input is replaced only when its kind differs: going from mode 1 to 3 keeps the field and
// changes its keyboard, while going from 0 to 3 builds a new one. The keyboard type is set after
// the swap, because setTextInput does not carry it over.
void UIEditBoxImplIOS_objc::setInputMode(int inputMode) {
    bool multiline = inputMode == 0;
    if (multiline != QLUITextInput::isTextView(*_textInput)) {
        if (multiline) createMultiLineTextField();
        else createSingleLineTextField();
    }
    phone::KeyboardType type = phone::KeyboardType::Default;
    switch (inputMode) {
        case 1: type = phone::KeyboardType::EmailAddress; break;
        case 2:
        case 5: type = phone::KeyboardType::DecimalPad; break;
        case 3: type = phone::KeyboardType::PhonePad; break;
        case 4: type = phone::KeyboardType::URL; break;
        default: break;
    }
    setKeyboardType(static_cast<int64_t>(type));
}

// The flag is stored so that setTextInput can replay it on a later input. Secure entry also has
// its own boolean, which no case here lowers again.
void UIEditBoxImplIOS_objc::setInputFlag(int inputFlag) {
    _dataInputMode = inputFlag;
    switch (inputFlag) {
        case 0:
            _secureTextEntry = true;
            QLUITextInput::qlui_setSecureTextEntry(*_textInput, true);
            break;
        case 1: _textInput->setAutocorrectionType(phone::TextAutocorrectionType::No); break;
        case 2: _textInput->setAutocapitalizationType(phone::TextAutocapitalizationType::Words); break;
        case 3: _textInput->setAutocapitalizationType(phone::TextAutocapitalizationType::Sentences); break;
        case 4: _textInput->setAutocapitalizationType(phone::TextAutocapitalizationType::AllCharacters); break;
        default: break;
    }
}

void UIEditBoxImplIOS_objc::setReturnType(int returnType) {
    _keyboardReturnType = returnType;
    phone::ReturnKeyType key = phone::ReturnKeyType::Default;
    switch (returnType) {
        case 1: key = phone::ReturnKeyType::Done; break;
        case 2: key = phone::ReturnKeyType::Send; break;
        case 3: key = phone::ReturnKeyType::Search; break;
        case 4: key = phone::ReturnKeyType::Go; break;
        default: break;
    }
    _textInput->setReturnKeyType(key);
}

void UIEditBoxImplIOS_objc::setKeyboardType(int64_t keyboardType) {
    // DecimalPad serves as the upper bound of the enum; a number outside 0 to DecimalPad falls
    // back to 0 before the cast.
    if (keyboardType < 0 || keyboardType > static_cast<int64_t>(phone::KeyboardType::DecimalPad)) keyboardType = 0;
    _textInput->setKeyboardType(static_cast<phone::KeyboardType>(keyboardType));
}

void UIEditBoxImplIOS_objc::setFont(const phone::Font& font) { QLUITextInput::qlui_setFont(*_textInput, font); }
void UIEditBoxImplIOS_objc::setTextColor(const phone::Color& color) { QLUITextInput::qlui_setTextColor(*_textInput, color); }
void UIEditBoxImplIOS_objc::setText(const std::string& text) { QLUITextInput::qlui_setText(*_textInput, text); }
void UIEditBoxImplIOS_objc::setPlaceHolder(const std::string& text) { QLUITextInput::qlui_setPlaceholder(*_textInput, text); }
std::string UIEditBoxImplIOS_objc::text() const { return QLUITextInput::qlui_text(*_textInput); }
// Reads the font the input has now, so the answer follows setFont.
std::string UIEditBoxImplIOS_objc::getDefaultFontName() const { return QLUITextInput::qlui_font(*_textInput).name(); }
void UIEditBoxImplIOS_objc::setVisible(bool visible) { _textInput->setHidden(!visible); }

void UIEditBoxImplIOS_objc::setPosition(const phone::Point& position) {
    // Reading the frame and writing it back with a new origin keeps the size; setContentSize keeps
    // the origin in the same way.
    phone::Rect frame = _textInput->frame();
    frame.origin = position;
    _textInput->setFrame(frame);
}

void UIEditBoxImplIOS_objc::setContentSize(const phone::Size& size) {
    phone::Rect frame = _textInput->frame();
    frame.size = size;
    _textInput->setFrame(frame);
}

void UIEditBoxImplIOS_objc::openKeyboard() {
    // The input joins the view tree before it asks for focus, since on iOS a view outside a window
    // cannot become first responder.
    if (QLEAGLView* eagl = editBoxBridgeEAGLView()) eagl->addSubview(_textInput);
    _textInput->becomeFirstResponder();
}

void UIEditBoxImplIOS_objc::closeKeyboard() {
    _textInput->resignFirstResponder();
    _textInput->removeFromSuperview();
}

void UIEditBoxImplIOS_objc::doAnimationWhenKeyboardMoveWithDuration(float duration, float distance) {
    if (QLEAGLView* eagl = editBoxBridgeEAGLView()) eagl->doAnimationWhenKeyboardMoveWithDuration(duration, distance);
}

void UIEditBoxImplIOS_objc::animationSelector() {
    if (QLEAGLView* eagl = editBoxBridgeEAGLView()) eagl->doAnimationWhenAnotherEditBeClicked();
}

// Adds whole characters until the next one would pass the limit, so the result is a prefix of the
// text. For "a😀b" and a limit of 2, "a" takes 1 unit, the emoji needs 2 more, 1 + 2 exceeds 2, and
// "a" is returned; the "b" is not tried, though it would fit.
std::string UIEditBoxImplIOS_objc::cutToMaxLength(const std::string& text, int maxLength) {
    if (maxLength < 0 || phone::unicode::utf16Length(text) <= static_cast<size_t>(maxLength)) return text;
    std::string kept;
    size_t units = 0;
    for (const std::string& character : phone::unicode::composedCharacters(text)) {
        size_t n = phone::unicode::utf16Length(character);
        if (units + n > static_cast<size_t>(maxLength)) break;
        kept += character;
        units += n;
    }
    return kept;
}

bool UIEditBoxImplIOS_objc::shouldBegin() {
    log("textFieldShouldBeginEditing...");
    _editState = true;
    QLEAGLView* eagl = editBoxBridgeEAGLView();
    if (eagl && eagl->isKeyboardShown()) {
        // The posted task runs after this call has returned, when the bridge may be gone. It
        // therefore holds a weak pointer to _alive and touches the bridge only if the flag still
        // exists and is true.
        std::weak_ptr<bool> alive = _alive;
        phone::RunLoop::main().post([this, alive] {
            auto a = alive.lock();
            if (a && *a) animationSelector();
        });
    }
    if (_editBox) _editBox->editBoxEditingDidBegin();
    return true;
}

// The state is lowered before the callbacks, so isEditState() is already false inside them. A
// multi-line input reports onEditingFinished first and then the end with its text; a single-line
// one reports just the latter.
bool UIEditBoxImplIOS_objc::shouldEnd(bool multiline) {
    log("textFieldShouldEndEditing...");
    _editState = false;
    if (_editBox) {
        if (multiline) _editBox->onEditingFinished();
        _editBox->editBoxEditingDidEnd(text());
    }
    return true;
}

bool UIEditBoxImplIOS_objc::textFieldShouldBeginEditing(phone::TextField&) { return shouldBegin(); }
bool UIEditBoxImplIOS_objc::textViewShouldBeginEditing(phone::TextView&) { return shouldBegin(); }
bool UIEditBoxImplIOS_objc::textFieldShouldEndEditing(phone::TextField&) { return shouldEnd(false); }
bool UIEditBoxImplIOS_objc::textViewShouldEndEditing(phone::TextView&) { return shouldEnd(true); }

// Works out the length after the edit, in UTF-16 units. With a limit of 5 and the text "abc",
// replacing one unit by "xyz" gives 3 - 1 + 3 = 5 and passes; "wxyz" gives 6 and is refused. A
// missing edit box or a negative limit allows every change.
bool UIEditBoxImplIOS_objc::allowsChange(const phone::TextField& input, phone::TextRange range,
                                         const std::string& replacement) const {
    int max = _editBox ? _editBox->getMaxLength() : -1;
    if (max < 0) return true;
    size_t length = phone::unicode::utf16Length(QLUITextInput::qlui_text(input));
    // A range past the end is refused here; otherwise the unsigned subtraction below could wrap
    // around.
    if (range.location + range.length > length) return false;
    // A change past the limit is refused whole, not shortened.
    return length - range.length + phone::unicode::utf16Length(replacement) <= static_cast<size_t>(max);
}

bool UIEditBoxImplIOS_objc::shouldChangeCharactersInRange(phone::TextField& field, phone::TextRange range,
                                                          const std::string& replacement) {
    return allowsChange(field, range, replacement);
}

bool UIEditBoxImplIOS_objc::shouldChangeTextInRange(phone::TextView& view, phone::TextRange range,
                                                    const std::string& replacement) {
    return allowsChange(view, range, replacement);
}

// Second stage of the limit, applied to text already in the input. It is written back only when
// cutting shortened it, so ordinary typing leaves the input untouched.
void UIEditBoxImplIOS_objc::afterChange(phone::TextField& input) {
    int max = _editBox ? _editBox->getMaxLength() : -1;
    std::string current = QLUITextInput::qlui_text(input);
    std::string cut = cutToMaxLength(current, max);
    if (cut != current) QLUITextInput::qlui_setText(input, cut);
    // The text is read again, so the edit box hears of the trimmed version and not of the one
    // typed.
    if (_editBox) _editBox->editBoxEditingChanged(QLUITextInput::qlui_text(input));
}

void UIEditBoxImplIOS_objc::textChanged(phone::TextField& field) { afterChange(field); }
void UIEditBoxImplIOS_objc::textViewDidChange(phone::TextView& view) { afterChange(view); }

// Return closes the keyboard instead of acting on the text, hence the false. A field that is no
// longer the current input is left alone.
bool UIEditBoxImplIOS_objc::textFieldShouldReturn(phone::TextField& field) {
    if (&field == _textInput.get()) field.resignFirstResponder();
    return false;
}

NS_QL_END
