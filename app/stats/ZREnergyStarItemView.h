#pragma once
// One star of the energy popup: twinkles through four scale steps and back to its size.
#include "phone/ui/ImageView.h"

class ZREnergyStarItemView : public phone::ImageView {
public:
    using phone::ImageView::ImageView;
    float scaleFactor = 0;  // 0 until the first twinkle step
};
