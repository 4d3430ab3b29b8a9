/*
 * Sets the whole transform each time after the base class's handling, so repeated calls do not
 * shrink the button further.
 */
#include "app/Foundation/ZRShareButton.h"

void ZRShareButton::setHighlighted(bool highlighted) {
    phone::Button::setHighlighted(highlighted);
    setTransform(highlighted ? phone::AffineTransform::scale(0.8, 0.8) : phone::AffineTransform::identity());
}
