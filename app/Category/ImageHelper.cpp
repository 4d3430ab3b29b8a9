/*
 * Produces new images, mostly by drawing into a fresh GraphicsContext, otherwise by cropping
 * stored pixels or rendering a view. Two paths deal with orientation explicitly: fixOrientation
 * and resizedImage take the orientation off the image and draw the raw bitmap under the matrix
 * from transformForOrientation. Photo library items are fetched first and then sent through
 * fixOrientation. A context that cannot be created gives a null image, so callers must check
 * results.
 */
#include "app/Category/ImageHelper.h"

#include <cmath>
#include <stdexcept>

#include "app/Category/StringHelper.h"
#include "phone/foundation/Logger.h"
#include "phone/graphics/Font.h"
#include "phone/media/PhotoImageManager.h"
#include "phone/ui/Screen.h"
#include "phone/ui/View.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// These orientations include a quarter turn, so the stored bitmap's width and height are swapped
// against the upright picture's. Callers use this to pick the transposed drawing rect.
bool isSideways(phone::ImageOrientation o) {
    using O = phone::ImageOrientation;
    return o == O::Left || o == O::Right || o == O::LeftMirrored || o == O::RightMirrored;
}

// The stored pixels as an upright image of their own point size (what a raw bitmap draw shows).
phone::ImagePtr storedBitmap(const phone::Image& image) { return image.withOrientation(phone::ImageOrientation::Up); }

}  // namespace

phone::ImagePtr ImageHelper::imageWithColor(const phone::Color& color) { return imageWithColor(color, {1, 1}); }

phone::ImagePtr ImageHelper::imageWithColor(const phone::Color& color, phone::Size size) {
    auto ctx = phone::GraphicsContext::create(size, 1);
    if (!ctx) return nullptr;
    ctx->setFillColor(color);
    ctx->fillRect({{0, 0}, size});
    return ctx->makeImage();
}

phone::ImagePtr ImageHelper::imageWithTintColor(const phone::Image& image, const phone::Color& color) {
    phone::Size size = image.size();
    auto ctx = phone::GraphicsContext::create(size, 1);
    if (!ctx) return nullptr;
    phone::Rect r{{0, 0}, size};
    ctx->setFillColor(color);
    ctx->fillRect(r);
    // The order matters: overlay blending leaves the plain colour showing wherever the picture is
    // transparent, and the DestinationIn pass then keeps the result only in proportion to the
    // picture's alpha.
    ctx->setBlendMode(phone::BlendMode::Overlay);
    ctx->drawImage(image, r);
    ctx->setBlendMode(phone::BlendMode::DestinationIn);
    ctx->drawImage(image, r);
    return ctx->makeImage();
}

// Each chained step acts on points before the ones already in the matrix, so the rotation happens
// first and the translation brings the result back onto the canvas. For Right with a 100 x 200
// canvas, the bitmap is drawn 200 x 100: its corner (0, 0) lands at (100, 0) and (200, 100) at (0,
// 200).
phone::AffineTransform ImageHelper::transformForOrientation(phone::ImageOrientation o, phone::Size size) {
    using O = phone::ImageOrientation;
    const double w = size.width, h = size.height;
    phone::AffineTransform t;
    // With y down, a quarter turn that stands a left-oriented bitmap upright is the negative one.
    switch (o) {
        case O::Down:
        case O::DownMirrored: t = t.translatedBy(w, h).rotatedBy(kPi); break;
        case O::Left:
        case O::LeftMirrored: t = t.translatedBy(0, h).rotatedBy(-kPi / 2); break;
        case O::Right:
        case O::RightMirrored: t = t.translatedBy(w, 0).rotatedBy(kPi / 2); break;
        default: break;
    }
    // The mirror is chained last and so acts first, in the bitmap's own space. That is why
    // sideways cases flip across h, which is the width of the bitmap before its turn.
    switch (o) {
        case O::UpMirrored:
        case O::DownMirrored: t = t.translatedBy(w, 0).scaledBy(-1, 1); break;
        case O::LeftMirrored:
        case O::RightMirrored: t = t.translatedBy(h, 0).scaledBy(-1, 1); break;
        default: break;
    }
    return t;
}

phone::ImagePtr ImageHelper::fixOrientation(const phone::ImagePtr& image) {
    // Null and upright images come back as the same pointer, without a copy.
    if (!image || image->orientation() == phone::ImageOrientation::Up) return image;
    phone::Size size = image->size();
    auto ctx = phone::GraphicsContext::create(size, 1);
    if (!ctx) return nullptr;
    ctx->concat(transformForOrientation(image->orientation(), size));
    // The rect is in the space before the transform, so a sideways bitmap needs height x width to
    // fill the canvas once turned.
    phone::Rect r = isSideways(image->orientation()) ? phone::Rect(0, 0, size.height, size.width)
                                                      : phone::Rect(0, 0, size.width, size.height);
    // The transform already carries the orientation; drawing the image with its own still set
    // could apply it twice.
    ctx->drawImage(*storedBitmap(*image), r);
    return ctx->makeImage();
}

phone::ImagePtr ImageHelper::imageWithAsset(const phone::PhotoAssetPtr& asset) {
    if (!asset) return nullptr;
    phone::PhotoImageRequestOptions options;
    options.deliveryMode = phone::PhotoImageDeliveryMode::HighQualityFormat;
    // The callback writes to a local captured by reference, and the code below reads that local
    // straight away, so the request has to finish before requestImage returns.
    options.synchronous = true;
    phone::ImagePtr picture;
    phone::PhotoImageManager::defaultManager().requestImage(
        asset, phone::PhotoImageManager::kMaximumSize, phone::PhotoImageContentMode::AspectFit, options,
        [&picture](phone::ImagePtr image, const phone::PhotoImageInfo& info) {
            if (!info.cancelled && !info.error) picture = std::move(image);
        });
    if (!picture) {
        phone::Logger::shared().error("相册图片无法读取: " + asset->localIdentifier);
        return nullptr;
    }
    return fixOrientation(picture);
}

phone::ImagePtr ImageHelper::croppedImage(const phone::Image& image, const phone::Rect& pixelRect) {
    return image.cropped(pixelRect);
}

phone::ImagePtr ImageHelper::cutImage(const phone::Image& image, const phone::Rect& rect) {
    const double s = phone::Screen::main().scale();
    // The main screen's scale is used, not the image's: at scale 2 the rect (10, 20, 30, 40) cuts
    // the pixels (20, 40, 60, 80).
    auto part = image.cropped({rect.origin.x * s, rect.origin.y * s, rect.size.width * s, rect.size.height * s});
    if (!part) return nullptr;
    return part->withScale(1)->withOrientation(phone::ImageOrientation::Up);
}

phone::ImagePtr ImageHelper::resizedImageWithContentMode(const phone::Image& image, long contentMode,
                                                         phone::Size bounds, phone::InterpolationQuality quality) {
    const phone::Size size = image.size();
    const double horizontal = bounds.width / size.width;
    const double vertical = bounds.height / size.height;
    double ratio;
    // A 200 x 100 image in 50 x 50 bounds has ratios 0.25 and 0.5: fit takes 0.25 and gives 50 x
    // 25, fill takes 0.5 and gives 100 x 50, which overflows the bounds in width.
    if (contentMode == kContentModeScaleAspectFit) ratio = std::min(horizontal, vertical);
    else if (contentMode == kContentModeScaleAspectFill) ratio = std::max(horizontal, vertical);
    else throw std::invalid_argument("Unsupported content mode: " + std::to_string(contentMode));
    return resizedImage(image, {size.width * ratio, size.height * ratio}, quality);
}

phone::ImagePtr ImageHelper::resizedImage(const phone::Image& image, phone::Size newSize,
                                          phone::InterpolationQuality quality) {
    // Only a sideways bitmap is drawn transposed: an upright one drawn into the swapped rect
    // would come out squeezed.
    return resizedImage(image, newSize, transformForOrientation(image.orientation(), newSize),
                        isSideways(image.orientation()), quality);
}

phone::ImagePtr ImageHelper::resizedImage(const phone::Image& image, phone::Size newSize,
                                          const phone::AffineTransform& transform, bool drawTransposed,
                                          phone::InterpolationQuality quality) {
    phone::Rect newRect = phone::Rect(0, 0, newSize.width, newSize.height).integral();
    phone::Rect transposed(0, 0, newRect.size.height, newRect.size.width);
    auto ctx = phone::GraphicsContext::create(newRect.size, 1, /*opaque*/ true);
    if (!ctx) return nullptr;
    ctx->concat(transform);
    ctx->setInterpolationQuality(quality);
    // drawTransposed has to agree with the transform: a quarter turn needs the swapped rect to
    // cover the canvas, and any other transform the plain one.
    ctx->drawImage(*storedBitmap(image), drawTransposed ? transposed : newRect);
    return ctx->makeImage();
}

phone::ImagePtr ImageHelper::rotatedByDegrees(const phone::Image& image, double degrees) {
    const double radians = degrees / 180 * kPi;
    const phone::Size size = image.size();
    phone::Rect box = phone::AffineTransform::rotation(radians).apply(phone::Rect(0, 0, size.width, size.height));
    // The sine and cosine of a right angle are not exact, so a 100 x 50 picture turned by 90
    // degrees may get a box a hair over 50 x 100. Rounding to six decimals removes that excess,
    // which could otherwise cost an extra pixel row or column.
    phone::Size canvas{std::round(box.size.width * 1e6) / 1e6, std::round(box.size.height * 1e6) / 1e6};
    auto ctx = phone::GraphicsContext::create(canvas, 1);
    if (!ctx) return nullptr;
    // The origin moves to the canvas centre before the rotation, and the picture is then drawn
    // centred on that origin; in another order it would swing about a corner.
    ctx->translate(canvas.width / 2, canvas.height / 2);
    ctx->rotate(radians);
    ctx->drawImage(image, {-size.width / 2, -size.height / 2, size.width, size.height});
    return ctx->makeImage();
}

phone::ImagePtr ImageHelper::horizontalTiledImage(const phone::Image& tile, phone::Size size) {
    auto ctx = phone::GraphicsContext::create(size, 2);
    if (!ctx) return nullptr;
    const double w = tile.size().width / 2;
    const double h = std::ceil(size.height);
    // A tile without width would never advance x, and the loop would not end.
    if (w > 0) {
        // With a 20-point tile and a width of 30, copies start at 0, 10, 20 and 30; the last lies
        // past the right edge and adds nothing.
        for (double x = 0; x <= size.width; x += w) ctx->drawImage(tile, {x, 0, w, h});
    }
    return ctx->makeImage();
}

phone::ImagePtr ImageHelper::imageFromView(phone::View& view, bool opaque) {
    return view.snapshotImage(phone::Screen::main().scale(), opaque);
}

phone::ImagePtr ImageHelper::addText(const phone::Image& image, const std::string& text) {
    // Fractions of a point are dropped, so a 100.6-point width becomes 100 and the picture is
    // drawn slightly squeezed into it.
    const double w = std::trunc(image.size().width), h = std::trunc(image.size().height);
    auto ctx = phone::GraphicsContext::create({w, h}, phone::Screen::main().scale());
    if (!ctx) return nullptr;
    ctx->drawImage(image, phone::Rect(0, 0, w, h));
    std::optional<phone::Font> font = phone::Font::named("Helvetica-Bold", 12);
    if (!font) font = phone::Font::boldSystemFont(12);
    phone::Size t = StringHelper::textSizeWithFont(text, *font);
    // With y down, subtracting 3 raises the text: height 100 and text height 14 give y = 43 - 3 =
    // 40. Text wider than the picture gets a negative x and overhangs both sides equally.
    phone::Rect where{(w - t.width) / 2, (h - t.height) / 2 - 3, t.width, t.height};
    StringHelper::drawTextInRect(*ctx, text, where, font, phone::Color::white());
    return ctx->makeImage();
}
