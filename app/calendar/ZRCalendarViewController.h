#pragma once
// The home screen and the hub of the app: the month or week calendar with the selected day's
// records, the city-skin header and a bottom bar of buttons. It decides at start-up whether
// the user must log in first, starts the first synchronisation, keeps the card records of the
// three months around the shown month in memory, completes every check-in posted with
// ZRAddCanlendarCardNotification, handles the router events of the calendar and its day lists,
// and rebuilds everything on login, logout and an invalid token. Screens it opens that belong
// to other parts of the app go through ZRHomeRouter.
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/Category/ZRObserverGuard.h"
#include "app/calendar/ZRCalendarBackgroundView.h"
#include "app/calendar/ZRCalendarRecordItem.h"
#include "app/calendar/ZRCalendarView.h"
#include "app/Foundation/ZRBaseViewController.h"
#include "app/Foundation/ZRCardNotifications.h"
#include "app/Foundation/ZRShellNotifications.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/sensors/LocationManager.h"
#include "phone/ui/Button.h"
#include "phone/ui/ViewController.h"

class ZRCalendarStyle;
struct ZRGameRunRouteInfo;

class ZRCalendarViewController : public ZRBaseViewController,
                                 public ZRCalendarViewDelegate,
                                 public phone::LocationManagerDelegate {
public:
    ZRCalendarViewController();
    ~ZRCalendarViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool prefersStatusBarHidden() const override { return true; }
    bool isHomeScreen() const override { return true; }

    // The layout factor of the home screen from the main screen's pixel size.
    static double screenScale(phone::Size pixels);

    void reloadData();
    void clearData();
    void checkUnfinishRunning();
    // Runs loginSucceed with the notification 0.3 s later.
    void loginSucceedNotification(const phone::Notification& note);
    void loginSucceed(const phone::Notification& note);
    void logoutNotification();
    void tokenInvalidateNotification(const phone::Notification& note);
    void cardsSynchronizeSucceedNotification();
    void databaseRebuiltNotification();
    void applicationWillEnterForeground();

    // Check-ins
    void addCardsNotification(const phone::Notification& note);
    // The upload parameters of a normal, weight and walking check-in (time texts of now).
    static phone::Json normalCardParams(const ZRCalendarCard& card);
    static phone::Json weightCardParams(const ZRCalendarCard& card);
    static phone::Json walkCardParams();

    // Day records and dots
    void reloadRecordsWithDate(phone::Date date);
    void reloadRecordDataSourceWithDate(phone::Date date);
    bool hasRecordsWithDate(phone::Date date) override;
    std::optional<std::vector<ZRCalendarDot>> recordColorsWithDate(phone::Date date) override;
    void deleteCardNotification(const phone::Notification& note);
    // The display order of a day's items (walking card, targets, to-dos, check-ins, the tile).
    static bool itemComesBefore(const ZRCalendarRecordItem& a, const ZRCalendarRecordItem& b);
    static uint64_t styleForCard(const ZRCalendarCard& card);
    static phone::Color dotColorForCard(const ZRCalendarCard& card);

    void routerEventWithName(const std::string& name, const phone::UserInfo& userInfo = {}) override;

    // Buttons, tips, run start
    void meButtonClick();
    void recordButtonClick();
    void skinButtonClick();
    void mapButtonClick();
    void showGOTips();
    void showMapTips();
    void goTipsButtonClick();
    void performMapAnimation();
    void goToRun();
    // The developer menu: switches the test environment, shows the stored push registration id,
    // opens the API debug screens and sends the newest run again. In a developer build a long
    // press on the "more" button opens it; a release build has no way to it.
    void devFunction();
    static constexpr const char* kTestEnvironmentKey = "ZRTestEnvironment";
    // Asks for location permission when it is not determined yet (answers true: the run waits
    // for the answer); any other status answers false at once.
    bool requestLocationAuthority();
    void didChangeAuthorization(phone::LocationManager& manager, phone::AuthorizationStatus status) override;
    bool isAskingForLocation() const { return locationManager_ != nullptr; }
    void calendarModeChange(const phone::Notification& note);
    void energyAchievementNotification(const phone::Notification& note);
    void runningResultViewDidDismiss(const phone::Notification& note);
    void receiveSNSNewMessage();
    void walkCardDidAddNotification();
    // Pushes the step target screen (through the router).
    void setWalkCardTarget();
    // The user info's "isSetTarget": the existing target's screen, else a new target's.
    void goToTargetWeightViewController(const phone::Notification& note);
    void jumpToNormalCardListViewController();
    // Ends the day list's edit mode first.
    void jumpToTargetCardManageViewController();
    void reloadPunchViewUI();
    void jumpToRunSetViewController();
    // The invitation link's account: its profile popup (through the router).
    void jumpToSearchViewController();

    // City skin
    void reloadCacheGameMapInfo();
    void reloadGameMapInfo();
    void updateUIWithRouteInfo(const ZRGameRunRouteInfo& route);
    void calendarStyleChange(const phone::Notification& note);
    // Keeps the old skin on covers, applies the new one under them and fades the covers out.
    void changeCalendarStyle(const ZRCalendarStyle& style);
    // Told when an applied skin could not be stored.
    static constexpr const char* kStyleNotSavedText = "皮肤暂时无法保存, 下次打开时将恢复原来的皮肤, 请检查手机存储空间~";

    ZRCalendarView& calendarView() { return *calendarView_; }
    ZRCalendarBackgroundView& backgroundView() { return *backgroundView_; }
    phone::Button& moreButton() { return *moreButton_; }
    phone::Button& mapButton() { return *mapButton_; }
    phone::Button& skinButton() { return *skinButton_; }
    phone::Button& recordButton() { return *recordButton_; }
    phone::View& unreadDot() { return *unreadDot_; }
    const std::vector<std::shared_ptr<ZRCalendarCard>>& cardRecords() const { return cardRecords_; }
    const std::vector<ZRCalendarRecordItemPtr>& currentDateRecords() const { return currentDateRecords_; }
    const std::vector<ZRCalendarRecordItemPtr>& todayRecords() const { return todayRecords_; }

private:
    void setupUI();
    void registerObservers();
    bool userMayUseApp() const;
    void openLogin();
    void reloadCardRecords();
    void setCardRecords(std::vector<std::shared_ptr<ZRCalendarCard>> records);
    const std::string& dayStringOf(phone::Date date) const;
    void finishWalkCheckIn(const std::shared_ptr<ZRCalendarCard>& card, int64_t target);
    std::vector<std::shared_ptr<ZRCalendarCard>> recordsOfDay(phone::Date date) const;
    void walkDataWork();

    std::shared_ptr<ZRCalendarView> calendarView_;
    std::shared_ptr<ZRCalendarBackgroundView> backgroundView_;
    std::shared_ptr<phone::View> bottomBar_;
    std::shared_ptr<phone::Button> moreButton_, mapButton_, skinButton_, recordButton_;
    std::shared_ptr<phone::View> unreadDot_;
    // Needs no lock: it is replaced and read only on the main thread (reloads, notification
    // handlers, the calendar's dot and record queries, router events), where notifications are
    // posted and network replies delivered.
    std::vector<std::shared_ptr<ZRCalendarCard>> cardRecords_;
    // cardRecords_ by their day, and the day strings of the dates asked for (in the zone named):
    // a calendar reload asks twice for each day it shows, and formatting the day costs more than
    // the rest of the lookup.
    std::unordered_map<std::string, std::vector<std::shared_ptr<ZRCalendarCard>>> recordsByDay_;
    mutable std::unordered_map<double, std::string> dayStrings_;
    mutable std::string dayStringsZone_;
    std::vector<ZRCalendarRecordItemPtr> currentDateRecords_;
    std::vector<ZRCalendarRecordItemPtr> todayRecords_;
    phone::ObserverToken foregroundToken_;
    std::unique_ptr<phone::LocationManager> locationManager_;  // only while permission is asked
    ZRObserverGuard guard_;
};
