#pragma once
// The 12 x 12 view under a day number that draws up to four dots in a 2 x 2 grid.
#include <vector>

#include "app/calendar/ZRCalendarDot.h"
#include "phone/ui/View.h"

class ZRCalendarDotView : public phone::View {
public:
    ZRCalendarDotView();
    const std::vector<ZRCalendarDot>& dots() const { return dots_; }
    void setDots(std::vector<ZRCalendarDot> dots);
    void draw(phone::GraphicsContext& ctx, const phone::Rect& rect) override;

    // Where dot i is centred (a fifth and sixth dot fall on the third and fourth places).
    static phone::Point dotCenter(size_t index);

private:
    std::vector<ZRCalendarDot> dots_;
};
