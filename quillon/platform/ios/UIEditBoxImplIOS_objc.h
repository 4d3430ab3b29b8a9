#pragma once
// UIEditBoxImplIOS_objc: the bridge between the engine's edit box and one native input of the
// phone (a QLUISingleLineTextField or a QLUIMultilineTextField) floating over the GL view. It
// configures the input from the edit box's settings, opens and closes the keyboard, keeps the
// text within the edit box's maximum length (never cutting a composed character apart) and
// reports begin, change and end of editing to the engine side. Secure entry is kept as its own
// setting and applied to every input the bridge makes. Engine thread only.
#include <memory>
#include <string>

#include "phone/graphics/Geometry.h"
#include "phone/ui/TextField.h"
#include "phone/ui/TextView.h"
#include "quillon/base/QLMacros.h"

NS_QL_BEGIN

namespace ui {
class EditBoxImplCommon;
}

class UIEditBoxImplIOS_objc : public phone::TextFieldDelegate, public phone::TextViewDelegate {
public:
    UIEditBoxImplIOS_objc(const phone::Rect& frameRect, ui::EditBoxImplCommon* editBox);
    ~UIEditBoxImplIOS_objc() override;
    UIEditBoxImplIOS_objc(const UIEditBoxImplIOS_objc&) = delete;
    UIEditBoxImplIOS_objc& operator=(const UIEditBoxImplIOS_objc&) = delete;

    // 0: multi-line with the default keyboard; 1 e-mail, 2 and 5 decimal pad, 3 phone pad,
    // 4 URL, 6 and anything else default, all single-line.
    void setInputMode(int inputMode);
    // 0 secure entry, 1 no autocorrection, 2/3/4 capitalise words / sentences / everything;
    // a flag adds to what earlier flags set.
    void setInputFlag(int inputFlag);
    // 1 Done, 2 Send, 3 Search, 4 Go, anything else the default key.
    void setReturnType(int returnType);
    void setKeyboardType(int64_t keyboardType);
    void setFont(const phone::Font& font);
    void setTextColor(const phone::Color& color);
    void setText(const std::string& text);
    void setPlaceHolder(const std::string& text);
    std::string text() const;
    std::string getDefaultFontName() const;
    void setVisible(bool visible);
    void setPosition(const phone::Point& position);
    void setContentSize(const phone::Size& size);
    void openKeyboard();
    void closeKeyboard();
    void doAnimationWhenKeyboardMoveWithDuration(float duration, float distance);
    void animationSelector();

    const std::shared_ptr<phone::TextField>& textInput() const { return _textInput; }
    void setTextInput(std::shared_ptr<phone::TextField> textInput);
    ui::EditBoxImplCommon* editBox() const { return _editBox; }
    const phone::Rect& frameRect() const { return _frameRect; }
    int dataInputMode() const { return _dataInputMode; }
    int keyboardReturnType() const { return _keyboardReturnType; }
    bool isEditState() const { return _editState; }
    bool isSecureTextEntry() const { return _secureTextEntry; }

    // `text` cut to at most `maxLength` UTF-16 units at a composed-character boundary (a
    // negative limit keeps it whole).
    static std::string cutToMaxLength(const std::string& text, int maxLength);

    // --- delegates of the native inputs ---
    bool textFieldShouldBeginEditing(phone::TextField& field) override;
    bool textViewShouldBeginEditing(phone::TextView& view) override;
    bool textFieldShouldEndEditing(phone::TextField& field) override;
    bool textViewShouldEndEditing(phone::TextView& view) override;
    bool shouldChangeCharactersInRange(phone::TextField& field, phone::TextRange range,
                                       const std::string& replacement) override;
    bool shouldChangeTextInRange(phone::TextView& view, phone::TextRange range, const std::string& replacement) override;
    bool textFieldShouldReturn(phone::TextField& field) override;
    void textViewDidChange(phone::TextView& view) override;
    // The single-line input's editing-changed action.
    void textChanged(phone::TextField& field);

private:
    void createSingleLineTextField();
    void createMultiLineTextField();
    bool shouldBegin();
    bool shouldEnd(bool multiline);
    bool allowsChange(const phone::TextField& input, phone::TextRange range, const std::string& replacement) const;
    void afterChange(phone::TextField& input);

    bool _editState = false;
    int _dataInputMode = 4;
    int _keyboardReturnType = 0;
    bool _secureTextEntry = false;
    std::shared_ptr<phone::TextField> _textInput;
    ui::EditBoxImplCommon* _editBox;
    phone::Rect _frameRect;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

NS_QL_END
