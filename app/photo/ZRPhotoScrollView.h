#pragma once
// A black zoom view over one picture: the picture scaled to fit, zoomed from 1x to 3x (a
// double tap zooms in around the point tapped, or back to 1x); a single tap glides the view back to the rectangle it came
// from in 0.3 s and takes it away. The caller adds it at that rectangle and animates it to
// full size. Main thread only.
#include <memory>

#include "phone/ui/ImageView.h"
#include "phone/ui/ScrollView.h"

class ZRPhotoScrollView : public phone::ScrollView, public phone::ScrollViewDelegate {
public:
    static constexpr double kMaximumZoom = 3;
    static constexpr double kCloseSeconds = 0.3;

    explicit ZRPhotoScrollView(const phone::Rect& frame);
    ~ZRPhotoScrollView() override;

    // Shows the picture; the content size becomes the picture's size.
    void setHeaderImage(const phone::ImagePtr& image);
    const phone::ImagePtr& headerImage() const { return headerImage_; }
    // Where a single tap sends the view back to (in its superview's coordinates).
    void setHeaderRect(const phone::Rect& rect) { headerRect_ = rect; }
    const phone::Rect& headerRect() const { return headerRect_; }

    phone::ImageView* imageView() const { return imageView_.get(); }

    void layoutSubviews() override;
    phone::View* viewForZoomingInScrollView(phone::ScrollView&) override { return imageView_.get(); }
    // Keeps the scale the zoom reached (a pinch's or a double tap's).
    void scrollViewDidEndZooming(phone::ScrollView&, phone::View* view, double scale) override;

    // The zoom scale the last zoom reached; 1 at first.
    double currentScale() const { return currentScale_; }
    // The rectangle of the view's frame size divided by `scale`, centred on `center` (in the
    // picture view's coordinates): what a zoom to `scale` around that point shows.
    phone::Rect zoomRectForScale(double scale, phone::Point center) const;

    // The taps' work: zoom to 3x around `location` in the picture view (or back to 1x when
    // zoomed in), and close at whatever zoom. Both taps are there from the start, so a view
    // that never got a picture still closes.
    void doubleGesture(phone::Point location);
    void tapHandleImageViewAction();

private:
    std::shared_ptr<phone::ImageView> imageView_;
    double currentScale_ = 1;
    phone::ImagePtr headerImage_;
    phone::Rect headerRect_;
};
