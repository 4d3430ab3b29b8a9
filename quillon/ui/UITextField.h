#pragma once
// quillon::ui::TextField: a widget for typing a short text with the keyboard. A touch on it
// attaches its inner field to the input method, a touch elsewhere that reaches it detaches it. It
// shows a placeholder while empty, can limit the text to a number of UTF-8 characters (cuts
// never fall inside one) and can mask it with a style character. The four events (keyboard
// attached and detached, text inserted and deleted) are reported from the next frame's update,
// never from inside the input method's calls. Engine thread only.
#include <functional>

#include "quillon/2d/QLTextFieldTTF.h"
#include "quillon/ui/UIWidget.h"

namespace quillon::ui {

// The inner field: a text field that is its own delegate and only raises flags.
class UIQLTextField : public TextFieldTTF, public TextFieldDelegate {
public:
    static UIQLTextField* create(const std::string& placeholder, const std::string& fontName, float fontSize);
    ~UIQLTextField() override;

    void onEnter() override;
    void insertText(const char* text, size_t len) override;
    void deleteBackward() override;

    bool onAttachWithIME(TextFieldTTF* sender) override;
    bool onDetachWithIME(TextFieldTTF* sender) override;
    bool onInsertText(TextFieldTTF* sender, const char* text, size_t nLen) override;
    bool onDeleteBackward(TextFieldTTF* sender, const char* delText, size_t nLen) override;

    void setMaxLengthEnabled(bool enable) { _maxLengthEnabled = enable; }
    bool isMaxLengthEnabled() const { return _maxLengthEnabled; }
    void setMaxLength(int length) { _maxLength = length; }
    int getMaxLength() const { return _maxLength; }
    void setPasswordEnabled(bool enable) { _passwordEnabled = enable; }
    bool isPasswordEnabled() const { return _passwordEnabled; }
    // One printable ASCII character ("!" to "~"); anything else is ignored.
    void setPasswordStyleText(const std::string& styleText);
    const std::string& getPasswordStyleText() const { return _passwordStyleText; }
    // Shows the mask for `text` without changing the typed text.
    void setPasswordText(const std::string& text);

    void setAttachPending(bool attach) { _attachPending = attach; }
    bool isAttachPending() const { return _attachPending; }
    void setDetachPending(bool detach) { _detachPending = detach; }
    bool isDetachPending() const { return _detachPending; }
    void setInsertPending(bool insert) { _insertPending = insert; }
    bool isInsertPending() const { return _insertPending; }
    void setDeletePending(bool deleteBackward) { _deletePending = deleteBackward; }
    bool isDeletePending() const { return _deletePending; }

protected:
    friend struct quillon::CreateAccess;
    UIQLTextField() = default;

    bool _maxLengthEnabled = false;
    int _maxLength = 0;
    bool _passwordEnabled = false;
    std::string _passwordStyleText = "*";
    bool _attachPending = false;
    bool _detachPending = false;
    bool _insertPending = false;
    bool _deletePending = false;
};

class TextField : public Widget {
public:
    enum class EventType { KEYBOARD_ATTACHED = 0, KEYBOARD_DETACHED = 1, TEXT_INSERTED = 2, TEXT_DELETED = 3 };
    using TextFieldCallback = std::function<void(Ref*, EventType)>;
    using SEL_TextFieldEvent = void (Ref::*)(Ref*, int);

    static TextField* create();
    static TextField* create(const std::string& placeholder, const std::string& fontName, int fontSize);
    static Ref* createInstance();
    ~TextField() override;

    std::string getDescription() const override;

    void setTouchSize(const Size& size);
    Size getTouchSize() const { return Size(_touchWidth, _touchHeight); }
    void setTouchAreaEnabled(bool enable) { _useTouchArea = enable; }
    bool hitTest(const Vec2& pt, const Camera* camera, Vec3* p) const override;

    void setPlaceHolder(const std::string& value);
    const std::string& getPlaceHolder() const;
    void setFontSize(int size);
    int getFontSize() const { return _fontSize; }
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return _fontName; }
    void setString(const std::string& text);
    const std::string& getString() const;
    int getStringLength() const;

    void setMaxLengthEnabled(bool enable);
    bool isMaxLengthEnabled() const;
    void setMaxLength(int length);
    int getMaxLength() const;
    void setPasswordEnabled(bool enable);
    bool isPasswordEnabled() const;
    void setPasswordStyleText(const char* styleText);
    const char* getPasswordStyleText() const { return _passwordStyleText.c_str(); }

    void attachWithIME();
    virtual void detachOnMissedTouch();
    virtual Size getUnconstrainedSize();

    void addEventListener(const TextFieldCallback& callback) { _eventCallback = callback; }
    void addEventListenerTextField(Ref* target, SEL_TextFieldEvent selector);

    bool onTouchBegan(Touch* touch, Event* unusedEvent) override;
    void update(float dt) override;
    void onEnter() override;
    Node* getVirtualRenderer() override;
    Size getVirtualRendererSize() const override;
    UIQLTextField* getTextFieldRenderer() const { return _textFieldRenderer; }

protected:
    friend struct quillon::CreateAccess;
    TextField() = default;
    bool init() override;
    void initRenderer() override;
    void onSizeChanged() override;
    void adaptRenderers() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void raiseEvent(EventType event);
    void notifyKeyboardAttached() { raiseEvent(EventType::KEYBOARD_ATTACHED); }
    void notifyKeyboardDetached() { raiseEvent(EventType::KEYBOARD_DETACHED); }
    void notifyTextInserted() { raiseEvent(EventType::TEXT_INSERTED); }
    void notifyTextDeleted() { raiseEvent(EventType::TEXT_DELETED); }

    UIQLTextField* _textFieldRenderer = nullptr;  // protected child
    float _touchWidth = 0;
    float _touchHeight = 0;
    bool _useTouchArea = false;
    Ref* _listenerTarget = nullptr;  // not retained
    SEL_TextFieldEvent _listenerSelector = nullptr;
    TextFieldCallback _eventCallback;
    std::string _passwordStyleText = "*";
    bool _rendererDirty = true;
    std::string _fontName = "Thonburi";
    int _fontSize = 10;
    enum class FontKind { SYSTEM = 0, TTF = 1 };
    FontKind _fontKind = FontKind::SYSTEM;
};

}  // namespace quillon::ui
