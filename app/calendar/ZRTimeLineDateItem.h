#pragma once
// A day header row of the timeline.
#include <string>

struct ZRTimeLineDateItem {
    bool firstDate = false;  // only the header at the very top
    std::string dateString;
    double cellHeight = 24;
};
