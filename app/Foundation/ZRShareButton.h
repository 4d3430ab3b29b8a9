#pragma once
// A share target button that shrinks to 0.8 while pressed.
#include "phone/ui/Button.h"

class ZRShareButton : public phone::Button {
public:
    using phone::Button::Button;
    void setHighlighted(bool highlighted) override;
};
