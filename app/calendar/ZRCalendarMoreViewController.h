#pragma once
// The "more" menu over a blurred home screen: six buttons (timeline, run records, settings,
// messages, friends, ranking) with the unread counts of the social service on two of them, and
// two small ones to rate the app and to follow the product's WeChat account. A tap outside the
// buttons closes it.
#include <functional>
#include <memory>
#include <vector>

#include "app/Foundation/ZRBaseViewController.h"
#include "app/calendar/ZRCalendarMoreButton.h"
#include "phone/ui/ViewController.h"

class ZRCalendarMoreViewController : public ZRBaseViewController,
                                     public ZRCalendarMoreButtonDelegate,
                                     public phone::TransitioningDelegate {
public:
    ZRCalendarMoreViewController();
    ~ZRCalendarMoreViewController() override;
    // The menu as the root of its own navigation controller, presented with the blur.
    static std::shared_ptr<phone::ViewController> instanceWithNavigationContoller();

    void viewDidLoad() override;
    void calendarMorebuttonClick(ZRCalendarMoreButton& button) override;
    void refreshUnreadMessage();
    void likeButtonClick();
    void weixinButtonClick();
    // Dismisses the menu with its navigation controller.
    void dismiss() override;

    std::function<void()> jumpWechatBlock;
    const std::vector<std::shared_ptr<ZRCalendarMoreButton>>& buttons() const { return buttons_; }

    std::shared_ptr<phone::AnimatedTransitioning> animationControllerForPresented(phone::ViewController&,
                                                                                  phone::ViewController&) override;
    std::shared_ptr<phone::AnimatedTransitioning> animationControllerForDismissed(phone::ViewController&) override;

private:
    std::vector<std::shared_ptr<ZRCalendarMoreButton>> buttons_;
};
