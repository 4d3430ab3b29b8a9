#pragma once
// A finished run handed to the photo screen and its stickers (not stored). The texts are ready
// to show.
#include <string>

#include "phone/graphics/Image.h"

struct ZRShareRunningData {
    std::string mapAdressComponent;  // the address of the run's start point
    std::string calorie;             // kcal, "%.0f"
    std::string distance;            // km, "%.2f"
    std::string speed;               // the pace text
    std::string totalTimeCost;       // "hh:mm:ss"
    phone::ImagePtr traceImage;      // the drawn route
};
