#pragma once
// Small shared operations on pictures and text.
#include <string>

#include "phone/graphics/Image.h"

class ZRReuseService {
public:
    // The image itself when square; otherwise the centred square of the smaller side, upright at
    // scale 1, cut with the rectangle computed from the size in points.
    static phone::ImagePtr cutImage(const phone::ImagePtr& image);
    // Whether any UTF-16 unit lies in U+4E01...U+9FFE.
    static bool IsChinese(const std::string& text);
};
