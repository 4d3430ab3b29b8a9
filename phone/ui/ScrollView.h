#pragma once
// A view whose bounds origin (the content offset) moves over a larger content: dragged by a
// finger (the raw touch hooks: touches of subviews that do not handle them climb to it), then
// decelerating, snapping to pages or bouncing back on the main run loop's clock; also zooming
// one subview (the view for zooming) between a minimum and a maximum scale.
//
// The delegate is not owned (clear it before the delegate goes away).
//
// A pull-to-refresh header and a load-more footer attach with setRefreshHeader and
// setLoadMoreFooter (RefreshHeader.h, LoadMoreFooter.h): the scroll view holds them as subviews
// and tells them of its scrolling.
#include <functional>
#include <memory>
#include <vector>

#include "phone/foundation/RunLoop.h"
#include "phone/ui/View.h"

namespace phone {

class ScrollView;
class RefreshHeader;
class LoadMoreFooter;

// What follows a scroll view besides its delegate (the refresh controls); not owned.
class ScrollViewObserver {
public:
    virtual ~ScrollViewObserver() = default;
    virtual void scrollViewDidScroll(ScrollView&) {}
    virtual void scrollViewDidChangeContentSize(ScrollView&) {}
    // A drag is ending: called before the scroll view works out where it glides to, so a
    // change of the insets here decides where it comes to rest.
    virtual void scrollViewWillEndDrag(ScrollView&) {}
};

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView&) {}
    virtual void scrollViewWillBeginDragging(ScrollView&) {}
    // `targetContentOffset` is where the deceleration will stop; the delegate may move it.
    virtual void scrollViewWillEndDragging(ScrollView&, Point velocity, Point* targetContentOffset) {
        (void)velocity; (void)targetContentOffset;
    }
    virtual void scrollViewDidEndDragging(ScrollView&, bool willDecelerate) { (void)willDecelerate; }
    virtual void scrollViewWillBeginDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}
    virtual View* viewForZoomingInScrollView(ScrollView&) { return nullptr; }
    virtual void scrollViewDidZoom(ScrollView&) {}
    virtual void scrollViewDidEndZooming(ScrollView&, View* view, double scale) { (void)view; (void)scale; }
};

class ScrollView : public View {
public:
    // Deceleration rates: the share of velocity kept per millisecond.
    static constexpr double kDecelerationRateNormal = 0.998;
    static constexpr double kDecelerationRateFast = 0.99;
    // How long animated offsets and zooms, page snaps and bounce-backs take.
    static constexpr double kScrollAnimationDuration = 0.3;
    // How far a finger moves before a touch becomes a drag.
    static constexpr double kDragThreshold = 10;

    ScrollView();
    explicit ScrollView(const Rect& frame);
    ~ScrollView() override;

    ScrollViewDelegate* delegate() const { return delegate_; }
    void setDelegate(ScrollViewDelegate* d) { delegate_ = d; }
    void addScrollObserver(ScrollViewObserver* o);
    void removeScrollObserver(ScrollViewObserver* o);

    // The pull-to-refresh header above the content and the load-more footer below it
    // (nullptr takes one away).
    const std::shared_ptr<RefreshHeader>& refreshHeader() const { return header_; }
    void setRefreshHeader(std::shared_ptr<RefreshHeader> header);
    const std::shared_ptr<LoadMoreFooter>& loadMoreFooter() const { return footer_; }
    void setLoadMoreFooter(std::shared_ptr<LoadMoreFooter> footer);

    Size contentSize() const { return contentSize_; }
    void setContentSize(Size s);
    EdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(const EdgeInsets& insets);
    Point contentOffset() const { return bounds().origin; }
    // Sets the offset as given (no clamping, as on the platform); animated glides there over
    // kScrollAnimationDuration and ends with scrollViewDidEndScrollingAnimation.
    void setContentOffset(Point offset, bool animated = false);
    // The smallest and largest offsets the content can rest at (insets included).
    Point minimumContentOffset() const;
    Point maximumContentOffset() const;
    // Scrolls just enough for the rect (content coordinates) to be seen.
    void scrollRectToVisible(const Rect& rect, bool animated);

    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool e) { scrollEnabled_ = e; }
    bool isPagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool p) { pagingEnabled_ = p; }
    bool bounces() const { return bounces_; }
    void setBounces(bool b) { bounces_ = b; }
    bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool b) { alwaysBounceVertical_ = b; }
    bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
    void setAlwaysBounceHorizontal(bool b) { alwaysBounceHorizontal_ = b; }
    bool showsVerticalScrollIndicator() const { return showsVertical_; }
    void setShowsVerticalScrollIndicator(bool s) { showsVertical_ = s; setNeedsDisplay(); }
    bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
    void setShowsHorizontalScrollIndicator(bool s) { showsHorizontal_ = s; setNeedsDisplay(); }
    bool scrollsToTop() const { return scrollsToTop_; }
    void setScrollsToTop(bool s) { scrollsToTop_ = s; }
    double decelerationRate() const { return decelerationRate_; }
    void setDecelerationRate(double r);

    bool isTracking() const { return tracking_; }
    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return motion_ == Motion::Decelerating; }

    // --- zooming ---
    double minimumZoomScale() const { return minZoom_; }
    void setMinimumZoomScale(double s) { minZoom_ = s; }
    double maximumZoomScale() const { return maxZoom_; }
    void setMaximumZoomScale(double s) { maxZoom_ = s; }
    double zoomScale() const { return zoomScale_; }
    // Clamped to the minimum and maximum; needs the delegate's view for zooming.
    void setZoomScale(double scale, bool animated = false);
    // Zooms so the rect (in the zooming view's own coordinates) fills the bounds.
    void zoomToRect(const Rect& rect, bool animated);
    bool isZooming() const { return zooming_; }
    bool isZoomBouncing() const { return false; }

    // Touch hooks: a drag moves the content; a touch that never became a drag is passed on.
    void touchesBegan(const TouchSet& touches, const Event* event) override;
    void touchesMoved(const TouchSet& touches, const Event* event) override;
    void touchesEnded(const TouchSet& touches, const Event* event) override;
    void touchesCancelled(const TouchSet& touches, const Event* event) override;

    void draw(GraphicsContext& ctx, const Rect& rect) override;

protected:
    // Called after each offset change, before the delegate's didScroll (tables lay out cells).
    virtual void contentOffsetDidChange() {}
    // A touch that ended without becoming a drag (a tap), at a point in bounds coordinates.
    // Returns true when handled (the default passes it on up the chain).
    virtual bool handleTap(Point) { return false; }
    // A touch went down / the tap window ended (highlighting in tables).
    virtual void touchDidBegin(Point) {}
    virtual void touchDidFinish() {}

private:
    enum class Motion { None, Decelerating, Animating };
    void stopMotion();
    void glideTo(Point target, double duration, Motion kind, bool easeOutOnly);
    void scheduleFrame();
    void frame();
    void finishMotion(Motion kind);
    Point clamped(Point p) const;
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;
    void endDrag(Point velocity);
    void applyZoom(double scale, Point offset);
    // Zooms `zoomed` (the delegate's view for zooming) to `scale` with the content at `offset`,
    // at once (ending the zoom) or over kScrollAnimationDuration.
    void zoomTo(View& zoomed, double scale, Point offset, bool animated);
    // Moves the bounds origin and tells the subclass and the delegate (nothing when unchanged).
    void moveContent(Point offset);

    void didScroll();

    ScrollViewDelegate* delegate_ = nullptr;
    std::vector<ScrollViewObserver*> observers_;
    std::shared_ptr<RefreshHeader> header_;
    std::shared_ptr<LoadMoreFooter> footer_;
    Size contentSize_;
    EdgeInsets contentInset_;
    bool scrollEnabled_ = true;
    bool pagingEnabled_ = false;
    bool bounces_ = true;
    bool alwaysBounceVertical_ = false;
    bool alwaysBounceHorizontal_ = false;
    bool showsVertical_ = true;
    bool showsHorizontal_ = true;
    bool scrollsToTop_ = true;
    double decelerationRate_ = kDecelerationRateNormal;

    // touches
    bool tracking_ = false;
    bool dragging_ = false;
    bool passedOn_ = false;
    Point touchStart_;       // window coordinates
    Point offsetAtStart_;
    std::vector<std::pair<double, Point>> samples_;  // (time, window location)

    // motion (deceleration, animated offset, snap, bounce, animated zoom)
    Motion motion_ = Motion::None;
    Point from_, to_;
    double startTime_ = 0, duration_ = 0;
    bool easeOutOnly_ = false;
    RunLoop::TimerId timer_ = 0;
    bool zoomAnimation_ = false;
    double zoomFrom_ = 1, zoomTo_ = 1;

    double minZoom_ = 1, maxZoom_ = 1, zoomScale_ = 1;
    bool zooming_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace phone
