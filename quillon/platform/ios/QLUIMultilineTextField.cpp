/*
 * Gives a text view a placeholder by changing the alpha of a label subview. Text set by code and
 * the text-change notification both end in textChanged, which fades the label; draw shows it at
 * once. Even reading the placeholder creates the label, because every access goes through
 * placeHolderLabel().
 */
#include "quillon/platform/ios/QLUIMultilineTextField.h"

#include "phone/foundation/NotificationCenter.h"
#include "phone/ui/Animation.h"
#include "quillon/platform/ios/QLUISingleLineTextField.h"

NS_QL_BEGIN

QLUIMultilineTextField::QLUIMultilineTextField(const phone::Rect& frame) : phone::TextView(frame) {
    // Any text view's change, from any sender, re-evaluates this one's placeholder.
    phone::NotificationCenter::defaultCenter().addObserver(
        phone::TextView::kTextDidChangeNotification, [this](const phone::Notification&) { textChanged(); }, nullptr,
        this);
}

QLUIMultilineTextField::~QLUIMultilineTextField() {
    // The observer's callback holds a plain this pointer, so it must be gone before the object is.
    phone::NotificationCenter::defaultCenter().removeObserver(this);
}

const std::shared_ptr<phone::Label>& QLUIMultilineTextField::placeHolderLabel() {
    if (!_placeHolderLabel) {
        // The width leaves 8 on either side: a view 200 wide gets a label of 184. The height
        // starts at 0 and comes from sizeToFit once there is text.
        auto label = std::make_shared<phone::Label>(phone::Rect(8, 8, bounds().width() - 16, 0));
        label->setLineBreakMode(phone::LineBreakMode::WordWrapping);
        label->setNumberOfLines(0);
        label->setFont(font());
        label->setBackgroundColor(phone::Color::clear());
        label->setTextColor(phone::Color::lightGray());
        // Starts invisible; textChanged or draw raises the alpha.
        label->setAlpha(0);
        addSubview(label);
        _placeHolderLabel = label;
    }
    return _placeHolderLabel;
}

void QLUIMultilineTextField::setPlaceHolderLabel(std::shared_ptr<phone::Label> label) {
    _placeHolderLabel = std::move(label);
}

std::string QLUIMultilineTextField::placeholder() { return placeHolderLabel()->text(); }

void QLUIMultilineTextField::setPlaceholder(const std::string& placeholder) {
    placeHolderLabel()->setText(placeholder);
    // Must follow setText, since the size is measured from the text.
    placeHolderLabel()->sizeToFit();
}

void QLUIMultilineTextField::setText(std::string text) {
    phone::TextView::setText(std::move(text));
    textChanged();
}

void QLUIMultilineTextField::textChanged() {
    if (placeholder().empty()) return;
    auto label = placeHolderLabel();
    double alpha = text().empty() ? 1 : 0;
    // The block holds its own reference to the label, so the label outlives a replacement made in
    // the meantime.
    phone::animateWithDuration(0.25, [label, alpha] { label->setAlpha(alpha); });
}

void QLUIMultilineTextField::layoutSubviews() {
    phone::TextView::layoutSubviews();
    if (!placeholder().empty()) sendSubviewToBack(placeHolderLabel().get());
}

void QLUIMultilineTextField::draw(phone::GraphicsContext& ctx, const phone::Rect& rect) {
    // Without a fade, so an empty view has its placeholder from its first drawing.
    if (text().empty() && !placeholder().empty()) placeHolderLabel()->setAlpha(1);
    phone::TextView::draw(ctx, rect);
}

phone::Rect QLUIMultilineTextField::textRectForBounds(const phone::Rect& bounds) const {
    float inset = QLUISingleLineTextField::textInset();
    return bounds.inset(inset, inset);
}

phone::Rect QLUIMultilineTextField::editingRectForBounds(const phone::Rect& bounds) const {
    return textRectForBounds(bounds);
}

NS_QL_END
