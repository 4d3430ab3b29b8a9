#pragma once
// A dashed line: dashes of dashWidth with gaps between them, across the width (direction 0) or
// down the height (any other direction), drawn afresh at every redraw.
#include "phone/ui/View.h"

class ZRDashView : public phone::View {
public:
    explicit ZRDashView(const phone::Rect& frame = phone::Rect());

    phone::Color dashColor;
    double dashWidth = 6;
    double gap = 4;
    unsigned long direction = 0;

    // The rects of the dashes for the current bounds (what draw() fills).
    std::vector<phone::Rect> dashRects() const;
    void draw(phone::GraphicsContext& ctx, const phone::Rect& rect) override;
};
