#pragma once
// quillon::ui::EditBox: the widget side of a native text input. What its implementation reports
// (begin, change, end, return) reaches the delegate and, when a script handler is registered,
// the script engine. The native input itself lives in the platform's implementation. Engine
// thread only.
#include <string>

#include "quillon/ui/UIWidget.h"

namespace quillon::ui {

class EditBox;

class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox* editBox) { (void)editBox; }
    virtual void editBoxEditingDidEnd(EditBox* editBox) { (void)editBox; }
    virtual void editBoxTextChanged(EditBox* editBox, const std::string& text) { (void)editBox; (void)text; }
    virtual void editBoxReturn(EditBox* editBox) = 0;
};

class EditBox : public Widget {
public:
    static EditBox* create();
    ~EditBox() override;

    std::string getDescription() const override;

    // Not owned.
    void setDelegate(EditBoxDelegate* delegate) { _delegate = delegate; }
    EditBoxDelegate* getDelegate() const { return _delegate; }
    // 0: none.
    void registerScriptEditBoxHandler(int handler) { _scriptEditBoxHandler = handler; }
    void unregisterScriptEditBoxHandler() { _scriptEditBoxHandler = 0; }
    int getScriptHandler() const { return _scriptEditBoxHandler; }

protected:
    friend struct quillon::CreateAccess;
    EditBox() = default;

    EditBoxDelegate* _delegate = nullptr;
    int _scriptEditBoxHandler = 0;
};

}  // namespace quillon::ui
