#pragma once
// A check-in row of the timeline: the card with its result, its icon and colour, and the texts
// the row shows besides the card's own value.
#include <memory>
#include <string>

#include "phone/graphics/Color.h"
#include "phone/graphics/Image.h"

class ZRCalendarCard;

struct ZRTimeLineItem {
    std::shared_ptr<ZRCalendarCard> card;
    phone::ImagePtr icon;
    phone::Color iconColor;
    std::string date;  // not filled
    std::string time;  // "HH:mm" or empty
    std::string descriptionText;
    double cellHeight = 80;
};
