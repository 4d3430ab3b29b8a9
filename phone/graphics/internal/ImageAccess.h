#pragma once
// Graphics-internal access to an image's cairo surface. Only phone/graphics sources include
// this header, so cairo stays out of the public ones.
#include <cairo.h>

#include <memory>

#include "phone/graphics/Image.h"

namespace phone {

struct ImageAccess {
    // The image's ARGB32 premultiplied surface, owned by the image.
    static cairo_surface_t* surface(const Image& image);
    // Takes ownership of an ARGB32 surface (its reference is kept, not added). nullptr when the
    // surface is in error.
    static std::shared_ptr<Image> adopt(cairo_surface_t* surface, double scale, bool opaque,
                                        ImageOrientation orientation = ImageOrientation::Up,
                                        const EdgeInsets& caps = EdgeInsets());
    // Paints the image into `rect` (user space of cr) upright, nine-sliced when it has cap
    // insets, with the current operator of cr and `alpha`. Leaves cr's state as it was.
    static void paint(cairo_t* cr, const Image& image, const Rect& rect, double alpha,
                      cairo_filter_t filter = CAIRO_FILTER_GOOD);
};

// Display dimensions (orientation applied) in pixels.
void orientedPixelSize(ImageOrientation o, int w, int h, int& outW, int& outH);

}  // namespace phone
