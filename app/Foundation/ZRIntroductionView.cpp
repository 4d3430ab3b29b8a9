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
    scrollView_->setContentSize({4 * w, h});
    scrollView_->setPagingEnabled(true);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setDelegate(this);
    addSubview(scrollView_);

    static const char* const kTitles[4][2] = {{"Zestrel全新风格登场", "我变成了只小猴子!"},
                                             {"环游世界解锁丰富皮肤", "告别运动app的单一样式"},
                                             {"走心的打卡坚持挑战", "用运动把日历填满"},
                                             {"", ""}};
    for (int i = 0; i < 4; ++i) {
        phone::Rect r(w * i, 0, w, h);
        std::shared_ptr<ZRIntroductionAnimateView> page;
        switch (i) {
            case 0: page = std::make_shared<ZRIntroductionAnimateView1>(r); break;
            case 1: page = std::make_shared<ZRIntroductionAnimateView2>(r); break;
            case 2: page = std::make_shared<ZRIntroductionAnimateView3>(r); break;
            default: page = std::make_shared<ZRIntroductionAnimateView4>(r); break;
        }
        page->setTag(i + 1);
        page->delegate = this;
        page->titleLabel()->setText(kTitles[i][0]);
        page->desLabel()->setText(kTitles[i][1]);
        scrollView_->addSubview(page);
        pages_[i] = page;
    }

    const double down = DeviceHelper::iPhone4() ? 35 : 0;
    pageView_ = std::make_shared<ZRIntroductionPageView>(phone::Rect((w - 135) / 2, h - 40 + down, 135, 20));
    addSubview(pageView_);
}

ZRIntroductionView::~ZRIntroductionView() {
    if (scrollView_) scrollView_->setDelegate(nullptr);
    for (auto& p : pages_) {
        if (p) p->delegate = nullptr;
    }
}

ZRIntroductionAnimateView* ZRIntroductionView::page(int tag) const {
    return tag >= 1 && tag <= 4 ? pages_[tag - 1].get() : nullptr;
}

void ZRIntroductionView::startAnimate() { pages_[0]->startAnimate(); }

void ZRIntroductionView::scrollViewDidScroll(phone::ScrollView& scrollView) {
    // The last page does not animate: its pictures show whenever any of it is in view.
    pages_[3]->setPicturesShown(pages_[3]->frame().intersects(scrollView.bounds()));
}

void ZRIntroductionView::scrollViewDidEndDecelerating(phone::ScrollView& scrollView) {
    const double x = scrollView.contentOffset().x, w = bounds().width();
    int index = 3;
    if (x == 0) index = 0;
    else if (x == w) index = 1;
    else if (x == 2 * w) index = 2;
    for (int i = 0; i < 3; ++i) {
        if (i == index) pages_[i]->startAnimate();
        else pages_[i]->reset();
    }
    phone::animateWithDuration(0.2, [this, index] { pageView_->setCurrentPage(index); });
}

void ZRIntroductionView::animateDidFinish(ZRIntroductionAnimateView& page) {
    if (page.tag() != 4 || finished_) return;
    finished_ = true;
    if (finishBlock_) finishBlock_();
    auto& defaults = phone::UserDefaults::standard();
    defaults.setString(kVersionKey, kVersion);
    defaults.synchronize();
    auto self = shared_from_this();
    phone::animateWithDuration(
        kFadeSeconds, [this] { setAlpha(0); },
        [self](bool) {
            self->removeFromSuperview();
            phone::NotificationCenter::defaultCenter().post(kZRThirdLoginMonkeyJumpNotification);
        });
}
