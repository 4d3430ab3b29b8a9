#pragma once
// QLUIMultilineTextField: the edit box's many-line native input, a phone text view with the
// placeholder a text view lacks: a light grey label at (8, 8) shown while the text is empty,
// faded in and out over 0.25 s whenever any text view's text changes. Its text keeps the same
// inset as the one-line input.
#include <memory>
#include <string>

#include "phone/ui/Label.h"
#include "phone/ui/TextView.h"
#include "quillon/base/QLMacros.h"

NS_QL_BEGIN

class QLUIMultilineTextField : public phone::TextView {
public:
    explicit QLUIMultilineTextField(const phone::Rect& frame = phone::Rect());
    ~QLUIMultilineTextField() override;

    // Made on first use, with the view's font of that moment (it keeps that font).
    const std::shared_ptr<phone::Label>& placeHolderLabel();
    void setPlaceHolderLabel(std::shared_ptr<phone::Label> label);
    std::string placeholder();
    void setPlaceholder(const std::string& placeholder);

    // Sets the text, then re-evaluates the placeholder.
    void setText(std::string text);
    // Shows the placeholder while the text is empty (animated), hides it otherwise.
    void textChanged();

    void layoutSubviews() override;
    void draw(phone::GraphicsContext& ctx, const phone::Rect& rect) override;
    phone::Rect textRectForBounds(const phone::Rect& bounds) const override;
    phone::Rect editingRectForBounds(const phone::Rect& bounds) const override;

private:
    std::shared_ptr<phone::Label> _placeHolderLabel;
};

NS_QL_END
