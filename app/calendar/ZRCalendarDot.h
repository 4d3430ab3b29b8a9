#pragma once
// One coloured mark of a calendar day: style 0 a filled dot, any other style a ring.
#include <cstdint>

#include "phone/graphics/Color.h"

struct ZRCalendarDot {
    phone::Color color;
    uint64_t style = 0;
};
