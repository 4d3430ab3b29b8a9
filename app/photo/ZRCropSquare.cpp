#include "app/photo/ZRCropSquare.h"

#include <algorithm>
#include <cmath>

#include "phone/graphics/GraphicsContext.h"
#include "phone/ui/Screen.h"

namespace ZRCropSquare {

phone::Point coverOffset(const phone::Rect& box, const phone::Rect& square) {
    phone::Rect b = box;
    const double top = square.minY(), bottom = square.maxY(), left = square.minX(), right = square.maxX();
    double dx = 0, dy = 0;
    if (square.contains(phone::Point(b.minX(), b.minY()))) {
        dx = left - b.minX();
        dy = top - b.minY();
    } else if (square.contains(phone::Point(b.maxX(), b.minY()))) {
        dx = right - b.maxX();
        dy = top - b.minY();
    } else if (square.contains(phone::Point(b.maxX(), b.maxY()))) {
        dx = right - b.maxX();
        dy = bottom - b.maxY();
    } else if (square.contains(phone::Point(b.minX(), b.maxY()))) {
        dx = left - b.minX();
        dy = bottom - b.maxY();
    }
    b.origin.x += dx;
    b.origin.y += dy;
    if (b.minY() > top) dy += top - b.minY();
    else if (b.maxY() < bottom) dy += bottom - b.maxY();
    else if (b.minX() > left) dx += left - b.minX();
    else if (b.maxX() < right) dx += right - b.maxX();
    return phone::Point(dx, dy);
}

std::optional<phone::Size> minimumSize(const phone::Rect& box, double whScale, double side) {
    if (whScale > 1 && box.size.height < side) return phone::Size(side * whScale, side);
    if (!(whScale > 1) && box.size.width < side && whScale > 0) return phone::Size(side, side / whScale);
    return std::nullopt;
}

phone::Point clampOffset(const phone::Rect& box, const phone::Rect& square) {
    double dx = 0, dy = 0;
    if (box.size.width >= square.size.width)
        dx = std::clamp(box.minX(), square.maxX() - box.size.width, square.minX()) - box.minX();
    if (box.size.height >= square.size.height)
        dy = std::clamp(box.minY(), square.maxY() - box.size.height, square.minY()) - box.minY();
    return phone::Point(dx, dy);
}

phone::Size pixelsShown(const phone::View& view, double scale) {
    const phone::AffineTransform t = view.transform();
    const double k = std::sqrt(std::fabs(t.a * t.d - t.b * t.c));
    const phone::Size b = view.bounds().size;
    return phone::Size(std::ceil(b.width * k * scale), std::ceil(b.height * k * scale));
}

void showPhoto(phone::ImageView& view, const phone::ImagePtr& photo, bool newPhoto) {
    if (!photo) {
        view.setImage(nullptr);
        return;
    }
    const double scale = std::max(2.0, phone::Screen::main().scale());
    const phone::Size need = pixelsShown(view, scale);
    const phone::Size full(photo->size().width * photo->scale(), photo->size().height * photo->scale());
    const phone::ImagePtr shown = newPhoto ? nullptr : view.image();
    if (shown == photo && shown) return;
    // The copy on show is good while it has the pixels needed (or all the photo has).
    if (shown) {
        const double have = shown->size().width * shown->scale();
        if (have + 0.5 >= std::min(need.width, full.width)) return;
    }
    if (need.width <= 0 || need.height <= 0 || need.width * 1.05 >= full.width) {
        view.setImage(photo);
        return;
    }
    // Whole blocks first (cheap), then the smooth scale from a picture near the size.
    const int factor = int(std::floor(std::min(full.width / need.width, full.height / need.height)));
    phone::ImagePtr base = factor >= 2 ? photo->shrunkBy(factor) : nullptr;
    phone::ImagePtr copy = (base ? base : photo)->scaledTo(need, 1.0);
    view.setImage(copy ? copy : photo);
}

phone::ImagePtr renderSquare(phone::View& view, const phone::Rect& square) {
    auto ctx = phone::GraphicsContext::create(square.size, 2.0, false);
    if (!ctx) return nullptr;
    ctx->translate(-square.minX(), -square.minY());
    view.drawViewHierarchy(*ctx);
    phone::ImagePtr picture = ctx->makeImage();
    return picture ? picture->withScale(1.0) : nullptr;
}

}  // namespace ZRCropSquare
