/*
 * Checks how the input-method dispatcher passes text to the attached delegate and keyboard notices
 * to all delegates. The receivers answer attach and detach requests from two flags and log the
 * calls in a trace. The dispatcher is one shared object, so a test must not leave a delegate
 * attached for the next one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quillon/base/QLIMEDispatcher.h"

using namespace quillon;

namespace {
// A delegate that agrees as told and records every call.
struct Receiver : IMEDelegate {
    Receiver(std::string name, std::vector<std::string>* trace) : name(std::move(name)), trace(trace) {}
    // These flags are the answers given when a change of attachment is requested; either one set
    // to false blocks the change.
    bool canAttach = true;
    bool canDetach = true;
    bool canAttachWithIME() override { return canAttach; }
    void didAttachWithIME() override { trace->push_back(name + " attached"); }
    bool canDetachWithIME() override { return canDetach; }
    void didDetachWithIME() override { trace->push_back(name + " detached"); }
    // Uses the given length, so the text need not end in a null character.
    void insertText(const char* text, size_t len) override { trace->push_back(name + " text " + std::string(text, len)); }
    void deleteBackward() override { trace->push_back(name + " backspace"); }
    void keyboardWillShow(IMEKeyboardNotificationInfo&) override { trace->push_back(name + " willShow"); }
    void keyboardDidHide(IMEKeyboardNotificationInfo&) override { trace->push_back(name + " didHide"); }
    std::string name;
    std::vector<std::string>* trace;
};
struct Plain : IMEDelegate {};
}  // namespace

// The inherited answer to an attach request is no, so a delegate must override it to receive text.
TEST(IMEDispatcher, PlainDelegateCanNeverAttach) {
    Plain plain;
    EXPECT_FALSE(plain.attachWithIME());
    EXPECT_FALSE(IMEDispatcher::getInstance()->isAnyDelegateAttachedWithIME());
}

TEST(IMEDispatcher, AttachDetachAndText) {
    std::vector<std::string> trace;
    IMEDispatcher* ime = IMEDispatcher::getInstance();
    Receiver a("A", &trace);
    Receiver b("B", &trace);
    ime->dispatchInsertText("lost", 4);  // nobody attached
    EXPECT_TRUE(a.attachWithIME());
    ime->dispatchInsertText("hi", 2);
    ime->dispatchInsertText("x", 0);  // zero length: nothing
    ime->dispatchInsertText(nullptr, 3);
    ime->dispatchDeleteBackward();
    b.canAttach = false;
    EXPECT_FALSE(b.attachWithIME());  // B refuses: A stays
    b.canAttach = true;
    a.canDetach = false;
    EXPECT_FALSE(b.attachWithIME());  // A refuses to let go
    a.canDetach = true;
    // Both sides are asked before anything changes, which is why the two refusals above left no
    // entries in the trace.
    EXPECT_TRUE(b.attachWithIME());   // A detached first, then B attached
    EXPECT_TRUE(b.attachWithIME());   // re-attaching runs both steps again
    EXPECT_FALSE(a.detachWithIME());  // not the attached one
    EXPECT_TRUE(b.detachWithIME());
    EXPECT_EQ(trace, (std::vector<std::string>{"A attached", "A text hi", "A backspace", "A detached", "B attached",
                                               "B detached", "B attached", "B detached"}));
}

// Neither receiver attaches: existing is enough to get notices, and B comes first because it was
// constructed last.
TEST(IMEDispatcher, KeyboardNotificationsReachEveryDelegateNewestFirst) {
    std::vector<std::string> trace;
    Receiver a("A", &trace);
    Receiver b("B", &trace);
    IMEKeyboardNotificationInfo info;
    info.end = Rect(0, 0, 320, 216);
    IMEDispatcher::getInstance()->dispatchKeyboardWillShow(info);
    IMEDispatcher::getInstance()->dispatchKeyboardDidHide(info);
    EXPECT_EQ(trace, (std::vector<std::string>{"B willShow", "A willShow", "B didHide", "A didHide"}));
}

TEST(IMEDispatcher, RemovingTheAttachedDelegateDetachesSilently) {
    // Declared outside the inner block so it outlives the receiver that writes to it.
    std::vector<std::string> trace;
    {
        Receiver a("A", &trace);
        EXPECT_TRUE(a.attachWithIME());
    }  // destroyed while attached
    EXPECT_FALSE(IMEDispatcher::getInstance()->isAnyDelegateAttachedWithIME());
    // Must reach nobody, as the receiver that was attached no longer exists. The trace also lacks
    // "A detached", because destruction skips that callback.
    IMEDispatcher::getInstance()->dispatchInsertText("x", 1);
    EXPECT_EQ(trace, std::vector<std::string>{"A attached"});
}
