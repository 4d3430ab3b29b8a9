#pragma once
// A carousel: a row of item views, one of them in the middle, that the user swipes through.
// Each item sits at the carousel's centre and is placed by its offset from the current
// position (in items; 0 in the middle, 1 one item to the right): by default moved sideways by
// offset × item width × spacing; a delegate may give each offset its own scale and move
// (with depth, seen through a perspective kPerspectiveDistance points away) and alpha.
//
// Scrolling: a horizontal drag moves the position by the finger's travel over the item width,
// up to bounceDistance items beyond the first and last; at the end it comes to rest on an
// item (with paging on, the next or previous one after a flick), gliding in kScrollDuration.
// The current item index is the nearest item; the delegate hears when it changes. Items
// nearer the middle and nearer the viewer are drawn on top.
//
// The data source and delegate are not owned.
#include <memory>
#include <optional>
#include <vector>

#include "phone/foundation/RunLoop.h"
#include "phone/ui/View.h"

namespace phone {

class Carousel;
class PanGestureRecognizer;
class GestureRecognizer;

// Where an item goes: scaled about its centre, then moved (z towards the viewer).
struct CarouselItemTransform {
    double scaleX = 1, scaleY = 1;
    double translateX = 0, translateY = 0, translateZ = 0;
};

enum class CarouselOption {
    Wrap,     // non-zero: the row wraps round (the last item is followed by the first)
    Spacing,  // item spacing as a multiple of the item width (1 by default)
};

class CarouselDataSource {
public:
    virtual ~CarouselDataSource() = default;
    virtual int numberOfItemsInCarousel(Carousel& carousel) = 0;
    // The view of an item; `reusing` is a view the carousel made for that index before (or null).
    virtual std::shared_ptr<View> viewForItemAtIndex(Carousel& carousel, int index, std::shared_ptr<View> reusing) = 0;
};

class CarouselDelegate {
public:
    virtual ~CarouselDelegate() = default;
    // nullopt: the default placement for the offset.
    virtual std::optional<CarouselItemTransform> itemTransformForOffset(Carousel& carousel, double offset,
                                                                        const CarouselItemTransform& base) {
        (void)carousel; (void)offset; (void)base; return std::nullopt;
    }
    virtual std::optional<double> alphaForItemWithOffset(Carousel& carousel, double offset) {
        (void)carousel; (void)offset; return std::nullopt;
    }
    virtual double valueForOption(Carousel& carousel, CarouselOption option, double defaultValue) {
        (void)carousel; (void)option; return defaultValue;
    }
    virtual void carouselCurrentItemIndexDidChange(Carousel& carousel) { (void)carousel; }
    virtual void carouselDidEndScrollingAnimation(Carousel& carousel) { (void)carousel; }
};

class Carousel : public View {
public:
    static constexpr double kPerspectiveDistance = 500;
    static constexpr double kScrollDuration = 0.4;
    // A release faster than this (items per second) moves on by one item when paging.
    static constexpr double kFlickSpeed = 1.5;

    explicit Carousel(const Rect& frame = Rect::zero());
    ~Carousel() override;

    CarouselDataSource* dataSource() const { return dataSource_; }
    void setDataSource(CarouselDataSource* d);
    CarouselDelegate* delegate() const { return delegate_; }
    void setDelegate(CarouselDelegate* d);
    // Asks the data source again for the count and every item's view.
    void reloadData();

    int numberOfItems() const { return static_cast<int>(items_.size()); }
    View* itemViewAtIndex(int index) const;
    // The width of the first item's view (0 without items).
    double itemWidth() const;

    double scrollOffset() const { return offset_; }
    void setScrollOffset(double offset);
    int currentItemIndex() const;
    void setCurrentItemIndex(int index) { scrollToItemAtIndex(index, false); }
    void scrollToItemAtIndex(int index, bool animated);
    // The offset an item is placed by (wrapped when the row wraps).
    double offsetForItemAtIndex(int index) const;

    bool isPagingEnabled() const { return paging_; }
    void setPagingEnabled(bool p) { paging_ = p; }
    double bounceDistance() const { return bounce_; }
    void setBounceDistance(double items) { bounce_ = items < 0 ? 0 : items; }
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool e) { scrollEnabled_ = e; }
    bool isDragging() const { return dragging_; }
    bool isScrolling() const { return timer_ != 0; }

    void layoutSubviews() override;

private:
    bool wraps() const;
    double clampedOffset(double offset) const;
    void onPan(GestureRecognizer& g);
    void glideTo(double target);
    void frame();
    void offsetChanged();

    CarouselDataSource* dataSource_ = nullptr;
    CarouselDelegate* delegate_ = nullptr;
    std::vector<std::shared_ptr<View>> items_;
    std::shared_ptr<View> content_;
    std::shared_ptr<PanGestureRecognizer> pan_;
    double offset_ = 0;
    int lastIndex_ = 0;
    bool paging_ = false;
    double bounce_ = 1;
    bool scrollEnabled_ = true;
    bool dragging_ = false;
    double dragStart_ = 0;
    double from_ = 0, to_ = 0, startTime_ = 0;
    RunLoop::TimerId timer_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace phone
