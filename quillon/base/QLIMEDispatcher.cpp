/*
 * Keeps the list of living text-input delegates and routes typed text and keyboard notifications
 * to them. Delegates join in their constructor and leave in their destructor, so the list holds
 * plain pointers and owns nothing. Text and deletions go to the attached delegate alone, while
 * keyboard notifications go to the whole list. Attaching and detaching ask the can hooks first and
 * call the did hooks after the state has changed.
 */
#include "quillon/base/QLIMEDispatcher.h"

#include <algorithm>

NS_QL_BEGIN

namespace {
// A plain bool has no destructor, so it can still be read during static destruction, after the
// dispatcher is gone.
bool s_dispatcherDestroyed = false;
const std::string s_emptyText;
}  // namespace

// --- IMEDelegate ---

IMEDelegate::IMEDelegate() { IMEDispatcher::getInstance()->addDelegate(this); }

IMEDelegate::~IMEDelegate() {
    // A delegate can outlive the singleton, for example when an earlier-built static object owns
    // it; without this test it would search a destroyed list.
    if (IMEDispatcher::isAlive()) IMEDispatcher::getInstance()->removeDelegate(this);
}

bool IMEDelegate::attachWithIME() { return IMEDispatcher::getInstance()->attachDelegateWithIME(this); }

bool IMEDelegate::detachWithIME() { return IMEDispatcher::getInstance()->detachDelegateWithIME(this); }

const std::string& IMEDelegate::getContentText() { return s_emptyText; }

// --- IMEDispatcher ---

IMEDispatcher* IMEDispatcher::getInstance() {
    static IMEDispatcher instance;
    return &instance;
}

IMEDispatcher::~IMEDispatcher() { s_dispatcherDestroyed = true; }

bool IMEDispatcher::isAlive() { return !s_dispatcherDestroyed; }

void IMEDispatcher::addDelegate(IMEDelegate* delegate) {
    if (delegate == nullptr) return;
    // Keeps a delegate listed once, so the single erase in removeDelegate leaves no stale pointer
    // behind.
    if (std::find(_delegateList.begin(), _delegateList.end(), delegate) != _delegateList.end()) return;
    _delegateList.push_front(delegate);
}

void IMEDispatcher::removeDelegate(IMEDelegate* delegate) {
    if (delegate == nullptr) return;
    auto it = std::find(_delegateList.begin(), _delegateList.end(), delegate);
    if (it == _delegateList.end()) return;
    // Drops the attachment without calling didDetachWithIME. When the call comes from the base
    // destructor, the derived part is already destroyed and a virtual call would reach the base
    // version only.
    if (_delegateWithIme == delegate) _delegateWithIme = nullptr;
    _delegateList.erase(it);
}

bool IMEDispatcher::attachDelegateWithIME(IMEDelegate* delegate) {
    if (delegate == nullptr) return false;
    if (std::find(_delegateList.begin(), _delegateList.end(), delegate) == _delegateList.end()) return false;

    if (_delegateWithIme) {
        // Both sides must agree before anything changes: if either refuses, the old delegate stays
        // attached. Attaching the delegate that is already attached also takes this path, so it
        // gets a detach followed by an attach.
        if (!_delegateWithIme->canDetachWithIME() || !delegate->canAttachWithIME()) return false;
        IMEDelegate* oldDelegate = _delegateWithIme;
        // Cleared before the hook runs, so text dispatched from inside didDetachWithIME does not
        // reach the old delegate.
        _delegateWithIme = nullptr;
        oldDelegate->didDetachWithIME();
        _delegateWithIme = delegate;
        delegate->didAttachWithIME();
        return true;
    }
    if (!delegate->canAttachWithIME()) return false;
    _delegateWithIme = delegate;
    delegate->didAttachWithIME();
    return true;
}

bool IMEDispatcher::detachDelegateWithIME(IMEDelegate* delegate) {
    // A delegate that is not the attached one gets false and leaves the current attachment alone.
    if (delegate == nullptr || _delegateWithIme != delegate) return false;
    if (!delegate->canDetachWithIME()) return false;
    _delegateWithIme = nullptr;
    delegate->didDetachWithIME();
    return true;
}

void IMEDispatcher::dispatchInsertText(const char* text, size_t len) {
    // Text arriving while no delegate is attached is dropped, not queued.
    if (text == nullptr || len == 0 || _delegateWithIme == nullptr) return;
    _delegateWithIme->insertText(text, len);
}

void IMEDispatcher::dispatchDeleteBackward() {
    if (_delegateWithIme) _delegateWithIme->deleteBackward();
}

// A delegate may leave the list from inside its callback: walk a copy, and skip any that left.
#define QL_IME_FAN_OUT(call)                                                                      \
    do {                                                                                          \
        const std::list<IMEDelegate*> delegates = _delegateList;                                  \
        for (IMEDelegate* delegate : delegates) {                                                 \
            if (std::find(_delegateList.begin(), _delegateList.end(), delegate) != _delegateList.end()) \
                delegate->call(info);                                                             \
        }                                                                                         \
    } while (0)

// Delegates are called newest first, because addDelegate pushes to the front, and one added during
// the walk waits for the next notification. They share the same info object, so a change made by
// one is seen by those after it.
void IMEDispatcher::dispatchKeyboardWillShow(IMEKeyboardNotificationInfo& info) { QL_IME_FAN_OUT(keyboardWillShow); }
void IMEDispatcher::dispatchKeyboardDidShow(IMEKeyboardNotificationInfo& info) { QL_IME_FAN_OUT(keyboardDidShow); }
void IMEDispatcher::dispatchKeyboardWillHide(IMEKeyboardNotificationInfo& info) { QL_IME_FAN_OUT(keyboardWillHide); }
void IMEDispatcher::dispatchKeyboardDidHide(IMEKeyboardNotificationInfo& info) { QL_IME_FAN_OUT(keyboardDidHide); }

#undef QL_IME_FAN_OUT

NS_QL_END
