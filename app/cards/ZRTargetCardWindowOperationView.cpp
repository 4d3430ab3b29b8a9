/*
 * Lays out up to three image buttons around a white disc in the middle of the row. A null image
 * leaves its button out, and that getter then returns null. Taps go through the public click
 * methods, which look up their block at that moment, so the blocks may be set after construction.
 */
#include "app/cards/ZRTargetCardWindowOperationView.h"

#include <cmath>

#include "app/Category/ColorHelper.h"
#include "app/Category/DeviceHelper.h"
#include "app/Foundation/ZRExpandButton.h"
#include "phone/ui/Screen.h"

ZRTargetCardWindowOperationView::ZRTargetCardWindowOperationView(const phone::Rect& frame, phone::ImagePtr leftImage,
                                                                 phone::ImagePtr middleImage, bool middleBtnAction,
                                                                 phone::ImagePtr rightImage)
    : phone::View(frame) {
    setBackgroundColor(ColorHelper::colorWithHexString("f6f6f6"));
    const double W = frame.size.width, H = frame.size.height;
    const double screen = phone::Screen::main().bounds().width();
    // On a 320-point screen the scaled diameter is 320 * 90 / 375 = 76.8.
    const double d = DeviceHelper::iPhone5() ? screen * 90 / 375 : 90;
    auto disc = std::make_shared<phone::View>(phone::Rect((W - d) / 2, (H - d) / 2, d, d));
    disc->setBackgroundColor(phone::Color::white());
    disc->layer()->setCornerRadius(d / 2);
    addSubview(disc);
    using Click = void (ZRTargetCardWindowOperationView::*)(phone::Button&);
    // Makes a button of the image's own size at the origin; the caller moves it by its centre. The
    // image is dereferenced, so it must be tested for null first.
    auto make = [&](const phone::ImagePtr& image, Click click) {
        auto b = std::make_shared<ZRExpandButton>(phone::Rect(0, 0, image->size().width, image->size().height));
        b->setImage(image);
        b->addAction(phone::ControlEventTouchUpInside,
                     [this, click](phone::Control& c) { (this->*click)(static_cast<phone::Button&>(c)); });
        addSubview(b);
        return b;
    };
    if (middleImage) {
        middle_ = make(middleImage, &ZRTargetCardWindowOperationView::middleBtnClick);
        middle_->setCenter(phone::Point(W / 2, H / 2));
        // When false, the image still shows but takes no taps.
        middle_->setUserInteractionEnabled(middleBtnAction);
    }
    const double scale = screen / 375;
    if (leftImage) {
        left_ = make(leftImage, &ZRTargetCardWindowOperationView::leftBtnClick);
        left_->setExpandMargin(20);
        // The middle of the gap between the row's left edge and the disc: for W = 375 and d = 90
        // that is 71.25, rounded up to 72.
        left_->setCenter(phone::Point(std::ceil((W - d) / 4), std::ceil(H / 2)));
        left_->setTransform(phone::AffineTransform::scale(scale, scale));
    }
    if (rightImage) {
        right_ = make(rightImage, &ZRTargetCardWindowOperationView::rightBtnClick);
        right_->setExpandMargin(20);
        // Measured from the middle button's right edge, or from the disc's when there is no such
        // button. In the second case, with W = 375 and d = 90, the centre is 232.5 + 71.25,
        // rounded up to 304.
        const double middleRight = middle_ ? middle_->frame().maxX() : (W + d) / 2;
        right_->setCenter(phone::Point(std::ceil(middleRight + (W - d) / 4), std::ceil(H / 2)));
        right_->setTransform(phone::AffineTransform::scale(scale, scale));
    }
}
