#pragma once
// quillon::IMEDelegate: anything that can receive typed text. Every delegate is known to the
// input-method dispatcher from construction to destruction; at most one is attached at a time.
#include <string>

#include "quillon/base/QLMacros.h"
#include "quillon/math/QLGeometry.h"

NS_QL_BEGIN

// One keyboard notification: frames in GL coordinates, animation duration in seconds.
struct IMEKeyboardNotificationInfo {
    Rect begin;
    Rect end;
    float duration = 0.0f;
};

class IMEDelegate {
public:
    virtual ~IMEDelegate();

    // Ask the dispatcher to attach (detach) this delegate; the dispatcher's answer.
    virtual bool attachWithIME();
    virtual bool detachWithIME();

protected:
    friend class IMEDispatcher;

    IMEDelegate();

    virtual bool canAttachWithIME() { return false; }
    virtual void didAttachWithIME() {}
    virtual bool canDetachWithIME() { return false; }
    virtual void didDetachWithIME() {}
    virtual void insertText(const char* text, size_t len) {
        (void)text;
        (void)len;
    }
    virtual void deleteBackward() {}
    virtual const std::string& getContentText();

    virtual void keyboardWillShow(IMEKeyboardNotificationInfo& info) { (void)info; }
    virtual void keyboardDidShow(IMEKeyboardNotificationInfo& info) { (void)info; }
    virtual void keyboardWillHide(IMEKeyboardNotificationInfo& info) { (void)info; }
    virtual void keyboardDidHide(IMEKeyboardNotificationInfo& info) { (void)info; }
};

NS_QL_END
