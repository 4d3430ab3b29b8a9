#pragma once
// Image helpers (the categories on the platform's image class): solid and tinted images,
// orientation repair, cropping, resizing, rotation, tiling, rendering views and stamping a
// label onto a picture. Stateless; the ones that draw run on the main thread. Angles and
// transforms are in the drawing space of phone/graphics (origin top left, y down).
#include <memory>
#include <string>

#include "phone/graphics/Color.h"
#include "phone/graphics/Geometry.h"
#include "phone/graphics/GraphicsContext.h"
#include "phone/graphics/Image.h"
#include "phone/media/PhotoLibrary.h"

namespace phone {
class View;
}

class ImageHelper {
public:
    // Content modes of resizedImageWithContentMode, numbered as the platform's.
    static constexpr long kContentModeScaleAspectFit = 1;
    static constexpr long kContentModeScaleAspectFill = 2;

    // A 1 x 1 point image, or one of `size`, filled with the colour, at scale 1.
    static phone::ImagePtr imageWithColor(const phone::Color& color);
    static phone::ImagePtr imageWithColor(const phone::Color& color, phone::Size size);
    // The picture of the same size with the colour laid under it in overlay blending, cut to the
    // picture's own transparency; scale 1.
    static phone::ImagePtr imageWithTintColor(const phone::Image& image, const phone::Color& color);

    // The image itself when it stands upright; else its pixels redrawn upright into a bitmap of
    // its size in points, at scale 1.
    static phone::ImagePtr fixOrientation(const phone::ImagePtr& image);
    // A photo library item's whole picture at scale 1, standing upright (its file's orientation
    // applied to the pixels, so the picture never shows turned); read on the calling thread.
    // nullptr, with one error line, when the item cannot be read as a picture.
    static phone::ImagePtr imageWithAsset(const phone::PhotoAssetPtr& asset);
    // The part of the stored bitmap inside the pixel rect, keeping scale and orientation.
    static phone::ImagePtr croppedImage(const phone::Image& image, const phone::Rect& pixelRect);
    // The part of the bitmap inside the rect times the main screen's scale; scale 1, upright.
    static phone::ImagePtr cutImage(const phone::Image& image, const phone::Rect& pointRect);
    // Scaled to fit (1) or fill (2) the bounds; any other mode throws std::invalid_argument
    // "Unsupported content mode: N".
    static phone::ImagePtr resizedImageWithContentMode(const phone::Image& image, long contentMode,
                                                       phone::Size bounds, phone::InterpolationQuality quality);
    // Redrawn upright at the new size (whole points, scale 1, no alpha).
    static phone::ImagePtr resizedImage(const phone::Image& image, phone::Size newSize,
                                        phone::InterpolationQuality quality);
    // The stored bitmap drawn under the transform into (0, 0, newSize) made integral, or into
    // its transposed rect; an opaque bitmap at scale 1.
    static phone::ImagePtr resizedImage(const phone::Image& image, phone::Size newSize,
                                        const phone::AffineTransform& transform, bool drawTransposed,
                                        phone::InterpolationQuality quality);
    // The transform that turns a drawing of the stored bitmap upright in a canvas of `size`
    // (the bitmap drawn into (0, 0, height, width) for the left and right orientations).
    static phone::AffineTransform transformForOrientation(phone::ImageOrientation orientation, phone::Size size);
    // Turned about its centre by the angle (clockwise on screen), on a canvas of the rotated
    // picture's bounding box, at scale 1.
    static phone::ImagePtr rotatedByDegrees(const phone::Image& image, double degrees);
    // An image of the size at scale 2 filled from the left with the tile, each copy half the
    // tile's width wide and as high as the size's height raised to whole points.
    static phone::ImagePtr horizontalTiledImage(const phone::Image& tile, phone::Size size);

    // The view's layer rendered at its bounds size and the main screen's scale.
    static phone::ImagePtr imageFromView(phone::View& view, bool opaque);
    // The text drawn onto a copy of the picture in white "Helvetica-Bold" 12, centred
    // horizontally, 3 points above the vertical centre; at the main screen's scale.
    static phone::ImagePtr addText(const phone::Image& image, const std::string& text);
};
