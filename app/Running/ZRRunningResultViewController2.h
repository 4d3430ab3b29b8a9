#pragma once
// The run result screen: one finished run in three pages the user swipes through (the run page
// with its route map or indoor panel, the mascot page, the profile page), back and delete at the
// top, photo and share at the bottom. Opened at the end of every live run (pushed, fromRunning)
// and for a past run (presented). It never stores or uploads the run itself; a delete goes
// through the run service. When it closes after a live run it hands the energy achievement that
// arrived meanwhile to the home screen ("ZRRunningResultViewDidDismissNotification").
// Main thread only.
#include <memory>

#include "app/Category/ZRObserverGuard.h"
#include "app/Foundation/ZRShellNotifications.h"
#include "app/Records/ZRShareRunningData.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/ui/Button.h"
#include "phone/ui/Label.h"
#include "phone/ui/ScrollView.h"
#include "phone/ui/ViewController.h"

class ZRCalendarCard;
class ZRRunningResult;
class ZRIndicatorView;
class ZRRunningResultWithMapView;
class ZRRunningResultInDoorView;
class ZRRunningResultWithMonkeyView;
class ZRRunningResultWithHeadView;
class ZRRunningResultShareView;
struct ZREnergyAchievement;

class ZRRunningResultViewController2 : public phone::ViewController, public phone::ScrollViewDelegate {
public:
    static constexpr double kBottomBarHeight = 88;
    static constexpr const auto& kDidDismissNotification = kZRRunningResultViewDidDismissNotification;
    static constexpr const char* kPointTipsKey = "ZRShowRunResultPointTips";
    static constexpr const char* kDeleteMessage = "表比,你真的要删除这个跑步数据么?";
    static constexpr const char* kPermissionMessage = "请在设置中打开相机相册权限~";
    static constexpr double kBannerDelay = 2.5;
    static constexpr double kBannerBackDelay = 2.75;

    ZRRunningResultViewController2() = default;
    ~ZRRunningResultViewController2() override;

    void setFromRunning(bool fromRunning) { fromRunning_ = fromRunning; }
    bool fromRunning() const { return fromRunning_; }
    void setResult(std::shared_ptr<ZRRunningResult> result) { result_ = std::move(result); }
    const std::shared_ptr<ZRRunningResult>& result() const { return result_; }
    void setCalendarCard(std::shared_ptr<ZRCalendarCard> card);
    // The card set by the caller, else (first read) the card with the result's id, kept.
    const std::shared_ptr<ZRCalendarCard>& calendarCard() const;
    const std::shared_ptr<ZREnergyAchievement>& runningAchievement() const { return runningAchievement_; }

    void viewDidLoad() override;
    // An energy achievement arrived (the upload's reply): the last one is handed on at closing.
    void runningResultAchievementNotification(const std::shared_ptr<ZREnergyAchievement>& achievement);
    bool prefersStatusBarHidden() const override { return true; }

    // The back button: back().
    void backBtnClick();
    void back();
    void deleteBtnClick();
    void phoneBtnClick();
    void shareBtnClick();
    void enterPhotoOrCamera();
    static bool judgeCameraAndAlbumsAuthorizationStates();
    // What the photo screen is given for this run.
    ZRShareRunningData shareRunningData() const;
    void firstShowThisPage();
    void scrollViewBanner();
    void scrollViewBannerBack();

    void scrollViewDidScroll(phone::ScrollView& scrollView) override;

    phone::ScrollView* scrollView() const { return scrollView_.get(); }
    const std::shared_ptr<ZRRunningResultWithMapView>& runningResultWithMapView() const { return withMapView_; }
    const std::shared_ptr<ZRRunningResultInDoorView>& runningResultInDoorView() const { return inDoorView_; }
    const std::shared_ptr<ZRRunningResultWithMonkeyView>& runningResultWithMonkeyView() const { return monkeyView_; }
    const std::shared_ptr<ZRRunningResultWithHeadView>& runningResultWithHeadView() const { return headView_; }
    ZRIndicatorView* indicatorView() const { return indicatorView_.get(); }
    phone::Label* dateLabel() const { return dateLabel_.get(); }
    phone::Button* phoneBtn() const { return phoneBtn_.get(); }
    int64_t page() const { return page_; }
    // The sheet the latest share tap opened.
    const std::shared_ptr<ZRRunningResultShareView>& shareView() const { return shareView_; }

private:
    void setUpSubviews();
    void setUpBackAndDeleteBtns();
    void setUpScrollView();
    void setUpOperationView();
    void setUpindicatorView();
    phone::View* currentPageView() const;

    bool fromRunning_ = false;
    std::shared_ptr<ZRRunningResult> result_;
    mutable std::shared_ptr<ZRCalendarCard> calendarCard_;
    mutable bool calendarCardLooked_ = false;
    std::shared_ptr<ZREnergyAchievement> runningAchievement_;
    std::shared_ptr<phone::ScrollView> scrollView_;
    std::shared_ptr<ZRRunningResultWithMapView> withMapView_;
    std::shared_ptr<ZRRunningResultInDoorView> inDoorView_;
    std::shared_ptr<ZRRunningResultWithMonkeyView> monkeyView_;
    std::shared_ptr<ZRRunningResultWithHeadView> headView_;
    std::shared_ptr<ZRIndicatorView> indicatorView_;
    std::shared_ptr<phone::Label> dateLabel_;
    std::shared_ptr<ZRRunningResultShareView> shareView_;
    std::shared_ptr<phone::Button> phoneBtn_;  // the photo button
    int64_t page_ = 0;
    bool isNotNeedScroll_ = false;
    ZRObserverGuard guard_;
};
