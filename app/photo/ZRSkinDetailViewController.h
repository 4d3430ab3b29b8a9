#pragma once
// The preview of one calendar city style: the calendar home and a run result painted in its
// colour with its city picture, in a carousel of two, and "换肤" to apply it ("正在使用" when it
// is the style in use). Applying leaves the screen and then posts
// ZRCalendarChangeStyleNotification with the style; the home screen makes it current and
// repaints. Main thread only.
#include <memory>

#include "app/photo/ZRCalendarStyleService.h"
#include "phone/foundation/Json.h"
#include "phone/ui/Button.h"
#include "phone/ui/Carousel.h"
#include "phone/ui/ViewController.h"

class ZRSkinDetailViewController : public phone::ViewController, public phone::CarouselDataSource, public phone::CarouselDelegate {
public:
    static constexpr const char* kApplyTitle = "换肤";
    static constexpr const char* kInUseTitle = "正在使用";
    static constexpr const char* kShareTitle = "分享";

    ZRCalendarStyle style;
    phone::Json detailInfo = phone::Json::object();

    ~ZRSkinDetailViewController() override;
    bool prefersStatusBarHidden() const override { return true; }

    int numberOfItemsInCarousel(phone::Carousel&) override { return 2; }
    std::shared_ptr<phone::View> viewForItemAtIndex(phone::Carousel&, int index, std::shared_ptr<phone::View>) override;
    std::optional<phone::CarouselItemTransform> itemTransformForOffset(phone::Carousel& carousel, double offset,
                                                                       const phone::CarouselItemTransform& base) override;
    double valueForOption(phone::Carousel&, phone::CarouselOption option, double defaultValue) override;

    void back();
    void done();
    // The city's share card with detailInfo (shown for a reached city only: one with an entry).
    void share();
    phone::Button* shareButton() const { return shareButton_.get(); }

    phone::Carousel* carouselView() const { return carouselView_.get(); }
    phone::View* firstView() const { return firstView_.get(); }
    phone::View* secondView() const { return secondView_.get(); }
    phone::Button* applyButton() const { return applyButton_.get(); }
    // The preview's scale: 1 on a screen at least 750 pixels wide, else its height / 530.
    double previewScale() const { return k_; }

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<phone::View> makePreview(double headerHeight, const char* overlay);
    std::shared_ptr<phone::Carousel> carouselView_;
    std::shared_ptr<phone::View> firstView_, secondView_;
    std::shared_ptr<phone::Button> applyButton_;
    std::shared_ptr<phone::Button> shareButton_;
    double k_ = 1;
};
