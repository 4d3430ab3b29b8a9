#include "app/photo/ZRCropSquare.h"

#include <algorithm>
#include <cmath>

#include "app/Category/ColorHelper.h"
#include "app/Foundation/ZRExpandButton.h"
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
    // Bounds through a transform carry rounding noise (a photo pinched and grown back to 500
    // points came out 500.0000000001): rounded up from it, a copy of exactly the pixels shown
    // looked one column short and the photo was read again.
    auto pixels = [](double v) { return std::ceil(v - 1e-3); };
    return phone::Size(pixels(b.width * k * scale), pixels(b.height * k * scale));
}

double copyScale() { return std::max(2.0, phone::Screen::main().scale()); }

phone::Size startSize(phone::Size photoSize, double side) {
    const double iw = photoSize.width, ih = photoSize.height;
    phone::Size size(side, iw > 0 ? ih * side / iw : side);
    if (size.height < side) size = phone::Size(ih > 0 ? iw * side / ih : side, side);
    return size;
}

bool hasPixelsFor(const phone::ImagePtr& shown, phone::Size need, phone::Size full) {
    if (!shown) return false;
    const double have = shown->size().width * shown->scale();
    return have + 0.5 >= std::min(need.width, full.width);
}

int copyShrinkFactor(phone::Size full, phone::Size need) {
    if (need.width <= 0 || need.height <= 0 || need.width * 1.05 >= full.width) return 0;
    // Whole blocks first (cheap), then the smooth scale from a picture near the size.
    return std::max(1, int(std::floor(std::min(full.width / need.width, full.height / need.height))));
}

phone::ImagePtr copyFromShrunk(const phone::ImagePtr& base, int factor, phone::Size need) {
    if (!base || factor == 0) return base;
    phone::ImagePtr copy = base->scaledTo(need, 1.0);
    return copy ? copy : base;
}

void showPhoto(phone::ImageView& view, const phone::ImagePtr& photo, bool newPhoto) {
    if (!photo) {
        view.setImage(nullptr);
        return;
    }
    const phone::Size need = pixelsShown(view, copyScale());
    const phone::Size full(photo->size().width * photo->scale(), photo->size().height * photo->scale());
    const phone::ImagePtr shown = newPhoto ? nullptr : view.image();
    if (shown == photo && shown) return;
    // The copy on show is good while it has the pixels needed (or all the photo has).
    if (hasPixelsFor(shown, need, full)) return;
    const int factor = copyShrinkFactor(full, need);
    if (factor == 0) {
        view.setImage(photo);
        return;
    }
    phone::ImagePtr base = factor >= 2 ? photo->shrunkBy(factor) : nullptr;
    view.setImage(copyFromShrunk(base ? base : photo, base ? factor : 1, need));
}

phone::ImagePtr renderSquare(phone::View& view, const phone::Rect& square) {
    auto ctx = phone::GraphicsContext::create(square.size, 2.0, false);
    if (!ctx) return nullptr;
    ctx->translate(-square.minX(), -square.minY());
    view.drawViewHierarchy(*ctx);
    // The context ends here: its bitmap becomes the picture, not a copy of it.
    phone::ImagePtr picture = ctx->takeImage();
    return picture ? picture->withScale(1.0) : nullptr;
}

std::shared_ptr<phone::View> guideGrid(const phone::Rect& frame) {
    const double w = frame.width();
    auto grid = std::make_shared<phone::View>(frame);
    grid->setBackgroundColor(phone::Color(0, 0, 0, 0));
    grid->setUserInteractionEnabled(false);
    auto line = [&](phone::Rect r) {
        auto l = std::make_shared<phone::View>(r);
        l->setBackgroundColor(phone::Color(1, 1, 1, 0.8));
        grid->addSubview(l);
    };
    line(phone::Rect(w / 3, 0, 0.5, w));
    line(phone::Rect(2 * w / 3, 0, 0.5, w));
    for (double y : {0.0, w / 3, 2 * w / 3, w}) line(phone::Rect(0, y, w, 0.5));
    return grid;
}

std::shared_ptr<phone::Button> nextStepButton(double screenWidth, std::function<void()> action) {
    auto next = std::make_shared<ZRExpandButton>(phone::Rect(screenWidth - 95, 0, 80, 60));
    next->setTitle("下一步");
    next->setTitleColor(ColorHelper::colorWithHexString("#ffba42"));
    next->titleLabel()->setFont(phone::Font::systemFont(15));
    next->setContentHorizontalAlignment(phone::ContentHorizontalAlignment::Right);
    next->addAction(phone::ControlEventTouchUpInside, [action](phone::Control&) { action(); });
    return next;
}

}  // namespace ZRCropSquare
