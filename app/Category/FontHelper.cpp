/*
 * Looks the app's font up by name, with a same-size system fallback.
 */
#include "app/Category/FontHelper.h"

phone::Font FontHelper::customFontOfSize(double size) {
    if (auto font = phone::Font::named("DINCondensedC", size)) return *font;
    return phone::Font::systemFont(size);
}
