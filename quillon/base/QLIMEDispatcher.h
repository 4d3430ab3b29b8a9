#pragma once
// quillon::IMEDispatcher: connects the platform's text input with the engine's text receivers.
// Engine thread only.
#include <list>

#include "quillon/base/QLIMEDelegate.h"

NS_QL_BEGIN

class IMEDispatcher {
public:
    static IMEDispatcher* getInstance();

    // Nothing for nullptr or a delegate already known; otherwise the delegate goes to the front.
    void addDelegate(IMEDelegate* delegate);
    // Forgets the delegate; an attached one is detached silently (no didDetachWithIME).
    void removeDelegate(IMEDelegate* delegate);
    bool attachDelegateWithIME(IMEDelegate* delegate);
    bool detachDelegateWithIME(IMEDelegate* delegate);

    // To the attached delegate; nothing for null text, zero length or no attached delegate.
    void dispatchInsertText(const char* text, size_t len);
    void dispatchDeleteBackward();

    // To every delegate, the most recently added first.
    void dispatchKeyboardWillShow(IMEKeyboardNotificationInfo& info);
    void dispatchKeyboardDidShow(IMEKeyboardNotificationInfo& info);
    void dispatchKeyboardWillHide(IMEKeyboardNotificationInfo& info);
    void dispatchKeyboardDidHide(IMEKeyboardNotificationInfo& info);

    bool isAnyDelegateAttachedWithIME() const { return _delegateWithIme != nullptr; }

    ~IMEDispatcher();

private:
    IMEDispatcher() = default;
    friend class IMEDelegate;
    // False once the process-wide dispatcher is gone at exit, so late delegates do not touch it.
    static bool isAlive();

    std::list<IMEDelegate*> _delegateList;
    IMEDelegate* _delegateWithIme = nullptr;
};

NS_QL_END
