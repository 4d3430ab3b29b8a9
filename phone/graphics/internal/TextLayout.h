#pragma once
// Graphics-internal: laying out and drawing an AttributedString with pango.
#include <cairo.h>

#include "phone/graphics/AttributedString.h"

namespace phone::text {

struct Measure {
    Size size;
    int lines = 0;
    Rect ink;  // what the kept lines' glyphs cover, from the layout's top-left
    double baseline = 0;  // the first line's, from the layout's top
};

// Lays the text out (oneLine: no wrapping and no limits) and measures the lines kept.
Measure measure(const AttributedString& s, Size constraint, int maximumLines, bool oneLine);
// Draws the kept lines with their top-left at rect's origin in cr's user space. The default
// colour is cr's current source.
void draw(cairo_t* cr, const AttributedString& s, const Rect& rect, int maximumLines, bool oneLine);

}  // namespace phone::text
