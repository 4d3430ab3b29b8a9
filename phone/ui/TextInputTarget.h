#pragma once
// What typed text goes into: the first responder, when it implements this (text fields and
// text views do). The scenario runner's `type` step and a keyboard feed text through it.
#include <string>

namespace phone {

class TextInputTarget {
public:
    virtual ~TextInputTarget() = default;
    // Inserts at the caret (replacing the selection), as a keyboard does, UTF-8.
    virtual void insertText(const std::string& text) = 0;
    // Removes the character before the caret (or the selection).
    virtual void deleteBackward() = 0;
    virtual bool hasText() const = 0;
};

}  // namespace phone
