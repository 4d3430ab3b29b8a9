#pragma once
// quillon::TextFieldTTF: a label that takes typed text from the input method. Attached, it
// receives the dispatcher's insertions (a newline ends the editing) and backspaces (the last
// UTF-8 character goes); while the input is empty it shows a placeholder in its own colour,
// and secure entry shows one bullet per character (not per byte, which would tell
// how the hidden text is encoded). An owner delegate may refuse each step.
// Engine thread only.
#include <string>

#include "quillon/2d/QLLabel.h"
#include "quillon/base/QLIMEDelegate.h"

NS_QL_BEGIN

class TextFieldTTF;

class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    // Each answers true to refuse the step (onVisit: to have drawn the field itself).
    virtual bool onAttachWithIME(TextFieldTTF*) { return false; }
    virtual bool onDetachWithIME(TextFieldTTF*) { return false; }
    virtual bool onInsertText(TextFieldTTF*, const char*, size_t) { return false; }
    virtual bool onDeleteBackward(TextFieldTTF*, const char*, size_t) { return false; }
    virtual bool onVisit(TextFieldTTF*, Renderer*, const Mat4&, uint32_t) { return false; }
};

class TextFieldTTF : public Label, public IMEDelegate {
public:
    static TextFieldTTF* textFieldWithPlaceHolder(const std::string& placeholder, const std::string& fontName,
                                                  float fontSize);
    static TextFieldTTF* textFieldWithPlaceHolder(const std::string& placeholder, const Size& dimensions,
                                                  TextHAlignment alignment, const std::string& fontName,
                                                  float fontSize);
    bool initWithPlaceHolder(const std::string& placeholder, const std::string& fontName, float fontSize);
    bool initWithPlaceHolder(const std::string& placeholder, const Size& dimensions, TextHAlignment alignment,
                             const std::string& fontName, float fontSize);

    TextFieldDelegate* getDelegate() const { return _delegate; }
    void setDelegate(TextFieldDelegate* delegate) { _delegate = delegate; }
    int getCharCount() const { return _charCount; }

    virtual const Color4B& getColorSpaceHolder() const { return _colorSpaceHolder; }
    virtual void setColorSpaceHolder(const Color3B& color);
    virtual void setColorSpaceHolder(const Color4B& color);
    void setTextColor(const Color4B& textColor) override;
    void setString(const std::string& text) override;
    const std::string& getString() const override { return _inputText; }
    virtual void setPlaceHolder(const std::string& text);
    virtual const std::string& getPlaceHolder() const { return _placeHolder; }
    virtual void setSecureTextEntry(bool value);
    virtual bool isSecureTextEntry() const { return _secureTextEntry; }
    // The text shown: the input, its bullets, or the placeholder.
    const std::string& getDisplayedText() const { return Label::getString(); }

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

    bool attachWithIME() override;
    bool detachWithIME() override;
    bool canAttachWithIME() override;
    bool canDetachWithIME() override;
    void insertText(const char* text, size_t len) override;
    void deleteBackward() override;
    const std::string& getContentText() override { return _inputText; }

    static int countCharacters(const std::string& text);

    TextFieldTTF();
    ~TextFieldTTF() override;

protected:
    friend struct CreateAccess;
    void showPlaceholder();

    TextFieldDelegate* _delegate = nullptr;
    int _charCount = 0;
    std::string _inputText;
    std::string _placeHolder;
    Color4B _colorSpaceHolder = Color4B(127, 127, 127, 255);
    Color4B _colorText = Color4B::WHITE;
    bool _secureTextEntry = false;
};

NS_QL_END
