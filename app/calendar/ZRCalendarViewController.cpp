/*
 * Runs the home screen: it loads the card records around the shown month, feeds them to the
 * calendar as dots and tiles, and reacts to app-wide notifications. Most changes end in
 * reloadData, which queries the records, indexes them by day and then redraws the cells and the
 * selected day's list. Calendar events come back through routerEventWithName and lead to a reload
 * or another screen. Check-ins, login, logout, running and skin changes each have their own path.
 * Callbacks that may outlive the screen go through guard_.
 */
#include "app/calendar/ZRCalendarViewController.h"

#include <algorithm>
#include <cstdlib>

#include "app/Category/ColorHelper.h"
#include "app/Category/DateHelper.h"
#include "app/Category/DeviceHelper.h"
#include "app/Category/ZRDateHelper.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/DataCenter/ZRUser.h"
#include "app/Foundation/ZRAlertView.h"
#include "phone/ui/AlertView.h"
#include "app/Foundation/ZRAppConfig.h"
#include "app/Foundation/ZRHTTPManager.h"
#include "app/Foundation/ZRHUD.h"
#include "app/Foundation/ZRPopupQueue.h"
#include "app/Foundation/ZRShellNotifications.h"
#include "app/Foundation/ZRVisitorToken.h"
#include "app/account/ZRLogingAlterView.h"
#include "app/Services/ZRRunService.h"
#include "app/Records/ZRRunningResult.h"
#include "app/Services/ZRAnalysisService.h"
#include "app/Services/ZRCardService.h"
#include "app/Services/ZREnergyService.h"
#include "app/Services/ZRHealthDataService.h"
#include "app/Services/ZRUserService.h"
#include "app/Services/ZRWalkService.h"
#include "app/Services/ZRWeightService.h"
#include "app/account/ZRUpgradeTipsView.h"
#include "app/Foundation/ZRCalendarModeTips.h"
#include "app/Foundation/ZRHomeRouter.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/Records/ZRCardResult.h"
#include "app/Records/ZRCardSchedule.h"
#include "app/Records/ZRDailyCard.h"
#include "app/Records/ZRWalkResult.h"
#include "app/Records/ZRWeightResult.h"
#include "app/Category/ImageHelper.h"
#include "app/Category/ViewHelper.h"
#include "app/Foundation/ZRZestrelLoadingView.h"
#include "app/Services/ZRGameMapService.h"
#include "app/photo/ZRCalendarStyleService.h"
#include "app/social/ZRSNSService.h"
#include "app/stats/ZRCardEnergyView.h"
#include "app/Services/ZREnergyAchievement.h"
#include "app/stats/ZRStatsNotifications.h"
#include "phone/foundation/Logger.h"
#include "phone/foundation/RunLoop.h"
#include "phone/foundation/TimeZone.h"
#include "phone/foundation/UserDefaults.h"
#include "phone/ui/Animation.h"
#include "phone/ui/Application.h"
#include "phone/ui/Control.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/LongPressGestureRecognizer.h"
#include "phone/ui/ProgressHUD.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/Screen.h"
#include "phone/ui/Window.h"

namespace {
constexpr int kGoTipsTag = 9999;
using CardPtr = std::shared_ptr<ZRCalendarCard>;

std::string calendarHomeDayText() { return ZRDateHelper::sharedHelper().dayStringWithDate(phone::Date::now()); }
std::string calendarHomeTimeText() { return ZRDateHelper::sharedHelper().stringWithDate(phone::Date::now()); }

// An id that does not begin with a number counts as 0, so such cards tie in the sort below.
int64_t calendarHomeNumericId(const std::string& id) { return std::strtoll(id.c_str(), nullptr, 10); }
}  // namespace

ZRCalendarViewController::ZRCalendarViewController() = default;

// The calendar and the location manager hold plain pointers to this object, and a view may live on
// in the view tree, so both links are cut before the members go.
ZRCalendarViewController::~ZRCalendarViewController() {
    guard_.end();
    if (calendarView_) calendarView_->setDelegate(nullptr);
    if (locationManager_) locationManager_->setDelegate(nullptr);
}

// Gives the layout factor for a pixel size: 750 wide gives 1, 640 by 1136 gives 640 / 750 = 0.853,
// and 640 by 960 gives 0.8. The width tests must stay first, because 1242 by 2208 would otherwise
// meet the height test and shrink to 0.8.
double ZRCalendarViewController::screenScale(phone::Size px) {
    if (px.width == 1242) return 1.1;
    if (px.width == 1125 || px.width == 750) return 1;
    if (px.height >= 2048 || px.width >= 1536 || px.height == 960) return 0.8;
    return px.width / 750;
}

// --- layout and start-up

void ZRCalendarViewController::setupUI() {
    phone::View& root = *view();
    const double W = root.bounds().width(), H = root.bounds().height();
    const double s = screenScale(phone::Screen::main().pixelSize());
    auto& style = ZRCalendarStyleService::sharedService();
    // The stored skin is loaded before the first colour is read, or the background would be
    // painted from the style held before.
    style.loadCacheStyle();
    root.setBackgroundColor(style.calendarBackgroundColor());

    bottomBar_ = std::make_shared<phone::View>(phone::Rect(0, H - 85 * s, W, 85 * s));
    bottomBar_->setBackgroundColor(phone::Color::clear());
    root.addSubview(bottomBar_);
    auto button = [&](const phone::Rect& f, const char* image, const char* label, std::function<void()> action) {
        auto b = std::make_shared<phone::Button>(f);
        b->setImage(phone::imageNamed(image));
        b->setAccessibilityLabel(label);
        b->addAction(phone::ControlEventTouchUpInside, [action](phone::Control&) { action(); });
        bottomBar_->addSubview(b);
        return b;
    };
    moreButton_ = button(phone::Rect(20 * s, 21 * s, 43 * s, 43 * s), "home_more", "更多", [this] { meButtonClick(); });
    unreadDot_ = std::make_shared<phone::View>(phone::Rect(moreButton_->bounds().width() - 10, 2, 10, 10));
    unreadDot_->setBackgroundColor(ColorHelper::colorWithHexString("ff6536"));
    unreadDot_->layer()->setCornerRadius(5);
    // The dot lies on top of the button, so it lets touches through; otherwise a tap on it would
    // miss the menu.
    unreadDot_->setUserInteractionEnabled(false);
    moreButton_->addSubview(unreadDot_);
#if ZESTREL_API_DEBUG_SCREENS
    auto press = std::make_shared<phone::LongPressGestureRecognizer>([this](phone::GestureRecognizer& g) {
        if (g.state() == phone::GestureRecognizerState::Began) devFunction();
    });
    phone::addGestureRecognizer(*moreButton_, press);
#endif
    // Sets the first state of the dot. It must come after unreadDot_ is made, since the method
    // returns early without it.
    receiveSNSNewMessage();
    const double bw = 43 * s, bh = 45 * s;
    // The three right-hand buttons are placed from right to left, each from the frame of the one
    // before. With W = 375 and s = 1 they start at x 312, 249 and 186.
    mapButton_ = button(phone::Rect(W - 20 - bw, 20 * s, bw, bh), "tab_map", "地图", [this] { mapButtonClick(); });
    skinButton_ = button(phone::Rect(mapButton_->frame().x() - 63 * s, 20 * s, bw, bh), "tab_skin", "皮肤",
                         [this] { skinButtonClick(); });
    recordButton_ = button(phone::Rect(skinButton_->frame().x() - 63 * s, 20 * s, bw, bh), "tab_record", "记录",
                           [this] { recordButtonClick(); });

    backgroundView_ = std::make_shared<ZRCalendarBackgroundView>(phone::Rect(0, 0, W, 136));
    backgroundView_->updateUI();
    root.insertSubviewAtIndex(backgroundView_, 0);

    const double bottom = backgroundView_->frame().maxY();
    if (!DeviceHelper::iPhone4()) {
        auto strip = std::make_shared<phone::View>(phone::Rect(0, bottom, W, 43 * s));
        strip->setBackgroundColor(phone::Color::black().withAlpha(0.2));
        root.addSubview(strip);
    }
    // The iPhone4 layout has no strip and lets the calendar start at 60, over the lower part of
    // the 136 point background.
    const double y = DeviceHelper::iPhone4() ? 60 : bottom;
    calendarView_ = std::make_shared<ZRCalendarView>(phone::Rect(16, y, W - 32, s >= 1 ? s * 448 : s * 418));
    calendarView_->setDelegate(this);
    root.addSubview(calendarView_);
    // Comes last because applying a route redraws the background and the calendar, and the redraw
    // is skipped while calendarView_ is null.
    reloadCacheGameMapInfo();
}

// Every observer is registered through guard_, so ending the guard in the destructor covers them
// all. This runs after setupUI because the handlers use the calendar without a null test.
void ZRCalendarViewController::registerObservers() {
    auto on = [this](const char* name, phone::NotificationCenter::Block handler) {
        guard_.observe(name, std::move(handler));
    };
    on(kZRLoginSucceedNotification, [this](const phone::Notification& n) { loginSucceedNotification(n); });
    on(kZRLogoutNotification, [this](const phone::Notification&) { logoutNotification(); });
    on(kZRTokenInvalidateNotification.name(), [this](const phone::Notification& n) { tokenInvalidateNotification(n); });
    on(ZRCardService::kSynchronizeSucceedNotification,
       [this](const phone::Notification&) { cardsSynchronizeSucceedNotification(); });
    on(kZRDatabaseRebuiltNotification, [this](const phone::Notification&) { databaseRebuiltNotification(); });
    on(kZRAddCanlendarCardNotification.name(), [this](const phone::Notification& n) { addCardsNotification(n); });
    on(kZRDeleteCanlendarCardNotification, [this](const phone::Notification& n) { deleteCardNotification(n); });
    on(ZRWalkService::kWalkCardDidAddNotification,
       [this](const phone::Notification&) { walkCardDidAddNotification(); });
    for (const char* name : {ZRRunService::kDidChangeNotification.name(), ZRCardService::kAddTargetNotification, ZRCardService::kTargetDidChangeNotification.name(),
                             ZRCardService::kTargetDeleteNotification, ZRCardService::kTargetRecordDidChangeNotification,
                             ZRCardService::kAddScheduleNotification, ZRCardService::kScheduleDeleteNotification})
        on(name, [this](const phone::Notification&) { reloadData(); });
    on(ZREnergyService::kAchievementNotification.name(),
       [this](const phone::Notification& n) { energyAchievementNotification(n); });
    on(kZRGoToRunNotification, [this](const phone::Notification&) { goToRun(); });
    on(kZRRunningResultViewDidDismissNotification.name(),
       [this](const phone::Notification& n) { runningResultViewDidDismiss(n); });
    on(kZRGoToStatisticalPageNotification,
       [](const phone::Notification&) { ZRHomeRouter::shared().open(ZRRoute::Statistics{3}); });
    on(ZRSNSService::kNewMessageNotification, [this](const phone::Notification&) { receiveSNSNewMessage(); });
    on(kZRGotoTargetManageViewController,
       [this](const phone::Notification&) { jumpToTargetCardManageViewController(); });
    on(kNCRunSettingRunTypeNotification, [this](const phone::Notification&) { reloadPunchViewUI(); });
    on(kZRGoToTargetWeightViewNotification,
       [this](const phone::Notification& n) { goToTargetWeightViewController(n); });
    on(kZRGoToNormalCardListViewController,
       [this](const phone::Notification&) { jumpToNormalCardListViewController(); });
    on("ZRWalkCardSetTargetNotification", [this](const phone::Notification&) { setWalkCardTarget(); });
    on(kZRJumpRunSetViewController, [this](const phone::Notification&) { jumpToRunSetViewController(); });
    on(kZRCalendarModeChangeNotification.name(), [this](const phone::Notification& n) { calendarModeChange(n); });
    on(kZRUpdateHeadImageSucceedNotification, [this](const phone::Notification&) { reloadGameMapInfo(); });
    on(kZRCalendarChangeStyleNotification.name(), [this](const phone::Notification& n) { calendarStyleChange(n); });
    on(kZRSNSInvitationNotification, [this](const phone::Notification&) { jumpToSearchViewController(); });
}

void ZRCalendarViewController::loginSucceedNotification(const phone::Notification& note) {
    // The note is captured by value, since the reference is gone when the delayed block runs.
    phone::RunLoop::main().postAfter(0.3, guard_.wrap([this, note] { loginSucceed(note); }));
}

void ZRCalendarViewController::walkCardDidAddNotification() { reloadData(); }

void ZRCalendarViewController::setWalkCardTarget() { ZRHomeRouter::shared().open(ZRRoute::StepCountSetting{}); }

void ZRCalendarViewController::goToTargetWeightViewController(const phone::Notification& note) {
    // A note without an object, or without this key, opens the screen as not setting a target.
    const bool set = note.userInfo.is_object() && note.userInfo.value("isSetTarget", false);
    ZRHomeRouter::shared().open(ZRRoute::WeightTarget{set});
}

void ZRCalendarViewController::jumpToNormalCardListViewController() {
    ZRHomeRouter::shared().open(ZRRoute::NormalCardList{});
}

void ZRCalendarViewController::jumpToTargetCardManageViewController() {
    // Editing is closed before leaving, so the list is not still in edit mode on return.
    calendarView_->recordView().finishEditing();
    ZRAnalysisService::sharedService().recordEvent(ZRAnalysisEvent::CalendarTargetClick);
    ZRHomeRouter::shared().open(ZRRoute::TargetManage{});
}

void ZRCalendarViewController::reloadPunchViewUI() {
    calendarView_->recordView().reloadPunchCardUI();
    reloadData();
}

void ZRCalendarViewController::jumpToRunSetViewController() {
    ZRAnalysisService::sharedService().recordEvent(ZRAnalysisEvent::CardRunSetBtnClick);
    ZRHomeRouter::shared().open(ZRRoute::RunSettings{});
}

// A user must be loaded in every case; a visitor may go on with an incomplete profile, others may
// not.
bool ZRCalendarViewController::userMayUseApp() const {
    auto user = ZRDataService::sharedService().user();
    return user && (ZRVisitorToken::isStored() || user->iscompleteinfo);
}

void ZRCalendarViewController::openLogin() {
    ZRHomeRouter::shared().open(ZRRoute::Login{this});
}

// The upload stands last, after the two calls that may change or add walking data, so that it
// works on their result.
void ZRCalendarViewController::walkDataWork() {
    auto& walk = ZRWalkService::sharedService();
    walk.synchronizeWalkData();
    walk.autoAddWalkCardIfNeed();
    walk.uploadWalkResults();
}

void ZRCalendarViewController::viewDidLoad() {
    phone::ViewController::viewDidLoad();
    setupUI();
    registerObservers();
    if (!userMayUseApp()) {
        // No version check while logging in.
        ZRUserService::sharedService().setShouldCheckNewVersion(false);
        // The rest of the start-up is left to loginSucceed, which runs after the login
        // notification and makes its own upload and version calls.
        openLogin();
        return;
    }
    auto& cards = ZRCardService::sharedService();
    // False means that no synchronisation has begun and no success notification will follow from
    // it, so the work of cardsSynchronizeSucceedNotification is done here at once. In the other
    // case the records already stored are shown meanwhile.
    if (!cards.synchronize()) {
        cards.synchronizeTargetCard();
        reloadData();
        walkDataWork();
        ZRWeightService::sharedService().getWeightTargetValue();
        showGOTips();
    } else {
        reloadData();
    }
    if (cards.commondCards().empty()) cards.getCommonCardsWithParams({{"is_new", 0}});
    ZRUserService::sharedService().uploadDeviceToken();
    ZRUserService::sharedService().checkVersion();
    if (ZRUpgradeTipsView::needToShow()) ZRPopupQueue::sharedQueue().addView(std::make_shared<ZRUpgradeTipsView>());
    checkUnfinishRunning();
}

void ZRCalendarViewController::viewWillAppear(bool animated) {
    phone::ViewController::viewWillAppear(animated);
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true, animated);
    // Foreground changes are followed only between appearing and disappearing. The token test
    // prevents a second registration if this is called twice in a row.
    if (!foregroundToken_) {
        foregroundToken_ = guard_.observe(phone::Application::kWillEnterForegroundNotification,
                                          [this](const phone::Notification&) { applicationWillEnterForeground(); });
    }
    // Under the login screen (a user whose profile is not complete) there is no route to show.
    if (ZRDataService::sharedService().user() && userMayUseApp()) reloadGameMapInfo();
}

void ZRCalendarViewController::viewWillDisappear(bool animated) {
    phone::ViewController::viewWillDisappear(animated);
    // viewWillAppear registers again only when this token is empty, so the two methods must stay
    // paired.
    guard_.stopObserving(foregroundToken_);
}

void ZRCalendarViewController::viewDidAppear(bool animated) {
    phone::ViewController::viewDidAppear(animated);
    // Under the login screen the home screen is not in use: nothing to check yet.
    if (!userMayUseApp()) return;
    ZRUserService::sharedService().checkTokenValidate();
    showMapTips();
}

void ZRCalendarViewController::applicationWillEnterForeground() {
    ZRUserService::sharedService().checkTokenValidate();
    ZRUserService::sharedService().checkVersion();
    // The app may return on another day than it left, so the selection goes to the present day
    // before the records are loaded.
    calendarView_->setDateSelected(phone::Date::now());
    ZRCardService::sharedService().synchronizeTargetCard();
    reloadData();
}

// Loads the shown month with both neighbours: a date in May asks for 1 April to 30 June. The days
// at the edge of a page and the pages beside it then have their records at hand.
void ZRCalendarViewController::reloadCardRecords() {
    auto& dates = ZRDateHelper::sharedHelper();
    const phone::Date d = calendarView_->calendarManager().date();
    setCardRecords(ZRCardService::sharedService().queryCarsRecordsFromStartDate(dates.lastMonthFirstDayWithDate(d),
                                                                                 dates.nextMonthLastDayWithDate(d)));
}

// The one place that changes cardRecords_, so the index by day cannot fall behind it. Null cards
// stay out of the index, which lets its readers use a card without testing it. The key is the
// card's own date text and must have the form that dayStringOf gives.
void ZRCalendarViewController::setCardRecords(std::vector<CardPtr> records) {
    cardRecords_ = std::move(records);
    recordsByDay_.clear();
    for (const auto& c : cardRecords_)
        if (c) recordsByDay_[c->date].push_back(c);
}

// The order matters: the cells ask this object for dots during reload(), so the records come
// first, and the paging limit is set before the pages are drawn again. The list follows last with
// the selected day. Without a calendar there is nothing to do.
void ZRCalendarViewController::reloadData() {
    if (!calendarView_) return;
    reloadCardRecords();
    // A creation time that cannot be parsed leaves the present paging limit in place.
    if (auto user = ZRDataService::sharedService().user())
        if (auto created = DateHelper::dateFromString(user->createTime, "yyyy-MM-dd"))
            calendarView_->setMinDate(*created);
    calendarView_->updateMonth();
    calendarView_->reload();
    reloadRecordsWithDate(calendarView_->dateSelected());
    view()->setNeedsLayout();
}

// Offers to resume a run that was left open. Both answers hold the result through their own copy
// of the pointer: the first deletes it, the second passes it to the run screen.
void ZRCalendarViewController::checkUnfinishRunning() {
    auto result = ZRRunService::sharedService().getTempRunningResult();
    if (!result) return;
    auto alert = std::make_shared<ZRAlertView>(
        "有尚未结束的跑步，是否继续该次跑步?", "不了，谢谢", std::string("继续该次跑步"),
        [result] { ZRRunService::sharedService().deleteRunningResult(result); },
        [result] { ZRHomeRouter::shared().open(ZRRoute::Running{false, result}); });
    alert->present();
}

void ZRCalendarViewController::loginSucceed(const phone::Notification& note) {
    // Accepts true or any number other than 0, so 1 counts as a new user; a missing key, a string
    // or a null does not.
    const bool isNew = note.userInfo.is_object() && note.userInfo.contains("isNewUser") &&
                       ((note.userInfo["isNewUser"].is_boolean() && note.userInfo["isNewUser"].get<bool>()) ||
                        (note.userInfo["isNewUser"].is_number() && note.userInfo["isNewUser"].get<double>() != 0));
    auto& cards = ZRCardService::sharedService();
    // A new account gets a daily goal of 5000 steps, and the running version is stored as its tips
    // version instead of testing for the upgrade tips. Its walking card, records and GO tip are
    // set up at once, whatever synchronize() returns.
    if (isNew) {
        ZRWalkService::sharedService().updateDailyWalkCardWithTargetValue(5000);
        auto& defaults = phone::UserDefaults::standard();
        defaults.setString("ZRUpgradeTipsVersion", ZRAppConfig::settings().shortVersion);
        defaults.synchronize();
        cards.synchronize();
        cards.getCommonCardsWithParams({{"is_new", 1}});
        walkDataWork();
        reloadData();
        showGOTips();
    } else {
        if (ZRUpgradeTipsView::needToShow()) ZRPopupQueue::sharedQueue().addView(std::make_shared<ZRUpgradeTipsView>());
        // A started synchronisation does the rest when its windows arrive.
        if (!cards.synchronize()) {
            cards.getCommonCardsWithParams({{"is_new", 0}});
            walkDataWork();
            reloadData();
            showGOTips();
        }
    }
    reloadGameMapInfo();
    ZRUserService::sharedService().uploadDeviceToken();
    ZRUserService::sharedService().checkVersion();
}

// Can run several times in one synchronisation, so each step has to bear repeating; showGOTips,
// for one, returns when its overlay is already up.
void ZRCalendarViewController::cardsSynchronizeSucceedNotification() {
    walkDataWork();
    ZRWeightService::sharedService().getWeightTargetValue();
    ZRCardService::sharedService().synchronizeTargetCard();
    reloadData();
    showGOTips();
}

// The records shown came from a file set aside for damage: they are read again from the rebuilt
// one at once, and the history it lacks is asked for (each window that arrives reloads again).
void ZRCalendarViewController::databaseRebuiltNotification() {
    // With no usable user there is no history to ask for, so only the display is refreshed.
    if (!userMayUseApp()) {
        reloadData();
        return;
    }
    auto& cards = ZRCardService::sharedService();
    if (!cards.synchronize()) {
        cards.synchronizeTargetCard();
        walkDataWork();
    }
    reloadData();
}

// Empties the display before the session: the records go first because the calendar's reload asks
// for dots through recordsByDay_. It leaves the user object in place, so callers clear that
// themselves afterwards.
void ZRCalendarViewController::clearData() {
    setCardRecords({});
    currentDateRecords_.clear();
    todayRecords_.clear();
    auto& list = calendarView_->recordView();
    list.setDataSource({});
    list.reloadData();
    calendarView_->setDateSelected(phone::Date::now());
    calendarView_->reload();
    ZRDataService::sharedService().removeLoginState();
    ZRHTTPManager::sharedManager().setToken("");
    ZRHTTPManager::sharedManager().cancelAllOperations();
    auto& defaults = phone::UserDefaults::standard();
    for (const char* key : {"first_run", "first_zero_energy", "total_energy"}) defaults.removeObjectForKey(key);
    defaults.synchronize();
}

void ZRCalendarViewController::logoutNotification() {
    // A visitor's records and user stay as they are and only the login screen opens; for an
    // account the session is cleared and the walk service reset.
    if (!ZRVisitorToken::isStored()) {
        clearData();
        ZRDataService::sharedService().setUser(nullptr);
        ZRWalkService::sharedService().reset();
    }
    // A screen still presented is dismissed before the login screen opens.
    if (presentedViewController()) dismissViewControllerAnimated(true);
    openLogin();
}

// An invalid token ends the session, but the records not uploaded yet (pending and failed
// check-ins, unsent walk results) stay in the user's file for the next login: the database is
// closed as on logout instead of being emptied.
void ZRCalendarViewController::tokenInvalidateNotification(const phone::Notification& note) {
    // Unlike the logout above, this makes no exception for a visitor.
    clearData();
    ZRDataService::sharedService().setUser(nullptr);
    if (auto* nav = navigationController()) nav->popToRootViewControllerAnimated(false);
    openLogin();
    // The server's words are used when the note carries any; a missing or empty text gives the
    // fixed message.
    const auto* text = kZRTokenInvalidateNotification.payloadOf(note);
    ZRHUD::showWithStatus(text && !text->empty() ? *text : "登录失效请重新登录");
}

// --- check-ins

phone::Json ZRCalendarViewController::normalCardParams(const ZRCalendarCard& card) {
    const std::string day = calendarHomeDayText();
    return {{"card_id", card.cardId}, {"result", card.cardResult ? card.cardResult->value : 0.0},
            {"plan_result", 0},       {"kcal", 0},
            {"duration", 0},          {"start_date", day},
            {"end_date", day}};
}

phone::Json ZRCalendarViewController::weightCardParams(const ZRCalendarCard& card) {
    const std::string day = calendarHomeDayText();
    const auto& w = card.weightResult;
    // A card without a weight plan, or a plan without a start, sends the present day as its plan
    // start.
    const std::string planStart = w && w->beginDate ? ZRDateHelper::sharedHelper().dayStringWithDate(*w->beginDate) : day;
    // The sequence is 0 for a plan to lose weight and 1 for the rest, including a card that has no
    // weight result.
    return {{"card_id", card.cardId},
            {"result", w ? w->currentValue : 0.0},
            {"plan_result", w ? w->targetValue : 0.0},
            {"plan_before_result", w ? w->initValue : 0.0},
            {"sequence", w && w->isLostWeight() ? 0 : 1},
            {"plan_start_date", planStart},
            {"start_date", day},
            {"end_date", day}};
}

phone::Json ZRCalendarViewController::walkCardParams() {
    // Walking sends the text of the moment, while the other two kinds send only the day.
    const std::string time = calendarHomeTimeText();
    return {{"card_id", ZRCalendarCard::kWalkCardId}, {"is_day_card", 1}, {"start_date", time}, {"end_date", time}};
}

void ZRCalendarViewController::addCardsNotification(const phone::Notification& note) {
    const auto* object = kZRAddCanlendarCardNotification.payloadOf(note);
    if (!object || !*object) return;
    CardPtr card = *object;
    auto& cards = ZRCardService::sharedService();
    if (!card->isWalkCard()) {
        const phone::Json params = card->isWeightCard() ? weightCardParams(*card) : normalCardParams(*card);
        // Marked before the card is handed over, so the service receives it as a finished
        // check-in.
        card->punchSucceed = true;
        if (!cards.addCalendarCard(card, params)) {
            // Not on the device (a full disk): nothing was added, and the user hears it.
            ZRHUD::showWithStatus(ZRCardService::kAddCardFailedLog);
            reloadData();
            return;
        }
        // The reload comes before newCardAdd, so that the list already holds the new tile when it
        // is told about it.
        reloadData();
        calendarView_->recordView().newCardAdd();
        return;
    }
    // The pedometer answers on its own queue; the wait for it has a time limit, so a silent
    // pedometer gives a check-in of 0 steps instead of a frozen screen.
    const auto answer = ZRHealthDataService::sharedService().requestCMPedometerDataWaitingWithDate(phone::Date::now());
    // The zeros stand unless an answer came in time, carries data and has no error.
    int64_t steps = 0;
    double distance = 0;
    if (answer.answered && answer.data && !answer.error) {
        steps = answer.data->numberOfSteps;
        distance = answer.data->distance;
    }
    const int64_t target = ZRWalkService::sharedService().currentTargetValue();
    card->targetValue = target;
    auto walk = std::make_shared<ZRWalkResult>();
    // The walking tile picks out its own step changes by this id, so the result must share the
    // card's.
    walk->resultId = card->resultId;
    walk->targetValue = target;
    walk->setBeginDate(phone::Date::now());  // its day too: the upload and the live counts go by it
    // Provisional: 6000 steps against a current goal of 5000 count as reached, but
    // finishWalkCheckIn decides again, and choosing 8000 there turns it to false.
    card->punchSucceed = steps >= target;
    walk->currentValue = steps;
    walk->setDistance(distance);
    card->calories = ZRWalkService::caloriesForSteps(steps);
    card->walkResult = walk;
    // Without a picker the record is dropped, as when the picker is closed.
    ZRHomeRouter::shared().open(ZRRoute::WalkTargetPicker{
        guard_.wrap([this, card](int64_t chosen) { finishWalkCheckIn(card, chosen); })});
}

void ZRCalendarViewController::finishWalkCheckIn(const CardPtr& card, int64_t target) {
    card->targetValue = target;
    if (card->walkResult) {
        card->walkResult->targetValue = target;
        // Punched against the confirmed target, not the one the picker started from.
        card->punchSucceed = card->walkResult->currentValue >= target;
    }
    // The switch first: a card added while the disk refused the switch would be the walking
    // card's last, and one the disk refused is switched back, or the walk service would add it.
    auto& walk = ZRWalkService::sharedService();
    auto daily = walk.walkDailyCard();
    // Read before the switch is touched, so that a failed add turns off only a card this call
    // turned on; one that was on already stays on.
    const bool wasOn = daily && daily->enable;
    if (!walk.setWalkDailCardEnable(true)) {
        ZRHUD::showWithStatus(ZRCardService::kAddCardFailedLog);
    } else if (!ZRCardService::sharedService().addCalendarCard(card, walkCardParams())) {
        if (!wasOn) walk.setWalkDailCardEnable(false);
        ZRHUD::showWithStatus(ZRCardService::kAddCardFailedLog);
    }
    // Reached after success and after both failures, so the list shows what is really stored.
    reloadData();
    calendarView_->recordView().showLongPressTipsIfNeed();
}

// --- day records and dots

uint64_t ZRCalendarViewController::styleForCard(const ZRCalendarCard& card) {
    // The first matching kind wins, and a card that matches none is shown as a normal one.
    if (card.isWalkCard()) return ZRCalendarRecordItem::kWalk;
    if (card.isRunCard()) return ZRCalendarRecordItem::kRun;
    if (card.isWeightCard()) return ZRCalendarRecordItem::kWeight;
    if (card.isCustomCard()) return ZRCalendarRecordItem::kCustom;
    return ZRCalendarRecordItem::kNormal;
}

phone::Color ZRCalendarViewController::dotColorForCard(const ZRCalendarCard& card) {
    if (card.isWalkCard()) return ColorHelper::colorWithHexString("5fdcc9");
    // Only a run known to be indoor gets the violet dot; a run card without a result, such as a
    // planned one, gets the red one.
    if (card.isRunCard())
        return ColorHelper::colorWithHexString(card.runResult && card.runResult->type == ZRRunningResult::kIndoor ? "bf5cdb" : "e60012");
    if (card.isWeightCard()) return ColorHelper::colorWithHexString("fedc32");
    return ColorHelper::colorWithHexString("5fc6dc");
}

// Orders a day's tiles: walking first, then targets, schedules and the other check-ins, with the
// add-schedule tile at the end. It must stay a strict order, giving false for equal items in both
// directions, because std::stable_sort relies on that.
bool ZRCalendarViewController::itemComesBefore(const ZRCalendarRecordItem& a, const ZRCalendarRecordItem& b) {
    const bool aTile = a.style == ZRCalendarRecordItem::kSchedule || !a.card;
    const bool bTile = b.style == ZRCalendarRecordItem::kSchedule || !b.card;
    // With two card-less tiles neither comes first; with one, the item that has a card does.
    if (aTile || bTile) return !aTile && bTile;
    const ZRCalendarCard& ca = *a.card;
    const ZRCalendarCard& cb = *b.card;
    if (ca.isWalkCard() != cb.isWalkCard()) return ca.isWalkCard();
    auto rank = [](const ZRCalendarCard& c) { return c.type == ZRCalendarCard::ZRCalendarCardTypeTarget ? 0 : c.type == ZRCalendarCard::ZRCalendarCardTypeSchedule ? 1 : 2; };
    if (rank(ca) != rank(cb)) return rank(ca) < rank(cb);
    // Ids are compared as numbers, so "9" comes before "10"; as text the order would be reversed.
    if (ca.type == ZRCalendarCard::ZRCalendarCardTypeTarget || ca.type == ZRCalendarCard::ZRCalendarCardTypeSchedule) return calendarHomeNumericId(ca.cardId) < calendarHomeNumericId(cb.cardId);
    // The remaining cards follow their time, earliest first.
    return ca.timeIntervalSince1970 < cb.timeIntervalSince1970;
}

// Caches the day text of each date, since every cell asks for it on each redraw. A new default
// time zone empties the cache, as the same instant can fall on another day there. The returned
// reference points into the map, so it must be used before the next call, which may clear it.
const std::string& ZRCalendarViewController::dayStringOf(phone::Date date) const {
    const phone::TimeZone zone = phone::TimeZone::defaultTimeZone();
    // Dates with a time of day (now, a tapped moment) would grow it without end.
    if (zone.identifier() != dayStringsZone_ || dayStrings_.size() > 512) {
        dayStrings_.clear();
        dayStringsZone_ = zone.identifier();
    }
    auto it = dayStrings_.find(date.timeIntervalSince1970());
    if (it == dayStrings_.end())
        it = dayStrings_.emplace(date.timeIntervalSince1970(), ZRDateHelper::sharedHelper().dayStringWithDate(date)).first;
    return it->second;
}

// Returns a copy, so callers may sort it without disturbing the index; a day without cards gives
// an empty vector.
std::vector<CardPtr> ZRCalendarViewController::recordsOfDay(phone::Date date) const {
    auto it = recordsByDay_.find(dayStringOf(date));
    return it == recordsByDay_.end() ? std::vector<CardPtr>{} : it->second;
}

void ZRCalendarViewController::reloadRecordDataSourceWithDate(phone::Date date) {
    auto& list = calendarView_->recordView();
    list.setDate(date);
    std::vector<ZRCalendarRecordItemPtr> items;
    for (const auto& card : recordsOfDay(date)) {
        auto item = std::make_shared<ZRCalendarRecordItem>();
        item->date = date;
        item->card = card;
        item->style = styleForCard(*card);
        items.push_back(item);
    }
    auto& dates = ZRDateHelper::sharedHelper();
    // A future day gets an extra tile for adding a schedule while it holds at most three. With
    // three the tile is there; once the fourth is added it is gone.
    if (dates.dateAfter(date, phone::Date::now()) &&
        ZRCardService::sharedService().scheduleCardsWithDate(date).size() <= 3) {
        auto tile = std::make_shared<ZRCalendarRecordItem>();
        tile->date = date;
        tile->style = ZRCalendarRecordItem::kSchedule;
        items.push_back(tile);
    }
    // The stable sort keeps equal cards in the order of the query, so tiles do not change places
    // between reloads.
    std::stable_sort(items.begin(), items.end(),
                     [](const ZRCalendarRecordItemPtr& a, const ZRCalendarRecordItemPtr& b) { return itemComesBefore(*a, *b); });
    // The present day's tiles are kept apart because goToRun and showGOTips count them even while
    // another day is shown.
    if (dates.dateIsTheSameDayThan(date, phone::Date::now())) todayRecords_ = items;
    currentDateRecords_ = items;
}

// Builds the day's items and also hands them to the list, which then redraws with animation;
// reloadRecordDataSourceWithDate alone leaves the tiles on screen unchanged.
void ZRCalendarViewController::reloadRecordsWithDate(phone::Date date) {
    reloadRecordDataSourceWithDate(date);
    auto& list = calendarView_->recordView();
    list.setDataSource(currentDateRecords_);
    if (ZRDateHelper::sharedHelper().dateIsTheSameDayThan(date, phone::Date::now())) todayRecords_ = currentDateRecords_;
    list.reloadDataWithAnimate();
}

bool ZRCalendarViewController::hasRecordsWithDate(phone::Date date) {
    const auto records = recordsOfDay(date);
    if (records.empty()) return false;
    // A walking card that stands alone counts only once its goal is reached: 3000 of 5000 steps
    // leave the day without records, as does a card with no walk result.
    if (records.size() == 1 && records[0]->isWalkCard()) return records[0]->walkResult && records[0]->walkResult->complete();
    return true;
}

std::optional<std::vector<ZRCalendarDot>> ZRCalendarViewController::recordColorsWithDate(phone::Date date) {
    auto records = recordsOfDay(date);
    if (records.empty()) return std::nullopt;
    // Sorted like the tiles, so that the limit of four dots below keeps the leading cards. The
    // temporary items exist only to use the same comparison.
    std::stable_sort(records.begin(), records.end(), [](const CardPtr& a, const CardPtr& b) {
        ZRCalendarRecordItem ia, ib;
        ia.card = a;
        ib.card = b;
        return itemComesBefore(ia, ib);
    });
    auto complete = [](const CardPtr& c) { return c->walkResult && c->walkResult->complete(); };
    // An unfinished walk on its own gives no dots, even today; beside other cards it can still get
    // one in the loop below.
    if (records.size() == 1 && records[0]->isWalkCard() && !complete(records[0])) return std::nullopt;
    auto& dates = ZRDateHelper::sharedHelper();
    const phone::Date now = phone::Date::now();
    std::vector<ZRCalendarDot> dots;
    for (const auto& c : records) {
        // A schedule whose date has passed gets no dot.
        if (c->type == ZRCalendarCard::ZRCalendarCardTypeSchedule && c->schedule && !dates.dateIsEqualOrAfter(c->schedule->date, now)) continue;
        // Plain check-ins get style 0, targets and schedules style 1.
        ZRCalendarDot dot{dotColorForCard(*c), c->type == ZRCalendarCard::ZRCalendarCardTypePunch ? 0u : 1u};
        if (c->isWalkCard() && !complete(c)) {
            // An unfinished walk is shown only on its own day, and then in style 1 like a card
            // still to be done.
            if (!dates.dateIsTheSameDayThan(phone::Date(c->timeIntervalSince1970), now)) continue;
            dot.style = 1;
        }
        dots.push_back(dot);
        if (dots.size() == 4) break;
    }
    // May be empty when every card was skipped; the calendar treats that like no value and draws
    // no dots.
    return dots;
}

void ZRCalendarViewController::deleteCardNotification(const phone::Notification& note) {
    const auto* card = note.objectAs<CardPtr>();
    if (card && *card) ZRCardService::sharedService().deleteCalendarCard(*card);
    // The records are read again before the cells ask for dots. The day's items are rebuilt too,
    // but they are not handed to the list, whose tiles stay as they are here.
    reloadCardRecords();
    calendarView_->reload();
    reloadRecordDataSourceWithDate(calendarView_->dateSelected());
}

void ZRCalendarViewController::routerEventWithName(const std::string& name, const phone::UserInfo& info) {
    using namespace ZRCalendarRecordEvent;
    auto& dates = ZRDateHelper::sharedHelper();
    if (name == kDaySelect) {
        // A tap on the day already listed changes nothing, so its tiles are not animated again.
        if (!dates.dateIsTheSameDayThan(calendarView_->dateSelected(), calendarView_->recordView().date()))
            reloadRecordsWithDate(calendarView_->dateSelected());
    } else if (name == kDayUpdateMonth) {
        // A new month needs other records, so they are queried before the cells are redrawn. The
        // updateMonth call finds the title already set and raises no second event.
        reloadCardRecords();
        calendarView_->updateMonth();
        calendarView_->reload();
    } else if (name == kFinishEditing) {
        ZRCardService::sharedService().synchronizeTargetCard();
        reloadData();
    } else if (name == kItemClick) {
        const auto* item = phone::userInfoValue<ZRCalendarRecordItemPtr>(info, "item");
        if (!item || !*item) return;
        auto& analysis = ZRAnalysisService::sharedService();
        auto& router = ZRHomeRouter::shared();
        if ((*item)->style == ZRCalendarRecordItem::kSchedule) {
            analysis.recordEvent(ZRAnalysisEvent::CalendarScheduleClick);
            // The count is taken again at the tap, as schedules may have been added since the tile
            // was built. Three still open the picker, four give the message.
            if (ZRCardService::sharedService().scheduleCardsWithDate((*item)->date).size() < 4)
                router.open(ZRRoute::CardPicker{(*item)->date});
            else
                ZRHUD::showWithStatus("最多只能添加4张待办卡哦~");
            return;
        }
        const CardPtr card = (*item)->card;
        if (!card) return;
        // Targets and schedules leave here, before the motion permission and run data are looked
        // at, so a planned walk or run opens its own page without either.
        if (card->type == ZRCalendarCard::ZRCalendarCardTypeTarget || card->type == ZRCalendarCard::ZRCalendarCardTypeSchedule) {
            analysis.recordEvent(card->type == ZRCalendarCard::ZRCalendarCardTypeTarget ? ZRAnalysisEvent::CardTargetClick : ZRAnalysisEvent::CardScheduleClick);
            router.open(ZRRoute::TargetDetail{card, int32_t(card->type - 1)});
            return;
        }
        if (card->isWalkCard() && !ZRHealthDataService::sharedService().isAuthorizeM7()) {
            ZRHealthDataService::sharedService().showAuthorizeM7Alert();
            return;
        }
        if (card->isRunCard()) {
            const auto& run = card->runResult;
            // The detail page can open at once only if the run's points are on the device: indoor
            // runs are judged by indoorRecords, the others by gpsRecords. A missing result counts
            // as not local and is fetched first.
            const bool local = run && (run->type == ZRRunningResult::kIndoor ? !run->indoorRecords.empty()
                                                                             : !run->gpsRecords.empty());
            if (!local) {
                phone::ProgressHUD::show();
                // Neither callback captures this controller, so they can finish after it has gone;
                // both take down the progress display before anything else.
                ZRRunService::sharedService().getRunDetailWithCard(
                    card,
                    [](const CardPtr& fetched) {
                        phone::ProgressHUD::dismiss();
                        ZRAnalysisService::sharedService().recordEvent(ZRAnalysisEvent::CardDetailPageShow);
                        ZRHomeRouter::shared().open(ZRRoute::CardDetail{fetched});
                    },
                    [](const std::optional<phone::Error>&) {
                        phone::ProgressHUD::dismiss();
                        ZRHUD::showWithStatus("获取跑步详情失败!");
                    });
                return;
            }
        }
        analysis.recordEvent(ZRAnalysisEvent::CardDetailPageShow);
        router.open(ZRRoute::CardDetail{card});
    }
}

// --- buttons, tips and run start

void ZRCalendarViewController::meButtonClick() {
    if (calendarView_->recordView().isEditing()) return;
    if (ZRVisitorToken::isStored()) {
        // A visitor is asked to log in; the logout notice brings the login screen and keeps the
        // visitor's data.
        std::make_shared<ZRLogingAlterView>([] {
            phone::NotificationCenter::defaultCenter().post(kZRLogoutNotification);
        })->present();
        return;
    }
    ZRHomeRouter::shared().open(ZRRoute::MoreMenu{this});
}

void ZRCalendarViewController::recordButtonClick() {
    if (calendarView_->recordView().isEditing()) return;
    ZRAnalysisService::sharedService().recordEvent(ZRAnalysisEvent::CalendarRecordButtonClick);
    ZRHomeRouter::shared().open(ZRRoute::Statistics{});
}

void ZRCalendarViewController::skinButtonClick() {
    if (calendarView_->recordView().isEditing()) return;
    ZRAnalysisService::sharedService().recordEvent(ZRAnalysisEvent::CalendarChangeSkinClick);
    ZRHomeRouter::shared().open(ZRRoute::Skins{.navigation = navigationController()});
}

void ZRCalendarViewController::mapButtonClick() {
    if (calendarView_->recordView().isEditing()) return;
    // Clearing the tag lets the button bounce again, since performMapAnimation does nothing while
    // it is above 0.
    mapButton_->setTag(0);
    ZRAnalysisService::sharedService().recordEvent(ZRAnalysisEvent::GamemapEnter);
    ZRHomeRouter::shared().open(ZRRoute::GameMap{});
}

void ZRCalendarViewController::showGOTips() {
    // Twelve tiles fill the list's three pages of four, so the tip to add one is pointless then.
    // The stored flag stops it for good once used, and the tag stops a second overlay on top of
    // the first.
    if (todayRecords_.size() > 11 || phone::UserDefaults::standard().boolForKey("ZRGoTips") ||
        view()->viewWithTag(kGoTipsTag))
        return;
    auto tip = std::make_shared<phone::View>(view()->bounds());
    tip->setTag(kGoTipsTag);
    tip->setBackgroundColor(phone::Color::black().withAlpha(0.6));
    // The frame is converted to the root view's coordinates so that the copy of the button lies
    // exactly over the real one.
    const phone::Rect f = calendarView_->convertRectToView(calendarView_->punchButtonFrame(), view().get());
    auto go = std::make_shared<phone::Button>(f);
    go->setImage(phone::imageNamed("calendar_go_btn"));
    go->setAccessibilityLabel("GO");
    go->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { goTipsButtonClick(); });
    tip->addSubview(go);
    // The picture ends 8 points left of the button, as 164 - 156 = 8, and 15 points above its
    // lower edge.
    auto picture = std::make_shared<phone::ImageView>(phone::Rect(f.x() - 164, f.maxY() - 106, 156, 91));
    picture->setImage(phone::imageNamed("tip_go"));
    tip->addSubview(picture);
    view()->addSubview(tip);
}

void ZRCalendarViewController::goTipsButtonClick() {
    auto& defaults = phone::UserDefaults::standard();
    defaults.setBool("ZRGoTips", true);
    defaults.synchronize();
    if (phone::View* v = view()->viewWithTag(kGoTipsTag)) {
        // A shared pointer keeps the overlay alive until the fade has finished and removed it.
        std::shared_ptr<phone::View> tip = v->shared_from_this();
        phone::animateWithDuration(0.2, [tip] { tip->setAlpha(0); }, [tip](bool) { tip->removeFromSuperview(); });
    }
    // The tap is passed on to the real punch button, so the copy starts the same action as the one
    // beneath it.
    calendarView_->punchButton().sendActionsForControlEvents(phone::ControlEventTouchUpInside);
}

void ZRCalendarViewController::showMapTips() {
    auto& defaults = phone::UserDefaults::standard();
    // Waits until the GO tip has been used and then plays once; the flag below keeps it from
    // coming back at the next appearance.
    if (!defaults.boolForKey("ZRGoTips") || defaults.boolForKey("ZRMapTips")) return;
    performMapAnimation();
    defaults.setBool("ZRMapTips", true);
    defaults.synchronize();
}

// Moves the button up 8 points and back twice, in four steps of 0.4 seconds. Each step starts in
// the completion of the one before, and the last sets the tag that blocks later calls until the
// map is opened. The blocks hold the button itself, not this controller.
void ZRCalendarViewController::performMapAnimation() {
    if (mapButton_->tag() > 0) return;
    auto button = mapButton_;
    const double y = button->frame().y();
    auto moveTo = [button](double top) {
        return [button, top] {
            phone::Rect f = button->frame();
            button->setFrame(phone::Rect(f.x(), top, f.width(), f.height()));
        };
    };
    phone::animateWithDuration(0.4, moveTo(y - 8), [=](bool) {
        phone::animateWithDuration(0.4, moveTo(y), [=](bool) {
            phone::animateWithDuration(0.4, moveTo(y - 8), [=](bool) {
                phone::animateWithDuration(0.4, moveTo(y), [button](bool) { button->setTag(1); });
            });
        });
    });
}

void ZRCalendarViewController::goToRun() {
    // Signed out, the home lies under the login screen: a run there would be kept by nobody.
    if (!ZRDataService::sharedService().user()) return;
    // Twelve tiles leave no room for another, but a planned run among them still lets the run
    // start.
    if (todayRecords_.size() > 11) {
        const bool placeholder = std::any_of(todayRecords_.begin(), todayRecords_.end(), [](const ZRCalendarRecordItemPtr& i) {
            return i->card && i->card->isRunCard() && (i->card->type == ZRCalendarCard::ZRCalendarCardTypeTarget || i->card->type == ZRCalendarCard::ZRCalendarCardTypeSchedule);
        });
        if (!placeholder) {
            ZRHUD::showWithStatus("不能打卡了,长按卡片可以删除哦!");
            return;
        }
    }
    // The run belongs to the present day, so the list returns to it before the run screen opens.
    calendarView_->setDateSelected(phone::Date::now());
    reloadRecordsWithDate(phone::Date::now());
    const int64_t type = phone::UserDefaults::standard().integerForKey("ZR_Runing_Type_key");
    auto& analysis = ZRAnalysisService::sharedService();
    // Value 2 starts an indoor run, which needs no location permission. Value 1, or 0 when nothing
    // was stored, starts an outdoor one, and other values start none.
    if (type == 2) {
        analysis.recordEvent(ZRAnalysisEvent::CalendarPunchInteriorRunCard);
        ZRHomeRouter::shared().open(ZRRoute::Running{true, nullptr});
    } else if (type == 1 || type == 0) {
        if (presentedViewController()) dismissViewControllerAnimated(true);
        analysis.recordEvent(ZRAnalysisEvent::CalendarPunchRunCard);
        if (auto* nav = navigationController()) nav->popToRootViewControllerAnimated(true);
        // A first run asks for the location first and starts again with the answer.
        if (requestLocationAuthority()) return;
        ZRHomeRouter::shared().open(ZRRoute::Running{false, nullptr});
    }
}

bool ZRCalendarViewController::requestLocationAuthority() {
    if (phone::LocationManager::authorizationStatus() != phone::AuthorizationStatus::NotDetermined) return false;
    // The manager is a member because it must live until the user answers, which is after this
    // method has returned.
    if (!locationManager_) {
        locationManager_ = std::make_unique<phone::LocationManager>();
        locationManager_->setDelegate(this);
    }
    locationManager_->requestWhenInUseAuthorization();
    return true;
}

void ZRCalendarViewController::didChangeAuthorization(phone::LocationManager&, phone::AuthorizationStatus status) {
    // This status is not an answer yet, so the manager is kept for the one to come.
    if (status == phone::AuthorizationStatus::NotDetermined) return;
    if (locationManager_) locationManager_->setDelegate(nullptr);
    locationManager_.reset();
    // A refusal ends the attempt without a word; the run screen's own check speaks next time.
    if (status == phone::AuthorizationStatus::AuthorizedAlways || status == phone::AuthorizationStatus::AuthorizedWhenInUse)
        goToRun();
}

void ZRCalendarViewController::calendarModeChange(const phone::Notification& note) {
    // The overlay holds a copy of the punch button at its former place, which setMode is about to
    // change.
    if (phone::View* tip = view()->viewWithTag(kGoTipsTag)) tip->removeFromSuperview();
    auto& defaults = phone::UserDefaults::standard();
    // The list built here is empty, so reloadData has to follow to fill it.
    calendarView_->setMode(defaults.integerForKey("ZRCalendarMode") != 0 ? 1 : 0);
    calendarView_->setDateSelected(phone::Date::now());
    reloadData();
    if (ZRCalendarModeTips::settingTipShown()) return;
    const auto* text = kZRCalendarModeChangeNotification.payloadOf(note);
    // Someone who changed the mode in the settings knows where it is, so the tip is only marked as
    // shown; a change made elsewhere displays it.
    const bool fromSettings = text && *text == "set_model";
    if (fromSettings)
        ZRCalendarModeTips::markSettingTipShown();
    else
        ZRCalendarModeTips::showSettingTip();
}

void ZRCalendarViewController::energyAchievementNotification(const phone::Notification& note) {
    reloadGameMapInfo();  // the energy may have moved the user on along the route
    // No popup is put over a presented screen. For a run, runningResultViewDidDismiss brings it
    // once its screens have closed.
    if (presentedViewController()) return;
    const auto* achievement = ZREnergyService::kAchievementNotification.payloadOf(note);
    if (!achievement || !*achievement) return;
    auto popup = std::make_shared<ZRCardEnergyView>(*achievement);
    popup->finishBlock = guard_.wrap([this](const std::shared_ptr<ZREnergyAchievement>& a) {
        if (a && a->newEnergy > 0) performMapAnimation();
    });
    ZRPopupQueue::sharedQueue().addView(popup);
}

void ZRCalendarViewController::devFunction() {
    const bool testing = phone::UserDefaults::standard().boolForKey(kTestEnvironmentKey);
    auto sheet = std::make_shared<ZRActionSheet>();
    // The value read when the sheet was built is captured, so the action stores the opposite of
    // what its title shows.
    sheet->addAction(ZRAlertAction::actionWithTitle(testing ? "测试环境: 开" : "测试环境: 关", 0, [testing] {
        auto& defaults = phone::UserDefaults::standard();
        defaults.setBool(kTestEnvironmentKey, !testing);
        defaults.synchronize();
    }));
    sheet->addAction(ZRAlertAction::actionWithTitle("JPush RegId", 0, [] {
        const auto regId = phone::UserDefaults::standard().stringForKey(ZRUserService::kRegIdKey).value_or("");
        ZRAlertView::showWithMessage(regId.empty() ? "(无)" : regId, "我知道了");
    }));
    sheet->addAction(ZRAlertAction::actionWithTitle("API Debug", 0, [] { ZRHomeRouter::shared().open(ZRRoute::APIDebug{}); }));
    sheet->addAction(ZRAlertAction::actionWithTitle("上传最新跑步", 0, [] { ZRRunService::sharedService().testUploadRunResult(); }));
    sheet->show();
}

// The run's screens have closed: the energy popup held back while they were up, then the
// feedback prompt (which counts the runs).
void ZRCalendarViewController::runningResultViewDidDismiss(const phone::Notification& note) {
    const auto* achievement = kZRRunningResultViewDidDismissNotification.payloadOf(note);
    // Without an achievement the prompt comes at once; with one it waits for the popup's finish
    // block, so the two are not on screen together.
    if (!achievement || !*achievement) {
        ZRUserService::sharedService().showFeedbackAlertIfNeed();
        return;
    }
    auto popup = std::make_shared<ZRCardEnergyView>(*achievement);
    popup->finishBlock = guard_.wrap([this](const std::shared_ptr<ZREnergyAchievement>& a) {
        ZRUserService::sharedService().showFeedbackAlertIfNeed();
        if (a && a->newEnergy > 0) performMapAnimation();
    });
    ZRPopupQueue::sharedQueue().addView(popup);
}

void ZRCalendarViewController::jumpToSearchViewController() {
    const auto id = ZRSNSService::sharedService().invitationAccountID();
    if (!id || !ZRDataService::sharedService().user()) return;
    phone::ProgressHUD::show();
    // A wrapped callback would not do here, as the progress display has to go even when the screen
    // has; the flag protects only the use of this object.
    const auto alive = guard_.watch();
    ZRSNSService::sharedService().getUserInfoWithAccountId(
        *id,
        [this, alive](const std::shared_ptr<ZRSNSUser>& user) {
            phone::ProgressHUD::dismiss();  // also when the screen has gone
            if (!user || !alive) return;
            ZRHomeRouter::shared().open(ZRRoute::UserPopup{user, view().get()});
        },
        [](const phone::Error& error) {
            phone::ProgressHUD::dismiss();
            ZRHUD::showWithStatus(error.message);
        });
}

// --- city skin

void ZRCalendarViewController::reloadCacheGameMapInfo() {
    if (auto route = ZRGameMapService::sharedService().cacheRunRouteInfo()) updateUIWithRouteInfo(*route);
}

void ZRCalendarViewController::reloadGameMapInfo() {
    if (!ZRDataService::sharedService().user()) return;
    ZRGameMapService::sharedService().getCurrentGameRunRouteInfoWithSucceedBlock(
        guard_.wrap([this](const ZRGameRunRouteInfo& route) { updateUIWithRouteInfo(route); }),
        nullptr);  // a failed request leaves the skin as it is
}

void ZRCalendarViewController::updateUIWithRouteInfo(const ZRGameRunRouteInfo& route) {
    auto& style = ZRCalendarStyleService::sharedService();
    // Taken before the style is touched, so the comparison below can tell whether anything
    // changed.
    auto before = style.currentStyle();
    // A skin the user chose takes priority over the one of the city on the route.
    if (style.useCustomStyle())
        style.loadCacheStyle();
    else
        style.setCityId(std::to_string(route.cityId));
    // The same skin again: redrawing would only re-date the calendar's pages under a swipe.
    if (!calendarView_ || style.currentStyle() == before) return;
    backgroundView_->updateUI();
    view()->setBackgroundColor(style.calendarBackgroundColor());
    calendarView_->reload();
}

void ZRCalendarViewController::calendarStyleChange(const phone::Notification& note) {
    const auto* style = kZRCalendarChangeStyleNotification.payloadOf(note);
    if (!style) return;
    auto loading = std::make_shared<ZRZestrelLoadingView>("换肤中...", false);
    loading->show();
    auto& loop = phone::RunLoop::main();
    // The loading view is told to hide 0.3 seconds before the change, which begins by taking
    // screenshots.
    loop.postAfter(2.3, [loading] { loading->hide(); });
    // Copied out of the note, whose payload need not last until the delayed block runs.
    const ZRCalendarStyle chosen = *style;
    loop.postAfter(2.6, guard_.wrap([this, chosen] { changeCalendarStyle(chosen); }));
}

// Fades from one skin to another: pictures of the present look are laid over the views, the style
// is changed beneath them, and then the pictures fade away. They must be taken before
// setCalendarStyle, or they would already show the new skin.
void ZRCalendarViewController::changeCalendarStyle(const ZRCalendarStyle& style) {
    if (!calendarView_) return;
    auto& service = ZRCalendarStyleService::sharedService();
    phone::View& root = *view();
    auto cover = [](phone::View& of) {
        auto image = std::make_shared<phone::ImageView>(of.bounds());
        image->setImage(ViewHelper::screenshot(of));
        of.addSubview(image);
        return image;
    };
    std::vector<std::shared_ptr<phone::View>> covers{cover(*backgroundView_), cover(*calendarView_)};
    auto back = std::make_shared<phone::ImageView>(root.bounds());
    // The root's colour changes at once, so a plain picture in its present colour is put behind
    // all subviews to fade with the rest.
    back->setImage(ImageHelper::imageWithColor(service.calendarBackgroundColor()));
    root.insertSubviewAtIndex(back, 0);
    covers.push_back(back);

    // Not stored (a full disk): the skin would be gone at the next start without a word.
    if (!service.setCalendarStyle(style)) phone::AlertView::create("", kStyleNotSavedText, nullptr, std::string("我知道了"))->show();
    backgroundView_->updateUI();
    calendarView_->reload();
    root.setBackgroundColor(service.calendarBackgroundColor());
    calendarView_->restButton().setBackgroundImage(ImageHelper::imageWithColor(service.calendarMonthColor()));
    // The refreshed views stay under the covers until they fade.
    backgroundView_->bringSubviewToFront(covers[0].get());
    calendarView_->bringSubviewToFront(covers[1].get());
    // Both blocks copy the list of pointers, so the covers live until the fade ends and they are
    // removed.
    phone::animateWithDuration(
        0.3, [covers] { for (auto& c : covers) c->setAlpha(0); },
        [covers](bool) { for (auto& c : covers) c->removeFromSuperview(); });
}

void ZRCalendarViewController::receiveSNSNewMessage() {
    if (!unreadDot_) return;
    // setupUI calls this halfway through, so an exception let out here would leave the home screen
    // without its remaining buttons and calendar.
    try {
        unreadDot_->setHidden(ZRSNSService::sharedService().allUnreadMessageCount() <= 0);
    } catch (const phone::Exception& e) {
        // A database opened before the social records were registered holds no counters.
        phone::Logger::shared().warn("未读消息读取失败: " + e.error().description());
        unreadDot_->setHidden(true);
    }
}
