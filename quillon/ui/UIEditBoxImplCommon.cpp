/*
 * Turns the native input's three reports into stored text, delegate calls and script events. Where
 * a report carries text, it is stored before any callback runs, so a delegate or script that asks
 * for it sees the new value.
 */
#include "quillon/ui/UIEditBoxImplCommon.h"

#include <cstring>

#include "quillon/base/QLScriptSupport.h"
#include "quillon/ui/UIEditBox.h"

namespace quillon::ui {

void EditBoxImplCommon::sendScriptEvent(const char* name) {
    // A handler of 0 counts as none, so no event is built; a missing engine ends the call just as
    // quietly.
    if (!_editBox || _editBox->getScriptHandler() == 0) return;
    ScriptEngineManager* manager = ScriptEngineManager::getInstanceIfExists();
    ScriptEngine* engine = manager ? manager->getScriptEngine() : nullptr;
    if (!engine) return;
    HandlerScriptData data(_editBox->getScriptHandler(), name, _editBox);
    ScriptEvent event(kCommonEvent, &data);
    engine->dispatchScriptEvent(&event);
}

void EditBoxImplCommon::editBoxEditingDidBegin() {
    EditBoxDelegate* delegate = _editBox ? _editBox->getDelegate() : nullptr;
    if (delegate) delegate->editBoxEditingDidBegin(_editBox);
    sendScriptEvent("began");
}

void EditBoxImplCommon::editBoxEditingChanged(const std::string& text) {
    EditBoxDelegate* delegate = _editBox ? _editBox->getDelegate() : nullptr;
    _text = text;
    if (delegate) delegate->editBoxTextChanged(_editBox, text);
    sendScriptEvent("changed");
}

void EditBoxImplCommon::editBoxEditingDidEnd(const std::string& text) {
    _text = text;
    // Runs before the delegate is looked up, so the callbacks start after the platform's own
    // finishing step.
    onEditingFinished();
    EditBoxDelegate* delegate = _editBox ? _editBox->getDelegate() : nullptr;
    if (delegate) {
        delegate->editBoxEditingDidEnd(_editBox);
        delegate->editBoxReturn(_editBox);
    }
    sendScriptEvent("ended");
    sendScriptEvent("return");
    if (_editBox) onEditingFinishedWithText(_text);
}

}  // namespace quillon::ui
