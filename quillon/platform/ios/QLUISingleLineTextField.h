#pragma once
// QLUISingleLineTextField: the edit box's one-line native input, a phone text field whose text
// keeps an inset from its bounds that follows the GL view's scale (5 design points in points).
#include "phone/ui/TextField.h"
#include "quillon/base/QLMacros.h"

NS_QL_BEGIN

class QLUISingleLineTextField : public phone::TextField {
public:
    using phone::TextField::TextField;
    phone::Rect textRectForBounds(const phone::Rect& bounds) const override;
    phone::Rect editingRectForBounds(const phone::Rect& bounds) const override;
    // The inset on every side: the GL view's scale X × 5 / its content scale factor (0 without
    // a GL view).
    static float textInset();
};

NS_QL_END
