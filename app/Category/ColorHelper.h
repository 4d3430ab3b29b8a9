#pragma once
// Colours as the app writes them: 0-255 components and six-digit hex texts (the category on the
// platform's colour class). Components are computed in single precision, as the app's are.
#include <string>

#include "phone/graphics/Color.h"

class ColorHelper {
public:
    // Red, green and blue on 0-255, alpha on 0-1.
    static phone::Color rgbColorWithRed(float red, float green, float blue, float alpha = 1);
    // The product colour (255, 223, 72).
    static phone::Color zestrelColor();
    // The grey (173, 173, 173) of the run maps' route overlays.
    static phone::Color lineDescColor();
    // A six-digit hex text after trimming, upper-casing and dropping a leading "0X", then a
    // leading "#"; the clear colour for anything else (never an error).
    static phone::Color colorWithHexString(const std::string& hex);
    static phone::Color colorWithHexString(const std::string& hex, float alpha);
};
