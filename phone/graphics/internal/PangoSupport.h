#pragma once
// Graphics-internal pango helpers shared by fonts and text layout.
#include <pango/pangocairo.h>

#include "phone/graphics/Font.h"

namespace phone::text {

// A new pango context on this thread's cairo font map: 1 unit = 1 point, no metric hinting
// (sizes do not depend on the pixel scale), Chinese as the language for font fallback.
// The caller unrefs it.
PangoContext* newContext();
// A new description of the font (absolute size in points); the caller frees it.
PangoFontDescription* describe(const Font& font);

}  // namespace phone::text
