#include "app/Category/ZRReuseService.h"

#include <algorithm>

#include "phone/foundation/Unicode.h"

phone::ImagePtr ZRReuseService::cutImage(const phone::ImagePtr& image) {
    if (!image) return nullptr;
    phone::Size size = image->size();
    if (size.width == size.height) return image;
    double side = std::min(size.width, size.height);
    phone::Rect square(phone::Point((size.width - side) / 2, (size.height - side) / 2), phone::Size(side, side));
    // The rectangle is in points and is applied to the bitmap as it is, as the platform's
    // cropping of the underlying bitmap does.
    phone::ImagePtr cut = image->cropped(square);
    if (!cut) return nullptr;
    return cut->withScale(1.0)->withOrientation(phone::ImageOrientation::Up);
}

bool ZRReuseService::IsChinese(const std::string& text) {
    for (char16_t u : phone::unicode::toUtf16(text)) {
        if (u >= 0x4E01 && u <= 0x9FFE) return true;
    }
    return false;
}
