#pragma once
#include "phone/graphics/Font.h"

class FontHelper {
public:
    // "DINCondensedC" at that size (the system font when the platform does not know it).
    static phone::Font customFontOfSize(double size);
};
