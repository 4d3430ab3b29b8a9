/*
 * Edits text at its end, keeps entered and composing text apart, and drives the keyboard through
 * first responder changes. Typing and deleting go through replaceEnteredRange(), which asks the
 * delegate, and then changed(), which redraws and announces the edit. Composing text lives in
 * marked_, which is either absent or non-empty, and joins text_ only on commit. When one field
 * takes over from another, a flag shared by all fields tells the resigning one to leave the
 * keyboard up.
 */
#include "phone/ui/TextField.h"

#include "phone/foundation/NotificationCenter.h"
#include "phone/foundation/Unicode.h"
#include "phone/graphics/GraphicsContext.h"

namespace phone {

using namespace unicode;

namespace {
constexpr double kClearButtonSize = 19;

// How many UTF-16 units the last character (code point) of the text takes.
// Set while a text input takes first responder status from another (the keyboard stays up).
bool handingOver = false;

size_t lastCharacterUnits(const std::string& s) {
    size_t n = utf16Length(s);
    if (n == 0) return 0;
    // A low surrogate at the end means that the character is a pair. For "a" followed by an emoji
    // outside the basic plane the length is 3 and the result is 2; for "ab" it is 1.
    char16_t last = utf16UnitAt(s, n - 1);
    return (last >= 0xDC00 && last <= 0xDFFF && n >= 2) ? 2 : 1;
}
}  // namespace

TextField::TextField() : TextField(Rect()) {}

TextField::TextField(const Rect& frame) : Control(frame) {}

TextField::~TextField() {
    // Hides the keyboard directly, so no end-of-editing question, event or notification goes out
    // from a field being destroyed.
    if (isFirstResponder()) {
        Keyboard::shared().hide();
    }
}

void TextField::setText(std::string text) {
    text_ = std::move(text);
    // draw() prefers the styled text when there is one, so a stale copy would hide the new string.
    // No change event is sent, because changed() is for edits.
    attributed_.reset();
    marked_.reset();
    setNeedsDisplay();
}

std::optional<AttributedString> TextField::attributedText() const {
    // Without styled text, the plain text is wrapped in the current font and colour, so the result
    // holds a value in both cases.
    if (attributed_) return attributed_;
    TextAttributes a;
    a.font = font_;
    a.color = textColor_;
    return AttributedString(text_, a);
}

void TextField::setAttributedText(const AttributedString& text) {
    // The plain string is kept alongside, since editing, hasText() and text() work on text_.
    text_ = text.string();
    attributed_ = text;
    marked_.reset();
    setNeedsDisplay();
}

void TextField::changed() {
    setNeedsDisplay();
    sendActionsForControlEvents(ControlEventEditingChanged);
    NotificationCenter::defaultCenter().post(textDidChangeNotificationName(), this);
}

bool TextField::askShouldChange(TextRange range, const std::string& replacement) {
    return !delegate_ || delegate_->shouldChangeCharactersInRange(*this, range, replacement);
}
bool TextField::askShouldBegin() { return !delegate_ || delegate_->textFieldShouldBeginEditing(*this); }
void TextField::tellDidBegin() {
    if (delegate_) delegate_->textFieldDidBeginEditing(*this);
    NotificationCenter::defaultCenter().post(kTextDidBeginEditingNotification, this);
}
bool TextField::askShouldEnd() { return !delegate_ || delegate_->textFieldShouldEndEditing(*this); }
void TextField::tellDidEnd() {
    if (delegate_) delegate_->textFieldDidEndEditing(*this);
    NotificationCenter::defaultCenter().post(kTextDidEndEditingNotification, this);
}

bool TextField::replaceEnteredRange(TextRange range, const std::string& replacement) {
    // The delegate answers before anything is altered. A refusal leaves the text and its styling
    // as they were; an accepted edit drops the styling. Announcing the change is left to the
    // caller.
    if (!askShouldChange(range, replacement)) return false;
    text_ = utf16Replace(text_, range.location, range.length, replacement);
    attributed_.reset();
    return true;
}

void TextField::setMarkedText(const std::string& text) {
    if (text.empty()) {
        // Ending composition when none is under way changes nothing, so no event is sent.
        if (!marked_) return;
        marked_.reset();
    } else {
        marked_ = text;
    }
    changed();
}

void TextField::unmarkText() {
    if (!marked_) return;
    std::string m = *marked_;
    // Cleared before the delegate is asked, so the text being committed is not also reported as
    // composing. changed() follows whatever the answer, since the composing text has left the
    // display either way.
    marked_.reset();
    replaceEnteredRange({utf16Length(text_), 0}, m);
    changed();
}

void TextField::insertText(const std::string& text) {
    if (text == "\n" && !insertsNewlines()) {
        returnKey();
        return;
    }
    // Tested before the empty check below, so committing an empty string still ends composition.
    if (marked_) {
        // The input method commits its candidate in place of the composing text.
        marked_.reset();
        replaceEnteredRange({utf16Length(text_), 0}, text);
        changed();
        return;
    }
    if (text.empty()) return;
    if (replaceEnteredRange({utf16Length(text_), 0}, text)) changed();
}

void TextField::deleteBackward() {
    if (marked_) {
        // While composing, only the composing text shrinks and the delegate is not asked. Removing
        // its last character passes an empty string on, which ends composition.
        size_t n = lastCharacterUnits(*marked_);
        std::string rest = utf16Substring(*marked_, 0, utf16Length(*marked_) - n);
        setMarkedText(rest);
        return;
    }
    size_t n = lastCharacterUnits(text_);
    if (n == 0) return;
    // For "a" plus a surrogate pair the length is 3 and n is 2, so the range is {1, 2} and the
    // pair goes as a whole.
    if (replaceEnteredRange({utf16Length(text_) - n, n}, "")) changed();
}

void TextField::returnKey() {
    bool go = !delegate_ || delegate_->textFieldShouldReturn(*this);
    if (go) sendActionsForControlEvents(ControlEventEditingDidEndOnExit);
}

void TextField::clear() {
    if (delegate_ && !delegate_->textFieldShouldClear(*this)) return;
    // The delegate is asked even when the field is empty, but then no change is announced.
    if (text_.empty() && !marked_) return;
    text_.clear();
    attributed_.reset();
    marked_.reset();
    changed();
}

std::string TextField::displayedText() const {
    if (!hasText()) return placeholder_;
    std::string shown;
    if (secure_) {
        // One dot per code point, not per unit: a letter and a surrogate pair are 3 units but give
        // 2 dots.
        for (size_t i = 0, n = utf16Length(text_); i < n; ++i) {
            char16_t u = utf16UnitAt(text_, i);
            if (u >= 0xDC00 && u <= 0xDFFF) continue;  // the second half of a pair
            shown += "\u2022";
        }
    } else {
        shown = text_;
    }
    if (marked_) shown += *marked_;
    return shown;
}

bool TextField::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder() || !askShouldBegin()) return false;
    // The flag is up only during the base call, in which the previous first responder resigns and
    // reads it. The keyboard and the begin events wait until the base class has accepted.
    handingOver = true;
    bool became = Control::becomeFirstResponder();
    handingOver = false;
    if (!became) return false;
    Keyboard::shared().show();
    sendActionsForControlEvents(ControlEventEditingDidBegin);
    tellDidBegin();
    setNeedsDisplay();
    return true;
}

bool TextField::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    // The delegate can veto before anything changes. Composing text is committed next, while the
    // field is still first responder, and the end events go out only after the base class agrees.
    if (!askShouldEnd()) return false;
    if (marked_) unmarkText();  // ending editing keeps what was being composed
    if (!Control::resignFirstResponder()) return false;
    // Another text input taking over keeps the keyboard up.
    if (!handingOver) Keyboard::shared().hide();
    sendActionsForControlEvents(ControlEventEditingDidEnd);
    tellDidEnd();
    setNeedsDisplay();
    return true;
}

void TextField::touchesEnded(const TouchSet& touches, const Event* event) {
    Control::touchesEnded(touches, event);
    if (touches.empty() || !isEnabled()) return;
    Point p = touches.front()->locationInView(this);
    if (!bounds().contains(p)) return;
    bool clearShown = clearButtonMode_ == TextFieldViewMode::Always ||
                      (clearButtonMode_ == TextFieldViewMode::WhileEditing && isEditing()) ||
                      (clearButtonMode_ == TextFieldViewMode::UnlessEditing && !isEditing());
    // The touch strip is wider than the button: in a 100-point field it starts at x 73. A touch
    // there clears the text without starting to edit.
    if (clearShown && hasText() && p.x >= bounds().width() - kClearButtonSize - 8) {
        clear();
        return;
    }
    becomeFirstResponder();
}

Rect TextField::textRectForBounds(const Rect& bounds) const {
    if (multiline_) return Rect(bounds.minX() + 4, bounds.minY() + 8, bounds.width() - 8, bounds.height() - 16);
    return bounds;
}

void TextField::draw(GraphicsContext& ctx, const Rect& rect) {
    Control::draw(ctx, rect);
    Rect b = isEditing() ? editingRectForBounds(bounds()) : textRectForBounds(bounds());
    TextAttributes a;
    a.font = font_;
    a.color = hasText() ? textColor_ : Color(0.78, 0.78, 0.8);
    AttributedString s(displayedText(), a);
    // Styled text is used only when not secure, since it would show the characters in place of the
    // dots. It lacks the composing text, which is therefore appended underlined.
    if (hasText() && !secure_ && attributed_) {
        s = *attributed_;
        if (marked_) {
            TextAttributes m = a;
            m.underline = UnderlineStyle::Single;
            s.append(AttributedString(*marked_, m));
        }
    } else if (hasText() && marked_) {
        TextAttributes m;
        m.underline = UnderlineStyle::Single;
        size_t len = utf16Length(*marked_);
        // displayedText() puts the composing text last, so the underline covers the final len
        // units: "ab" entered with "cd" composing gives {2, 2}.
        s.addAttributes(m, {s.length() - len, len});
    }
    Size size = s.size();
    // Used for single-line text only. With 40-point text in a 100-point rectangle, x is 30 when
    // centred, 60 when right-aligned and otherwise 0.
    double x = 0;
    if (alignment_ == TextAlignment::Center) x = (b.width() - size.width) / 2;
    else if (alignment_ == TextAlignment::Right) x = b.width() - size.width;
    if (multiline_) {
        ctx.drawText(s, b);
    } else {
        ctx.drawText(s, Point(b.minX() + x, b.minY() + (b.height() - size.height) / 2));
    }
    bool clearShown = clearButtonMode_ == TextFieldViewMode::Always ||
                      (clearButtonMode_ == TextFieldViewMode::WhileEditing && isEditing());
    if (clearShown && hasText()) {
        ctx.setFillColor(Color(0.78, 0.78, 0.8));
        ctx.fillEllipse(Rect(b.width() - kClearButtonSize - 4, (b.height() - kClearButtonSize) / 2,
                             kClearButtonSize, kClearButtonSize));
    }
}

}  // namespace phone
