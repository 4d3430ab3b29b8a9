#pragma once
// A plain card description read from a server or resource object; never stored.
#include <cstdint>
#include <string>

#include "phone/store/Schema.h"

class ZRCard {
public:
    std::string cardId;
    std::string title;
    std::string descriptionText;
    std::string unit;
    int64_t style = 0;
    int64_t targetValue = 0;
    std::string icon;
    std::string detailIcon;

    // For the JSON mapper only.
    static const phone::Schema& schema();
};
