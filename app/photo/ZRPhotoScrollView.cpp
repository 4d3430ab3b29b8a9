/*
 * Acts as its own scroll delegate: the end of a zoom stores the scale, and the next double tap
 * reads it to choose its direction. Layout refits the picture only at 1x.
 */
#include "app/photo/ZRPhotoScrollView.h"

#include "phone/ui/Animation.h"
#include "phone/ui/GestureRecognizer.h"
#include "phone/ui/TapGestureRecognizer.h"

ZRPhotoScrollView::ZRPhotoScrollView(const phone::Rect& frame) : phone::ScrollView(frame) {
    setBackgroundColor(phone::Color::black());
    setMinimumZoomScale(1);
    setMaximumZoomScale(kMaximumZoom);
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    setDelegate(this);
    imageView_ = std::make_shared<phone::ImageView>(phone::Rect(0, 0, frame.width(), frame.height()));
    imageView_->setContentMode(phone::ContentMode::ScaleAspectFit);
    // Both taps are attached to the picture view, so it has to accept touches.
    imageView_->setUserInteractionEnabled(true);
    addSubview(imageView_);
    // The closures run only while the view holds its recognisers, so a plain pointer is safe.
    auto twice = std::make_shared<phone::TapGestureRecognizer>(
        [this](phone::GestureRecognizer& g) { doubleGesture(g.locationInView(imageView_.get())); });
    twice->setNumberOfTapsRequired(2);
    auto once = std::make_shared<phone::TapGestureRecognizer>([this](phone::GestureRecognizer&) { tapHandleImageViewAction(); });
    // Without this the first tap of a double tap would already close the view.
    once->requireGestureRecognizerToFail(twice);
    phone::addGestureRecognizer(*imageView_, twice);
    phone::addGestureRecognizer(*imageView_, once);
}

// Detaches the delegate before the base destructor runs, when this class's part is already gone.
ZRPhotoScrollView::~ZRPhotoScrollView() { setDelegate(nullptr); }

void ZRPhotoScrollView::setHeaderImage(const phone::ImagePtr& image) {
    headerImage_ = image;
    imageView_->setImage(image);
    // A null picture clears the image but leaves the earlier content size in place.
    if (image) setContentSize(image->size());
    setNeedsLayout();
}

void ZRPhotoScrollView::layoutSubviews() {
    phone::ScrollView::layoutSubviews();
    // Above 1x the frame belongs to the zoom, and resetting it would undo the enlargement.
    if (zoomScale() == 1) {
        // At 1x the picture fits the view whatever its own size.
        imageView_->setFrame(phone::Rect(0, 0, bounds().width(), bounds().height()));
    }
}

void ZRPhotoScrollView::scrollViewDidEndZooming(phone::ScrollView&, phone::View*, double scale) { currentScale_ = scale; }

// For a 300 by 600 frame, scale 3 around (150, 300) gives a 100 by 200 rectangle at (100, 200).
phone::Rect ZRPhotoScrollView::zoomRectForScale(double scale, phone::Point center) const {
    const phone::Rect f = phone::View::frame();
    const double w = f.width() / scale, h = f.height() / scale;
    return phone::Rect(center.x - w / 2, center.y - h / 2, w, h);
}

void ZRPhotoScrollView::doubleGesture(phone::Point location) {
    // Any enlargement counts as zoomed in: from 1.4 a double tap returns to 1, and from 1 it goes
    // to 3.
    const double target = currentScale_ > minimumZoomScale() ? minimumZoomScale() : kMaximumZoom;
    zoomToRect(zoomRectForScale(target, location), true);
}

void ZRPhotoScrollView::tapHandleImageViewAction() {
    // The strong pointer, held by the animation's closures, keeps the view alive until it has
    // removed itself.
    auto self = std::static_pointer_cast<ZRPhotoScrollView>(shared_from_this());
    const phone::Rect back = headerRect_;
    phone::animateWithDuration(
        kCloseSeconds, [self, back] { self->setFrame(back); },
        [self](bool) { self->removeFromSuperview(); });
}
