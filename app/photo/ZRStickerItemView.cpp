/*
 * Turns touches and gestures into changes of one sticker's position, size and angle.
 * initWithSuperView builds an item in order: construct it, attach subviews and recognizers, store
 * the handle's resting angle, then join the stage. Touches, taps and two-finger turns pass through
 * selectSelf, which reports the item's id to the delegate so that the stage can unselect the
 * others. Moving changes the centre in stage coordinates, scaling changes the bounds in the item's
 * own coordinates, and turning changes the transform.
 */
#include "app/photo/ZRStickerItemView.h"

#include <cmath>

#include "phone/foundation/Logger.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Layer.h"
#include "phone/ui/TapGestureRecognizer.h"
#include "phone/ui/Touch.h"

std::shared_ptr<ZRStickerItemView> ZRStickerItemView::initWithSuperView(phone::View& superView, int32_t stickerItemId,
                                                                        std::shared_ptr<ZRStickerImage> stickerImage) {
    // A null sticker image gives a zero frame, so the item is just the 27-point margin. A picture
    // of 100 x 60 at (20, 30) gives an item of 127 x 87 at (6.5, 16.5).
    const phone::Rect F = stickerImage ? stickerImage->defaultFrame : phone::Rect();
    auto item = std::make_shared<ZRStickerItemView>(
        phone::Rect(F.origin.x - 13.5, F.origin.y - 13.5, F.size.width + 27, F.size.height + 27), stickerItemId,
        std::move(stickerImage));
    item->setUpSubViews();
    const phone::Rect f = item->frame();
    // The direction from the centre to the lower-right corner before any turn: for a 127 x 87 item
    // atan2(43.5, 63.5), about 0.60 radians. resizeTranslate subtracts it, so a finger in that
    // direction means no rotation.
    item->deltaAngle_ = std::atan2(f.maxY() - item->center().y, f.maxX() - item->center().x);
    superView.addSubview(item);
    return item;
}

ZRStickerItemView::ZRStickerItemView(const phone::Rect& frame, int32_t stickerItemId, std::shared_ptr<ZRStickerImage> stickerImage)
    : phone::View(frame), stickerItemId_(stickerItemId), stickerImage_(std::move(stickerImage)) {
    const phone::Rect F = stickerImage_ ? stickerImage_->defaultFrame : phone::Rect();
    minSize_ = phone::Size(F.size.width * 0.1, F.size.height * 0.1);
    setAccessibilityLabel("贴纸");
}

void ZRStickerItemView::setUpSubViews() {
    const double w = bounds().size.width, h = bounds().size.height;
    setUserInteractionEnabled(true);
    // The handlers capture a bare this, so they must not run after the item is gone.
    phone::addGestureRecognizer(*this, std::make_shared<phone::TapGestureRecognizer>([this](phone::GestureRecognizer&) { tap(); }));
    phone::addGestureRecognizer(*this, std::make_shared<phone::RotationGestureRecognizer>([this](phone::GestureRecognizer& g) {
        handleRotation(static_cast<phone::RotationGestureRecognizer&>(g));
    }));
    imageView_ = std::make_shared<phone::ImageView>(phone::Rect(13.5, 13.5, w - 27, h - 27));
    imageView_->setImage(stickerImage_ ? stickerImage_->image : nullptr);
    imageView_->setContentMode(phone::ContentMode::ScaleToFill);
    imageView_->layer()->setBorderColor(phone::Color(1, 1, 1, 1));
    imageView_->layer()->setBorderWidth(1);
    imageView_->setUserInteractionEnabled(false);
    addSubview(imageView_);
    deleteView_ = std::make_shared<phone::ImageView>(phone::Rect(0, 0, kHandleSize, kHandleSize));
    deleteView_->setImage(phone::imageNamed("sticker_delete"));
    deleteView_->setUserInteractionEnabled(true);
    deleteView_->setAccessibilityLabel("删除贴纸");
    phone::addGestureRecognizer(*deleteView_,
                                std::make_shared<phone::TapGestureRecognizer>([this](phone::GestureRecognizer&) { deleteViewClick(); }));
    addSubview(deleteView_);
    controlSizeView_ = std::make_shared<phone::ImageView>(phone::Rect(w - kHandleSize, h - kHandleSize, kHandleSize, kHandleSize));
    controlSizeView_->setImage(phone::imageNamed("sticker_transform"));
    controlSizeView_->setUserInteractionEnabled(true);
    phone::addGestureRecognizer(*controlSizeView_, std::make_shared<phone::PanGestureRecognizer>([this](phone::GestureRecognizer& g) {
        resizeTranslate(static_cast<phone::PanGestureRecognizer&>(g));
    }));
    addSubview(controlSizeView_);
}

// Only the picture follows the bounds here: the delete handle stays at the origin, and
// resizeTranslate places the size handle after each change. Below 27 points w - 27 is negative,
// and the max holds the picture at 0.
void ZRStickerItemView::layoutSubviews() {
    const double w = bounds().size.width, h = bounds().size.height;
    imageView_->setFrame(phone::Rect(13.5, 13.5, std::max(0.0, w - 27), std::max(0.0, h - 27)));
}

void ZRStickerItemView::setIsOnFirst(bool on) {
    isOnFirst_ = on;
    deleteView_->setHidden(!on);
    controlSizeView_->setHidden(!on);
    imageView_->layer()->setBorderWidth(on ? 0.5 : 0);
}

// Works without a delegate too. With the stage as delegate, the call clears each item in its list,
// then selects this one again and brings it to the front.
void ZRStickerItemView::selectSelf() {
    setIsOnFirst(true);
    if (delegate) delegate->makeStickerItemBecomeFirstRespond(stickerItemId_);
}

void ZRStickerItemView::tap() {
    phone::Logger::shared().debug("tap paster become first respond");
    selectSelf();
}

void ZRStickerItemView::touchesBegan(const phone::TouchSet& touches, const phone::Event*) {
    selectSelf();
    // Kept in the superview's coordinates, the space center() uses, so the two can be combined
    // directly.
    if (!touches.empty() && superview()) touchStart_ = touches.front()->locationInView(superview());
}

void ZRStickerItemView::touchesMoved(const phone::TouchSet& touches, const phone::Event*) {
    if (touches.empty() || !superview()) return;
    const phone::Point inItem = touches.front()->locationInView(this);
    // A finger on the size handle is left to resizeTranslate; otherwise the item would slide while
    // it scales. The test needs item coordinates because the handle's frame is in them.
    if (controlSizeView_->frame().contains(inItem)) return;
    const phone::Point inStage = touches.front()->locationInView(superview());
    translateUsingTouchLocation(inStage);
    touchStart_ = inStage;
}

// Adds the step since touchStart_, which touchesMoved then advances. With the centre at (100,
// 100), a finger going from (50, 50) to (53, 48) moves it to (103, 98).
void ZRStickerItemView::translateUsingTouchLocation(phone::Point p) {
    setCenter(phone::Point(center().x + p.x - touchStart_.x, center().y + p.y - touchStart_.y));
}

void ZRStickerItemView::handleRotation(phone::RotationGestureRecognizer& r) {
    selectSelf();
    setTransform(transform().rotatedBy(r.rotation()));
    // The rotation was just added to the transform, so it restarts from zero. Otherwise readings
    // of 0.1 and then 0.2 would turn the item by 0.3 in all.
    r.setRotation(0);
}

void ZRStickerItemView::resizeTranslate(phone::PanGestureRecognizer& pan) {
    using S = phone::GestureRecognizerState;
    const S state = pan.state();
    // The start and end of a drag only record the finger's position; the first change is measured
    // from there.
    if (state == S::Began || state == S::Ended) {
        prevPoint_ = pan.locationInView(this);
        setNeedsDisplay();
        return;
    }
    if (state != S::Changed) return;
    phone::Rect b = bounds();
    // Bounds under the minimum are put one point above it, so the next change takes the scaling
    // branch again. This event does not scale with the finger, but it still turns the item below.
    if (b.size.width < minSize_.width || b.size.height < minSize_.height) {
        setBounds(phone::Rect(b.origin.x, b.origin.y, minSize_.width + 1, minSize_.height + 1));
        b = bounds();
        controlSizeView_->setFrame(phone::Rect(b.size.width - kHandleSize, b.size.height - kHandleSize, kHandleSize, kHandleSize));
        prevPoint_ = pan.locationInView(this);
    } else {
        const phone::Point p = pan.locationInView(this);
        const double dx = p.x - prevPoint_.x;
        // A jump of more than 50 points is dropped whole, turn included. Moving prevPoint_ to the
        // finger lets the next event start with a small step.
        if (std::fabs(dx) > kMaxStep) {
            prevPoint_ = pan.locationOfTouch(0, this);
            return;
        }
        // The horizontal step alone sets the scale, and the height follows in proportion: at 200 x
        // 100, a dx of 10 gives a ratio of 0.05 and a dy of 5, so 210 x 105.
        const float ratio = static_cast<float>(dx / b.size.width);
        const double dy = b.size.height * ratio;
        if (std::fabs(dy) > kMaxStep) {
            prevPoint_ = pan.locationOfTouch(0, this);
            return;
        }
        setBounds(phone::Rect(b.origin.x, b.origin.y, b.size.width + dx, b.size.height + dy));
        b = bounds();
        controlSizeView_->setFrame(phone::Rect(b.size.width - kHandleSize, b.size.height - kHandleSize, kHandleSize, kHandleSize));
        prevPoint_ = pan.locationOfTouch(0, this);
    }
    if (!superview()) return;
    const phone::Point inStage = pan.locationInView(superview());
    // The angle is taken in stage coordinates, as the item's own turn with it. It replaces the
    // whole transform rather than adding to it, so repeated events do not accumulate.
    const float a = static_cast<float>(std::atan2(inStage.y - center().y, inStage.x - center().x));
    setTransform(phone::AffineTransform::rotation(static_cast<float>(a - deltaAngle_)));
    setNeedsDisplay();
}

void ZRStickerItemView::deleteViewClick() { remove(); }

void ZRStickerItemView::remove() {
    // Holds the item until the end of this method, since the superview and the stage's list may
    // drop their references in the calls below. The item must already be owned by a shared_ptr.
    auto keep = std::static_pointer_cast<ZRStickerItemView>(shared_from_this());
    removeFromSuperview();
    if (delegate) delegate->removeStickerItem(stickerItemId_);
}
