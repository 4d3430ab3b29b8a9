/*
 * Insets the text of a one-line field by a margin worked out from the GL view's scales.
 */
#include "quillon/platform/ios/QLUISingleLineTextField.h"

#include "quillon/base/QLDirector.h"
#include "quillon/platform/QLGLView.h"

NS_QL_BEGIN

float QLUISingleLineTextField::textInset() {
    // Looks the Director up without creating one.
    Director* director = Director::getInstanceIfExists();
    GLView* glView = director ? director->getOpenGLView() : nullptr;
    if (!glView || glView->getContentScaleFactor() <= 0) return 0;
    // With scale X 3 and content scale factor 2 the inset is 3 × 5 / 2 = 7.5.
    return glView->getScaleX() * 5.0f / glView->getContentScaleFactor();
}

phone::Rect QLUISingleLineTextField::textRectForBounds(const phone::Rect& bounds) const {
    float inset = textInset();
    return bounds.inset(inset, inset);
}

phone::Rect QLUISingleLineTextField::editingRectForBounds(const phone::Rect& bounds) const {
    return textRectForBounds(bounds);
}

NS_QL_END
