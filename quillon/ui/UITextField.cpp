/*
 * Joins a TextField widget to an inner text field that receives the keyboard's input. The inner
 * field's delegate callbacks set pending flags, and TextField::update reads them once a frame,
 * refreshes the size after inserts and deletes, raises the events and clears the flags. The length
 * limit and the mask are applied on two paths: to typed text in the inner field's insertText, and
 * to text set by code in TextField::setString. The events depend on onEnter having scheduled
 * update, which Widget::onExit stops again.
 */
#include "quillon/ui/UITextField.h"

#include "quillon/base/QLCreate.h"
#include "quillon/base/QLObjectFactory.h"
#include "quillon/base/QLScriptSupport.h"
#include "quillon/base/QLUTF.h"
#include "quillon/platform/QLFileUtils.h"
#include "quillon/ui/UIHelper.h"

namespace quillon::ui {

namespace {

const ObjectFactory::TypeEntry textFieldTypeEntry("TextField", &TextField::createInstance);

// Holds one reference for the length of a scope, so a callback that drops the last other reference
// does not destroy the object in mid-call.
struct TextFieldCallbackGuard {
    explicit TextFieldCallbackGuard(Ref* r) : ref(r) { ref->retain(); }
    ~TextFieldCallbackGuard() { ref->release(); }
    // A copy would release the object a second time without a retain of its own.
    TextFieldCallbackGuard(const TextFieldCallbackGuard&) = delete;
    TextFieldCallbackGuard& operator=(const TextFieldCallbackGuard&) = delete;
    Ref* ref;
};

}  // namespace

// --- the inner field ---

UIQLTextField::~UIQLTextField() = default;

UIQLTextField* UIQLTextField::create(const std::string& placeholder, const std::string& fontName, float fontSize) {
    UIQLTextField* field = createAutoreleased<UIQLTextField>(
        [&](UIQLTextField* f) { return f->initWithPlaceHolder("", fontName, fontSize); });
    if (field && !placeholder.empty()) field->setPlaceHolder(placeholder);
    return field;
}

void UIQLTextField::onEnter() { TextFieldTTF::setDelegate(this); }

bool UIQLTextField::onAttachWithIME(TextFieldTTF*) {
    _attachPending = true;
    return false;
}

bool UIQLTextField::onDetachWithIME(TextFieldTTF*) {
    _detachPending = true;
    return false;
}

bool UIQLTextField::onInsertText(TextFieldTTF*, const char* text, size_t nLen) {
    // A lone line break raises no insert flag and is not held to the limit.
    if (nLen == 1 && std::string(text, nLen) == "\n") return false;
    _insertPending = true;
    // With a limit of 5, a text of 4 characters gives false here and one of 5 gives true.
    return _maxLengthEnabled && getCharCount() >= _maxLength;
}

bool UIQLTextField::onDeleteBackward(TextFieldTTF*, const char*, size_t) {
    _deletePending = true;
    return false;
}

void UIQLTextField::insertText(const char* text, size_t len) {
    std::string input(text, len);
    // Keeps what stands before the first zero byte; without one, find returns npos and substr
    // keeps the whole input.
    input = input.substr(0, input.find('\0'));
    if (input != "\n" && _maxLengthEnabled) {
        int count = StringUtils::countUTF8Characters(getString());
        if (count >= _maxLength) {
            // Nothing is added to a full field, but the mask is drawn again so that the label goes
            // on showing it.
            if (_passwordEnabled) setPasswordText(getString());
            return;
        }
        // With a limit of 10, 8 characters present and 5 arriving, the first 2 of the new ones are
        // kept.
        int inputCount = StringUtils::countUTF8Characters(input);
        // Cut by characters, so no character is ever split.
        if (count + inputCount > _maxLength)
            input = Helper::getSubStringOfUTF8String(input, 0, static_cast<std::string::size_type>(_maxLength - count));
    }
    TextFieldTTF::insertText(input.c_str(), input.size());
    // The mask comes after the base insert because its length is counted from the updated text.
    if (_passwordEnabled && getCharCount() > 0) setPasswordText(getString());
}

void UIQLTextField::deleteBackward() {
    TextFieldTTF::deleteBackward();
    // An emptied field gets no mask, which leaves the placeholder in view.
    if (getCharCount() > 0 && _passwordEnabled) setPasswordText(_inputText);
}

void UIQLTextField::setPasswordStyleText(const std::string& styleText) {
    if (styleText.size() > 1) return;
    if (styleText.empty()) return;
    signed char value = static_cast<signed char>(styleText[0]);
    // As signed char, bytes from 128 up are negative and fail the lower bound, so a single byte of
    // a longer UTF-8 character is refused, as is the space (32).
    if (value < 33 || value > 126) return;
    _passwordStyleText = styleText;
}

void UIQLTextField::setPasswordText(const std::string& text) {
    int n = StringUtils::countUTF8Characters(text);
    // With the limit on and set to 3, a text of 5 characters is shown as three style characters.
    if (_maxLengthEnabled && _maxLength < n) n = _maxLength;
    std::string mask;
    for (int i = 0; i < n; ++i) mask += _passwordStyleText;
    // Calls the Label version by name so that just the drawn text changes and the typed text stays
    // in the field.
    Label::setString(mask);
}

// --- the widget ---

TextField::~TextField() {
    _listenerTarget = nullptr;
    _listenerSelector = nullptr;
}

TextField* TextField::create() { return createAutoreleased<TextField>(); }

TextField* TextField::create(const std::string& placeholder, const std::string& fontName, int fontSize) {
    TextField* widget = create();
    if (widget) {
        // The name goes first because it settles the font kind, and setFontSize chooses its branch
        // by that kind. A TTF font is thus set up at the stored size of 10 and then given the
        // requested one.
        widget->setFontName(fontName);
        widget->setFontSize(fontSize);
        widget->setPlaceHolder(placeholder);
    }
    return widget;
}

Ref* TextField::createInstance() { return TextField::create(); }

std::string TextField::getDescription() const { return "TextField"; }

bool TextField::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

void TextField::initRenderer() {
    _textFieldRenderer = UIQLTextField::create("input words here", "Thonburi", 20.0f);
    addProtectedChild(_textFieldRenderer, -1, -1);
}

void TextField::onEnter() {
    // When the script side takes the event, the steps below are skipped, including the scheduling
    // of update.
    if (_scriptKind == 2 && ScriptEngineManager::sendNodeEventToScriptExtended(this, 0)) return;
    Widget::onEnter();
    scheduleUpdate();
}

void TextField::setTouchSize(const Size& size) {
    _touchWidth = size.width;
    _touchHeight = size.height;
}

bool TextField::hitTest(const Vec2& pt, const Camera* camera, Vec3* /*p*/) const {
    if (!_useTouchArea) return Widget::hitTest(pt, camera, nullptr);
    // Spreads the difference between the two sizes by the anchor point. A 200 by 40 widget with a
    // 300 by 100 touch size and anchor (0.5, 0.5) gets a rectangle starting at (-50, -30), centred
    // on the widget.
    float x = (_contentSize.width - _touchWidth) * _anchorPoint.x;
    float y = (_contentSize.height - _touchHeight) * _anchorPoint.y;
    return isScreenPointInRect(pt, camera, getWorldToNodeTransform(), Rect(x, y, _touchWidth, _touchHeight), nullptr);
}

void TextField::setPlaceHolder(const std::string& value) {
    _textFieldRenderer->setPlaceHolder(value);
    _rendererDirty = true;
    updateContentSizeWithTextureSize(_textFieldRenderer->getContentSize());
}

const std::string& TextField::getPlaceHolder() const { return _textFieldRenderer->getPlaceHolder(); }

void TextField::setFontSize(int size) {
    if (_fontKind == FontKind::SYSTEM) {
        _textFieldRenderer->setSystemFontSize(static_cast<float>(size));
    } else {
        TTFConfig config = _textFieldRenderer->getTTFConfig();
        config.fontSize = static_cast<float>(size);
        _textFieldRenderer->setTTFConfig(config);
    }
    // Remembered for setFontName, which builds its TTF configuration from this value.
    _fontSize = size;
    _rendererDirty = true;
    updateContentSizeWithTextureSize(_textFieldRenderer->getContentSize());
}

void TextField::setFontName(const std::string& name) {
    // The name is tried as a file first, and a name with no such file is taken as a system font's
    // name. _fontKind records the outcome for setFontSize.
    if (FileUtils::getInstance()->isFileExist(name)) {
        TTFConfig config = _textFieldRenderer->getTTFConfig();
        config.fontFilePath = name;
        config.fontSize = static_cast<float>(_fontSize);
        _textFieldRenderer->setTTFConfig(config);
        _fontKind = FontKind::TTF;
    } else {
        _textFieldRenderer->setSystemFontName(name);
        // Asked for just when a TTF font is being left; a change from one system font to another
        // does without it.
        if (_fontKind == FontKind::TTF) _textFieldRenderer->requestSystemFontRefresh();
        _fontKind = FontKind::SYSTEM;
    }
    _fontName = name;
    _rendererDirty = true;
    updateContentSizeWithTextureSize(_textFieldRenderer->getContentSize());
}

void TextField::setString(const std::string& text) {
    // The copy is needed because setMaxLength and setPasswordStyleText pass getString(), a
    // reference to the inner field's own text, which the password branch empties before inserting.
    std::string strText = text;
    if (isMaxLengthEnabled() && getMaxLength() < StringUtils::countUTF8Characters(text))
        strText = Helper::getSubStringOfUTF8String(strText, 0, static_cast<std::string::size_type>(getMaxLength()));
    if (isPasswordEnabled()) {
        _textFieldRenderer->setPasswordText(strText);
        // The field is emptied and the text put in again through insertText, which stores the
        // plain text and ends by drawing the mask over it.
        _textFieldRenderer->setString("");
        _textFieldRenderer->insertText(strText.c_str(), strText.size());
    } else {
        _textFieldRenderer->setString(strText);
    }
    _rendererDirty = true;
    updateContentSizeWithTextureSize(_textFieldRenderer->getContentSize());
}

const std::string& TextField::getString() const { return _textFieldRenderer->getString(); }

int TextField::getStringLength() const { return StringUtils::countUTF8Characters(getString()); }

void TextField::setMaxLengthEnabled(bool enable) { _textFieldRenderer->setMaxLengthEnabled(enable); }
bool TextField::isMaxLengthEnabled() const { return _textFieldRenderer->isMaxLengthEnabled(); }

void TextField::setMaxLength(int length) {
    _textFieldRenderer->setMaxLength(length);
    // Setting the current text again applies an enabled limit at once: "abcdef" with a new limit
    // of 4 becomes "abcd".
    setString(getString());
}

int TextField::getMaxLength() const { return _textFieldRenderer->getMaxLength(); }

void TextField::setPasswordEnabled(bool enable) {
    _textFieldRenderer->setPasswordEnabled(enable);
    if (enable) setPasswordStyleText(getPasswordStyleText());
}

bool TextField::isPasswordEnabled() const { return _textFieldRenderer->isPasswordEnabled(); }

void TextField::setPasswordStyleText(const char* styleText) {
    // Copied before any member changes, since setPasswordEnabled passes a pointer into
    // _passwordStyleText itself. Null counts as an empty style.
    std::string style = styleText ? styleText : "";
    _textFieldRenderer->setPasswordStyleText(style);
    _passwordStyleText = style;
    setString(getString());
}

void TextField::attachWithIME() { _textFieldRenderer->attachWithIME(); }

void TextField::detachOnMissedTouch() { _textFieldRenderer->detachWithIME(); }

bool TextField::onTouchBegan(Touch* touch, Event* unusedEvent) {
    // The base call sets _hitted afresh and, on a hit, has already run the touch callback by the
    // time the keyboard is attached.
    bool pass = Widget::onTouchBegan(touch, unusedEvent);
    if (_hitted) {
        if (isFocusEnabled()) requestFocus();
        _textFieldRenderer->attachWithIME();
    } else {
        // A missed touch also gets this far, which is how touching another place closes the
        // keyboard.
        detachOnMissedTouch();
    }
    return pass;
}

void TextField::update(float /*dt*/) {
    // Detach is handled before attach, so a field that lost and regained the keyboard within one
    // frame reports them in that order. Since these are flags and not counters, several inserts in
    // one frame give one event.
    if (_textFieldRenderer->isDetachPending()) {
        notifyKeyboardDetached();
        _textFieldRenderer->setDetachPending(false);
    }
    if (_textFieldRenderer->isAttachPending()) {
        notifyKeyboardAttached();
        _textFieldRenderer->setAttachPending(false);
    }
    if (_textFieldRenderer->isDeletePending()) {
        _rendererDirty = true;
        // The size is brought up to date before the event, so a listener that reads it sees the
        // new text's size.
        updateContentSizeWithTextureSize(_textFieldRenderer->getContentSize());
        notifyTextDeleted();
        _textFieldRenderer->setDeletePending(false);
    }
    if (_textFieldRenderer->isInsertPending()) {
        _rendererDirty = true;
        updateContentSizeWithTextureSize(_textFieldRenderer->getContentSize());
        notifyTextInserted();
        _textFieldRenderer->setInsertPending(false);
    }
}

void TextField::addEventListenerTextField(Ref* target, SEL_TextFieldEvent selector) {
    _listenerTarget = target;
    _listenerSelector = selector;
}

void TextField::raiseEvent(EventType event) {
    // Covers the three callbacks below, which run in a fixed order: target and selector, typed
    // callback, generic widget callback. The first and last get the event as a number, for example
    // 2 for TEXT_INSERTED.
    TextFieldCallbackGuard guard(this);
    if (_listenerTarget && _listenerSelector)
        (_listenerTarget->*_listenerSelector)(this, static_cast<int>(event));
    if (_eventCallback) _eventCallback(this, event);
    if (_widgetEventCallback) _widgetEventCallback(this, static_cast<int>(event));
}

void TextField::onSizeChanged() {
    Widget::onSizeChanged();
    _rendererDirty = true;
}

void TextField::adaptRenderers() {
    if (!_rendererDirty) return;
    // A custom size becomes the label's layout area; the text is not stretched to it as in the
    // atlas and bitmap-font widgets.
    if (!_ignoreSize) _textFieldRenderer->setDimensions(_contentSize.width, _contentSize.height);
    _textFieldRenderer->setPosition(Vec2(_contentSize.width / 2.0f, _contentSize.height / 2.0f));
    _rendererDirty = false;
}

Size TextField::getUnconstrainedSize() {
    if (_ignoreSize) return _textFieldRenderer->getContentSize();
    // Dimensions of 0 lift the size limit for one measurement, and the widget's own size is put
    // back before returning.
    _textFieldRenderer->setDimensions(0, 0);
    Size result = _textFieldRenderer->getContentSize();
    _textFieldRenderer->setDimensions(_contentSize.width, _contentSize.height);
    return result;
}

Size TextField::getVirtualRendererSize() const { return _textFieldRenderer->getContentSize(); }

Node* TextField::getVirtualRenderer() { return _textFieldRenderer; }

Widget* TextField::createCloneInstance() { return TextField::create(); }

void TextField::copySpecialProperties(Widget* widget) {
    auto* textField = dynamic_cast<TextField*>(widget);
    if (!textField) return;
    setString(textField->_textFieldRenderer->getString());
    setPlaceHolder(textField->getPlaceHolder());
    // The size goes before the name, as setFontName uses _fontSize when the name is a TTF file.
    setFontSize(textField->_fontSize);
    setFontName(textField->_fontName);
    setMaxLengthEnabled(textField->isMaxLengthEnabled());
    setMaxLength(textField->getMaxLength());
    setPasswordEnabled(textField->isPasswordEnabled());
    // This sets the text once more, now with the limit and password mode in force, so a masked
    // model gives a masked clone.
    setPasswordStyleText(textField->_passwordStyleText.c_str());
    // Copied after the text setters, so the clone's flags end up equal to the model's whatever
    // those calls raised.
    _textFieldRenderer->setAttachPending(textField->_textFieldRenderer->isAttachPending());
    _textFieldRenderer->setDetachPending(textField->_textFieldRenderer->isDetachPending());
    _textFieldRenderer->setInsertPending(textField->_textFieldRenderer->isInsertPending());
    _textFieldRenderer->setDeletePending(textField->_textFieldRenderer->isDeletePending());
    _eventCallback = textField->_eventCallback;
    _widgetEventCallback = textField->_widgetEventCallback;
    // The pointer is copied without a retain, so the target must outlive the clone's events as
    // well as the model's.
    _listenerTarget = textField->_listenerTarget;
    _listenerSelector = textField->_listenerSelector;
}

}  // namespace quillon::ui
