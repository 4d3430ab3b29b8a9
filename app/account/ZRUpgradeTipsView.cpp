/*
 * Builds a two-page horizontal pager over a dimmed view and shows it as a popup. The constructor
 * wires what can close it: a tap, the calendar mode notification and, through the scroll delegate,
 * a pull past the last page; they all end in hide(). show() attaches the view to the key window
 * and fades it in, while hide() stores the version, fades out and then leaves through
 * removeFromSuperview(), which lets the popup queue go on. Scroll offsets also drive the page
 * indicator.
 */
#include "app/account/ZRUpgradeTipsView.h"

#include "app/Foundation/ZRAppConfig.h"
#include "app/account/ZRUpgradeContentView1.h"
#include "app/account/ZRUpgradeContentView2.h"
#include "app/Foundation/ZRShellNotifications.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/foundation/UserDefaults.h"
#include "phone/ui/Animation.h"
#include "phone/ui/GestureRecognizer.h"
#include "phone/ui/Screen.h"
#include "phone/ui/TapGestureRecognizer.h"
#include "phone/ui/Window.h"

bool ZRUpgradeTipsView::needToShow() {
    auto stored = phone::UserDefaults::standard().stringForKey(kVersionKey);
    if (stored && *stored == ZRAppConfig::settings().shortVersion) return false;
    auto* window = phone::Window::keyWindow();
    // The tag check keeps a second pager from being asked for while one is still on the window;
    // with no key window, nothing counts as showing.
    return !(window && window->viewWithTag(kTag));
}

ZRUpgradeTipsView::ZRUpgradeTipsView() : phone::View(phone::Screen::main().bounds()) {
    const double w = bounds().width(), h = bounds().height();
    setTag(kTag);
    setBackgroundColor(phone::Color(0, 0, 0, 0.6));

    scrollView_ = std::make_shared<phone::ScrollView>(bounds());
    scrollView_->setBackgroundColor(phone::Color::clear());
    scrollView_->setDelegate(this);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setPagingEnabled(true);
    phone::addGestureRecognizer(*scrollView_, std::make_shared<phone::TapGestureRecognizer>([this](phone::GestureRecognizer&) { hide(); }));
    addSubview(scrollView_);

    page1_ = std::make_shared<ZRUpgradeContentView1>();
    page1_->setCenter(phone::Point(w * 0.5, h * 0.5));
    scrollView_->addSubview(page1_);
    page2_ = std::make_shared<ZRUpgradeContentView2>();
    page2_->setCenter(phone::Point(w * 0.5 + w, h * 0.5));
    scrollView_->addSubview(page2_);
    scrollView_->setContentSize(phone::Size(2 * w, h));

    indicatorView_ = std::make_shared<ZRIndicatorView>(phone::Rect(0, page1_->frame().maxY() + 30, w, 12));
    indicatorView_->setTotalPage(2);
    indicatorView_->setCurrentPage(0, 1);
    // Index 0 puts the indicator beneath the scroll view, which has a clear background: it stays
    // visible, yet taps and drags still land on the scroll view.
    insertSubviewAtIndex(indicatorView_, 0);

    phone::NotificationCenter::defaultCenter().addObserver(
        kZRCalendarModeChangeNotification.name(), [this](const phone::Notification&) { hide(); }, nullptr, this);
}

ZRUpgradeTipsView::~ZRUpgradeTipsView() {
    // The callback holds a bare this, so the registration, keyed by the same pointer, must end
    // with the view.
    phone::NotificationCenter::defaultCenter().removeObserver(this);
    if (scrollView_) scrollView_->setDelegate(nullptr);
}

void ZRUpgradeTipsView::show() {
    auto* window = phone::Window::keyWindow();
    if (!window) return;
    setAlpha(0);
    window->addSubview(shared_from_this());
    // Weak, so the fade-in alone does not keep the view alive; hide() does the opposite and holds
    // it until its completion has run.
    std::weak_ptr<phone::View> weak = shared_from_this();
    phone::animateWithDuration(kFadeSeconds, [weak] {
        if (auto self = weak.lock()) self->setAlpha(1);
    });
}

void ZRUpgradeTipsView::hide() {
    auto& defaults = phone::UserDefaults::standard();
    defaults.setString(kVersionKey, ZRAppConfig::settings().shortVersion);
    defaults.synchronize();
    // A tap and the mode change of the page's own button both close it: fade out once.
    if (hiding_) return;
    hiding_ = true;
    // The strong, typed pointer keeps the view alive through the fade and makes the completion
    // call this class's removeFromSuperview(), the one that informs the queue.
    auto self = std::static_pointer_cast<ZRUpgradeTipsView>(shared_from_this());
    phone::animateWithDuration(kFadeSeconds, [self] { self->setAlpha(0); },
                               [self](bool) { self->removeFromSuperview(); });
}

void ZRUpgradeTipsView::removeFromSuperview() {
    ZRPopupQueue::sharedQueue().removeView(this);
    phone::View::removeFromSuperview();
}

void ZRUpgradeTipsView::scrollViewDidScroll(phone::ScrollView& scrollView) {
    const float x = static_cast<float>(scrollView.contentOffset().x);
    const double w = bounds().width();
    // With a width of 375 the limit is 415. The flag stays set while the pager springs back, so
    // the smaller offsets that follow don't cancel the close, which waits for the scrolling to
    // settle.
    if (x > w + kPullToClose) {
        shouldHide_ = true;
        return;
    }
    // With w = 375, an offset of 93.75 gives page 0 and 0.75, and 375 gives page 1 and 1.
    const long n = static_cast<long>(x / w);
    indicatorView_->setCurrentPage(n, 1 - (x - n * w) / w);
}

void ZRUpgradeTipsView::scrollViewDidEndDecelerating(phone::ScrollView&) {
    if (shouldHide_) hide();
}
