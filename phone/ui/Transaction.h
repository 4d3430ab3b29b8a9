#pragma once
// A transaction around layer changes. There are no implicit layer animations here, so the
// only thing a transaction changes is that view animations started while actions are
// disabled jump to their end (their completions still run).
//
//   Transaction::begin(); Transaction::setDisableActions(true);
//   shape->setStrokeEnd(0.5);
//   Transaction::commit();
//
// setDisableActions outside begin/commit holds until the current turn of the run loop ends.
namespace phone {

class Transaction {
public:
    static void begin();
    // Ends the innermost transaction; unbalanced commits are ignored.
    static void commit();
    static void setDisableActions(bool disable);
    // True while a transaction with actions disabled is open (innermost wins).
    static bool disableActions();
    static int depth();
};

}  // namespace phone
