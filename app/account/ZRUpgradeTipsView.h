#pragma once
// The upgrade introduction: a dimmed full-screen pager of two cards (indoor running, the week
// calendar) shown once per short version string of the app. The home screen queues it in
// ZRPopupQueue when needToShow() says so; a tap on it, a pull past the last page or any change
// of the calendar mode closes it, and every close stores the current short version under
// ZRUpgradeTipsVersion. Main thread only.
#include <memory>

#include "app/Foundation/ZRIndicatorView.h"
#include "app/Foundation/ZRPopupQueue.h"
#include "phone/ui/ScrollView.h"
#include "phone/ui/View.h"

class ZRUpgradeContentView1;
class ZRUpgradeContentView2;

class ZRUpgradeTipsView : public phone::View, public ZRPopupViewProtocal, public phone::ScrollViewDelegate {
public:
    static constexpr int kTag = 99999;
    static constexpr const char* kVersionKey = "ZRUpgradeTipsVersion";
    static constexpr double kFadeSeconds = 0.3;
    // How far past the last page a pull closes the pager.
    static constexpr double kPullToClose = 40;

    // YES when ZRUpgradeTipsVersion is not the app's short version (absent counts as not equal)
    // and the key window holds no view tagged 99999.
    static bool needToShow();

    // Made with std::make_shared: the main screen's size, observing the calendar mode.
    ZRUpgradeTipsView();
    ~ZRUpgradeTipsView() override;

    unsigned long priority() const override { return 4; }
    unsigned popupOperations() const override { return OperationShow | OperationHide; }
    // Fades in on the key window over 0.3 s.
    void show() override;
    // Stores the short version, fades out over 0.3 s and leaves the window.
    void hide() override;
    // Tells the popup queue first (the next popup shows), then leaves the view tree.
    void removeFromSuperview();

    void scrollViewDidScroll(phone::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(phone::ScrollView& scrollView) override;

    phone::ScrollView* scrollView() const { return scrollView_.get(); }
    ZRIndicatorView* indicatorView() const { return indicatorView_.get(); }
    ZRUpgradeContentView1* page1() const { return page1_.get(); }
    ZRUpgradeContentView2* page2() const { return page2_.get(); }
    bool shouldHide() const { return shouldHide_; }

private:
    std::shared_ptr<phone::ScrollView> scrollView_;
    std::shared_ptr<ZRIndicatorView> indicatorView_;
    std::shared_ptr<ZRUpgradeContentView1> page1_;
    std::shared_ptr<ZRUpgradeContentView2> page2_;
    bool shouldHide_ = false;
    bool hiding_ = false;
};
