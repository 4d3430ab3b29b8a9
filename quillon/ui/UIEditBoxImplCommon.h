#pragma once
// quillon::ui::EditBoxImplCommon: the platform-independent part of an edit box's
// implementation. The platform's native input reports through the three editBox* operations;
// they keep the text, tell the edit box's delegate and send the named script events ("began",
// "changed", "ended", "return"). The platform implementation supplies the maximum length and
// what happens when editing finishes. Engine thread only.
#include <string>

namespace quillon::ui {

class EditBox;

class EditBoxImplCommon {
public:
    explicit EditBoxImplCommon(EditBox* editBox) : _editBox(editBox) {}
    virtual ~EditBoxImplCommon() = default;

    // UTF-16 units; negative: no limit.
    virtual int getMaxLength() = 0;
    virtual void onEditingFinished() = 0;
    virtual void onEditingFinishedWithText(const std::string& text) = 0;

    void editBoxEditingDidBegin();
    void editBoxEditingChanged(const std::string& text);
    // Every end of editing is also reported as a return.
    void editBoxEditingDidEnd(const std::string& text);

    EditBox* getEditBox() const { return _editBox; }
    const std::string& getText() const { return _text; }

protected:
    void sendScriptEvent(const char* name);

    EditBox* _editBox;  // not owned
    std::string _text;
};

}  // namespace quillon::ui
