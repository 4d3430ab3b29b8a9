#pragma once
// A round choice of a segment: yellow with a white title when chosen, a grey ring otherwise;
// the greyed look (the segment switched off) uses the light grey of a disabled control.
#include "phone/ui/Button.h"

class ZRSelectedItem : public phone::Button {
public:
    explicit ZRSelectedItem(const phone::Rect& frame);

    bool isSelected() const { return isSelected_; }
    void setIsSelected(bool selected);
    // The look of a segment that is switched off.
    void setGreyed(bool greyed);

private:
    void restyle();
    bool isSelected_ = false;
    bool greyed_ = false;
};
