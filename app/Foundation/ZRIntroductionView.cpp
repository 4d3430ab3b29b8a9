/*
 * Puts four pages side by side in a paging scroll view and drives them from its callbacks. When a
 * swipe comes to rest, the page in view starts, the other animated pages go back to their parked
 * layout and the page marker follows. The last page's button arrives through animateDidFinish,
 * which stores the version, fades the view out and posts a notification. finished_ lets that
 * happen once.
 */
#include "app/Foundation/ZRIntroductionView.h"

#include "app/Category/ColorHelper.h"
#include "app/Category/DeviceHelper.h"
#include "app/Foundation/ZRIntroductionAnimateView1.h"
#include "app/Foundation/ZRIntroductionAnimateView2.h"
#include "app/Foundation/ZRIntroductionAnimateView3.h"
#include "app/Foundation/ZRIntroductionAnimateView4.h"
#include "app/Foundation/ZRShellNotifications.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/foundation/UserDefaults.h"
#include "phone/ui/Animation.h"

bool ZRIntroductionView::needToShow() {
    auto stored = phone::UserDefaults::standard().stringForKey(kVersionKey);
    // A missing value counts as not shown, and so does any other version, a newer one included.
    return !stored || *stored != kVersion;
}

ZRIntroductionView::ZRIntroductionView(const phone::Rect& frame) : phone::View(frame) {
    const double w = frame.width(), h = frame.height();
    const double f = DeviceHelper::adaptScale();
    setBackgroundColor(ColorHelper::colorWithHexString("e8bd00"));
    auto upper = std::make_shared<phone::View>(phone::Rect(0, 0, w, 465 * f));
    upper->setBackgroundColor(ColorHelper::colorWithHexString("f4d600"));
    addSubview(upper);

    scrollView_ = std::make_shared<phone::ScrollView>(bounds());
    scrollView_->setBackgroundColor(phone::Color::clear());
    // Four page widths of content match the pages at 0, w, 2w and 3w, so paging stops on whole
    // pages.
    scrollView_->setContentSize({4 * w, h});
    scrollView_->setPagingEnabled(true);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setDelegate(this);
    addSubview(scrollView_);

    static const char* const kTitles[4][2] = {{"Zestrel全新风格登场", "我变成了只小猴子!"},
                                             {"环游世界解锁丰富皮肤", "告别运动app的单一样式"},
                                             {"走心的打卡坚持挑战", "用运动把日历填满"},
                                             {"", ""}};
    animateView1_ = std::make_shared<ZRIntroductionAnimateView1>(phone::Rect(0, 0, w, h));
    animateView2_ = std::make_shared<ZRIntroductionAnimateView2>(phone::Rect(w, 0, w, h));
    animateView3_ = std::make_shared<ZRIntroductionAnimateView3>(phone::Rect(2 * w, 0, w, h));
    animateView4_ = std::make_shared<ZRIntroductionAnimateView4>(phone::Rect(3 * w, 0, w, h));
    const std::shared_ptr<ZRIntroductionAnimateView> all[4] = {animateView1_, animateView2_, animateView3_,
                                                               animateView4_};
    for (int i = 0; i < 4; ++i) {
        const auto& page = all[i];
        // Tags run from 1 to 4; animateDidFinish recognises the last page by tag 4.
        page->setTag(i + 1);
        page->delegate = this;
        page->titleLabel()->setText(kTitles[i][0]);
        page->desLabel()->setText(kTitles[i][1]);
        scrollView_->addSubview(page);
    }

    const double down = DeviceHelper::iPhone4() ? 35 : 0;
    pageView_ = std::make_shared<ZRIntroductionPageView>(phone::Rect((w - 135) / 2, h - 40 + down, 135, 20));
    addSubview(pageView_);
}

// The scroll view and the pages hold plain pointers to this object and are shared, so they may
// outlive it. The pointers are cleared here to keep them from calling a destroyed view.
ZRIntroductionView::~ZRIntroductionView() {
    if (scrollView_) scrollView_->setDelegate(nullptr);
    for (ZRIntroductionAnimateView* p : pages()) {
        if (p) p->delegate = nullptr;
    }
}

std::array<ZRIntroductionAnimateView*, 4> ZRIntroductionView::pages() const {
    return {animateView1_.get(), animateView2_.get(), animateView3_.get(), animateView4_.get()};
}

// The other pages start when a swipe ends, but no swipe leads to the first one, so the owner has
// to start it.
void ZRIntroductionView::startAnimate() { animateView1_->startAnimate(); }

void ZRIntroductionView::scrollViewDidScroll(phone::ScrollView& scrollView) {
    // The last page does not animate: its pictures show whenever any of it is in view.
    animateView4_->setPicturesShown(animateView4_->frame().intersects(scrollView.bounds()));
}

void ZRIntroductionView::scrollViewDidEndDecelerating(phone::ScrollView& scrollView) {
    const double x = scrollView.contentOffset().x, w = bounds().width();
    // Offsets are compared exactly: with w = 375, 0 gives page 0, 375 page 1 and 750 page 2.
    // Anything else counts as the last page.
    int index = 3;
    if (x == 0) index = 0;
    else if (x == w) index = 1;
    else if (x == 2 * w) index = 2;
    const auto all = pages();
    // Only the first three pages animate. Resetting those out of view lets them play from the
    // beginning when the user returns; the fourth is handled in scrollViewDidScroll.
    for (int i = 0; i < 3; ++i) {
        if (i == index) all[size_t(i)]->startAnimate();
        else all[size_t(i)]->reset();
    }
    phone::animateWithDuration(0.2, [this, index] { pageView_->setCurrentPage(index); });
}

void ZRIntroductionView::animateDidFinish(ZRIntroductionAnimateView& page) {
    // The button can still be tapped during the fade; the flag keeps a second tap from running the
    // finish block and posting the notification again.
    if (page.tag() != 4 || finished_) return;
    finished_ = true;
    if (finishBlock_) finishBlock_();
    auto& defaults = phone::UserDefaults::standard();
    defaults.setString(kVersionKey, kVersion);
    defaults.synchronize();
    // The completion holds a shared pointer, so the view lives through its own removal from the
    // superview until the notification is posted. This needs the view to be owned by a shared_ptr.
    auto self = shared_from_this();
    phone::animateWithDuration(
        kFadeSeconds, [this] { setAlpha(0); },
        [self](bool) {
            self->removeFromSuperview();
            phone::NotificationCenter::defaultCenter().post(kZRThirdLoginMonkeyJumpNotification);
        });
}
