/*
 * Makes a label editable: text from the input method arrives in insertText and deleteBackward,
 * which build the new string and pass it to setString. _inputText holds the real UTF-8 text, while
 * the Label underneath shows that text, a row of bullets or the placeholder. An empty _inputText
 * is what marks the placeholder state, and the colour setters go by it too. The delegate is asked
 * before a change takes effect, and its returning true blocks the default action.
 */
#include "quillon/2d/QLTextFieldTTF.h"

#include "quillon/base/QLDirector.h"
#include "quillon/platform/QLGLView.h"

NS_QL_BEGIN

namespace {

const char* const kTextFieldBullet = "\xe2\x80\xa2";

// In UTF-8 these bytes only continue a character, so counting and deleting by whole characters
// means skipping them.
bool textFieldIsContinuation(unsigned char byte) { return byte >= 0x80 && byte <= 0xBF; }

}  // namespace

TextFieldTTF::TextFieldTTF() : Label(TextHAlignment::LEFT, TextVAlignment::TOP) {}

TextFieldTTF::~TextFieldTTF() = default;

TextFieldTTF* TextFieldTTF::textFieldWithPlaceHolder(const std::string& placeholder, const std::string& fontName,
                                                     float fontSize) {
    auto* ret = new (std::nothrow) TextFieldTTF();
    if (ret && ret->initWithPlaceHolder(placeholder, fontName, fontSize)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

TextFieldTTF* TextFieldTTF::textFieldWithPlaceHolder(const std::string& placeholder, const Size& dimensions,
                                                     TextHAlignment alignment, const std::string& fontName,
                                                     float fontSize) {
    auto* ret = new (std::nothrow) TextFieldTTF();
    if (ret && ret->initWithPlaceHolder(placeholder, dimensions, alignment, fontName, fontSize)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

bool TextFieldTTF::initWithPlaceHolder(const std::string& placeholder, const std::string& fontName, float fontSize) {
    _placeHolder = placeholder;
    setSystemFontName(fontName);
    setSystemFontSize(fontSize);
    showPlaceholder();
    return true;
}

bool TextFieldTTF::initWithPlaceHolder(const std::string& placeholder, const Size& dimensions,
                                       TextHAlignment alignment, const std::string& fontName, float fontSize) {
    setDimensions(dimensions.width, dimensions.height);
    setAlignment(alignment, TextVAlignment::CENTER);
    return initWithPlaceHolder(placeholder, fontName, fontSize);
}

// Calls the Label versions on purpose: this class's own setters would store the placeholder as
// typed text and its colour as the text colour.
void TextFieldTTF::showPlaceholder() {
    Label::setTextColor(_colorSpaceHolder);
    Label::setString(_placeHolder);
}

// The keyboard is opened only once attaching has succeeded; detachWithIME mirrors this when
// closing it.
bool TextFieldTTF::attachWithIME() {
    const bool ret = IMEDelegate::attachWithIME();
    if (ret) {
        if (GLView* view = Director::getInstance()->getOpenGLView()) view->setIMEKeyboardState(true);
    }
    return ret;
}

bool TextFieldTTF::detachWithIME() {
    const bool ret = IMEDelegate::detachWithIME();
    if (ret) {
        if (GLView* view = Director::getInstance()->getOpenGLView()) view->setIMEKeyboardState(false);
    }
    return ret;
}

// The delegate's answer is inverted: true from onAttachWithIME means the field must not attach.
bool TextFieldTTF::canAttachWithIME() { return _delegate ? !_delegate->onAttachWithIME(this) : true; }

bool TextFieldTTF::canDetachWithIME() { return _delegate ? !_delegate->onDetachWithIME(this) : true; }

// Takes the text up to the first newline and drops what follows: "ab\ncd" inserts "ab" and then
// ends the editing.
void TextFieldTTF::insertText(const char* text, size_t len) {
    std::string insert(text ? text : "", text ? len : 0);
    const size_t pos = insert.find('\n');
    if (pos != std::string::npos) {
        len = pos;
        insert.erase(pos);
    }
    if (len > 0) {
        if (_delegate && _delegate->onInsertText(this, insert.c_str(), len)) return;
        _charCount += countCharacters(insert);
        setString(_inputText + insert);
    }
    if (pos == std::string::npos) return;
    // The newline is offered on its own, so a delegate can return true to keep the field attached.
    if (_delegate && _delegate->onInsertText(this, "\n", 1)) return;
    detachWithIME();  // a newline ends the editing
}

void TextFieldTTF::deleteBackward() {
    const size_t len = _inputText.length();
    if (!len) return;
    size_t deleteLen = 1;
    // Widens the deletion back to the character's lead byte. For "aé", bytes 61 C3 A9, it grows to
    // 2 and leaves "a". The length test stops it at the start of the string.
    while (len > deleteLen && textFieldIsContinuation(static_cast<unsigned char>(_inputText[len - deleteLen]))) {
        ++deleteLen;
    }
    if (_delegate && _delegate->onDeleteBackward(this, _inputText.c_str() + len - deleteLen, deleteLen)) return;
    if (len <= deleteLen) {
        _inputText.clear();
        _charCount = 0;
        showPlaceholder();
        return;
    }
    setString(_inputText.substr(0, len - deleteLen));
}

void TextFieldTTF::setTextColor(const Color4B& color) {
    _colorText = color;
    // While the placeholder is showing, the colour is only remembered; setString applies it when
    // real text appears.
    if (!_inputText.empty()) Label::setTextColor(_colorText);
}

void TextFieldTTF::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // A delegate that returns true takes over the drawing for this visit.
    if (_delegate && _delegate->onVisit(this, renderer, parentTransform, parentFlags)) return;
    Label::visit(renderer, parentTransform, parentFlags);
}

void TextFieldTTF::setColorSpaceHolder(const Color3B& color) {
    setColorSpaceHolder(Color4B(color.r, color.g, color.b, 255));
}

void TextFieldTTF::setColorSpaceHolder(const Color4B& color) {
    _colorSpaceHolder = color;
    if (_inputText.empty()) Label::setTextColor(_colorSpaceHolder);
}

// Brings the stored text, the displayed text, the colour and the character count into step. In
// secure mode one bullet is shown per character, not per byte, and _inputText still keeps the real
// text.
void TextFieldTTF::setString(const std::string& text) {
    std::string displayText;
    if (!text.empty()) {
        _inputText = text;
        if (_secureTextEntry) {
            const int characters = countCharacters(_inputText);
            for (int i = 0; i < characters; ++i) displayText.append(kTextFieldBullet);
        } else {
            displayText = _inputText;
        }
    } else {
        _inputText.clear();
    }
    if (_inputText.empty()) {
        showPlaceholder();
    } else {
        Label::setTextColor(_colorText);
        Label::setString(displayText);
    }
    _charCount = countCharacters(_inputText);
}

void TextFieldTTF::setPlaceHolder(const std::string& text) {
    _placeHolder = text;
    if (_inputText.empty()) showPlaceholder();
}

void TextFieldTTF::setSecureTextEntry(bool value) {
    if (_secureTextEntry != value) {
        _secureTextEntry = value;
        // Rebuilds the display in the new mode. The argument is _inputText itself, which the
        // self-assignment in setString leaves unchanged.
        setString(_inputText);
    }
}

// Counts the bytes that start a character, up to the first NUL: "aé" is three bytes but counts as
// 2.
int TextFieldTTF::countCharacters(const std::string& text) {
    int n = 0;
    for (unsigned char c : text) {
        if (c == 0) break;
        if (!textFieldIsContinuation(c)) ++n;
    }
    return n;
}

NS_QL_END
