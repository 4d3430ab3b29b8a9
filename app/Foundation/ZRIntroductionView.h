#pragma once
// The four introduction pages the launch view lays over itself once per introduction version:
// the user swipes through them, each page animates in when it comes to rest, and the last
// page's button finishes: the version "2.0" is stored under ZRIntroductionVersion and the
// pages fade out. Main thread only.
#include <array>
#include <functional>
#include <memory>

#include "app/Foundation/ZRIntroductionAnimateView.h"
#include "app/Foundation/ZRIntroductionPageView.h"
#include "phone/ui/ScrollView.h"

class ZRIntroductionAnimateView1;
class ZRIntroductionAnimateView2;
class ZRIntroductionAnimateView3;
class ZRIntroductionAnimateView4;

class ZRIntroductionView : public phone::View, public phone::ScrollViewDelegate, public ZRIntroductionAnimateDelegate {
public:
    static constexpr const char* kVersionKey = "ZRIntroductionVersion";
    static constexpr const char* kVersion = "2.0";
    static constexpr double kFadeSeconds = 0.3;

    // Whether ZRIntroductionVersion holds anything but exactly "2.0".
    static bool needToShow();

    // Made with std::make_shared, with the main screen's bounds.
    explicit ZRIntroductionView(const phone::Rect& frame);
    ~ZRIntroductionView() override;

    void setFinishBlock(std::function<void()> block) { finishBlock_ = std::move(block); }
    // Starts the first page.
    void startAnimate();

    void scrollViewDidScroll(phone::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(phone::ScrollView& scrollView) override;
    void animateDidFinish(ZRIntroductionAnimateView& page) override;

    phone::ScrollView* scrollView() const { return scrollView_.get(); }
    ZRIntroductionPageView* pageView() const { return pageView_.get(); }
    ZRIntroductionAnimateView1* animateView1() const { return animateView1_.get(); }
    ZRIntroductionAnimateView2* animateView2() const { return animateView2_.get(); }
    ZRIntroductionAnimateView3* animateView3() const { return animateView3_.get(); }
    ZRIntroductionAnimateView4* animateView4() const { return animateView4_.get(); }

private:
    // The four pages in order (the page tagged i + 1 at i).
    std::array<ZRIntroductionAnimateView*, 4> pages() const;

    std::shared_ptr<phone::ScrollView> scrollView_;
    std::shared_ptr<ZRIntroductionAnimateView1> animateView1_;
    std::shared_ptr<ZRIntroductionAnimateView2> animateView2_;
    std::shared_ptr<ZRIntroductionAnimateView3> animateView3_;
    std::shared_ptr<ZRIntroductionAnimateView4> animateView4_;
    std::shared_ptr<ZRIntroductionPageView> pageView_;
    std::function<void()> finishBlock_;
    bool finished_ = false;
};
