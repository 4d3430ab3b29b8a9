// The gallery states of the calendar home screen, its day lists and tiles, and the timeline.
#include <memory>

#include "app/Foundation/ZRAppConfig.h"
#include "app/Shell/ZRGallery.h"
#include "app/account/ZRUpgradeTipsView.h"
#include "app/Foundation/ZRNavigationController.h"
#include "app/Foundation/ZRUploadStatus.h"
#include "app/Shell/ZRCalendarDemoData.h"
#include "app/calendar/ZRCalendarRecordAddButton.h"
#include "app/calendar/ZRCalendarRunButton.h"
#include "app/calendar/ZRCalendarViewController.h"
#include "app/calendar/ZRProgressView.h"
#include "app/calendar/ZRCalendarMoreViewController.h"
#include "app/calendar/ZRTimeLineViewController.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/Services/ZRGameMapService.h"
#include "app/Records/ZRCustomCard.h"
#include "app/Records/ZRUnreadMessage.h"
#include "phone/foundation/AppFolders.h"
#include "phone/foundation/Reachability.h"
#include "phone/foundation/RunLoop.h"
#include "phone/foundation/UserDefaults.h"
#include "phone/ui/Window.h"

namespace {

using Demo = ZRCalendarDemoData;

// Offline with a checked session and the upgrade introduction seen: the home screen's version,
// token and route requests would only fail against the gallery's absent server.
void calendarGalleryOffline() {
    // The stored version equals the running one, which is how the introduction counts as seen.
    phone::UserDefaults::standard().setString(ZRUpgradeTipsView::kVersionKey, ZRAppConfig::settings().shortVersion);
    phone::Reachability::shared().setStatus(phone::Reachability::Status::NotReachable);
    // Has to follow logInDemoUser, which gives its user a token. With nobody logged in there is
    // nothing to clear.
    if (auto user = ZRDataService::sharedService().user()) user->token.clear();
}

// The caller logs in and stores its records first, because the screen is built and shown from
// here. The controller is returned so that a state can go on to press buttons or change the
// selected day.
std::shared_ptr<ZRCalendarViewController> calendarGalleryHome(phone::Window& w) {
    auto& defaults = phone::UserDefaults::standard();
    defaults.setBool("ZRGoTips", true);  // the tip has its own state
    defaults.setBool("ZRMapTips", true);
    calendarGalleryOffline();
    auto home = std::make_shared<ZRCalendarViewController>();
    w.setRootViewController(std::make_shared<ZRNavigationController>(home));
    // Work queued while the screen was set up runs before the caller gets hold of it, so later
    // steps act on a screen that has settled.
    phone::RunLoop::main().runPending();
    return home;
}

// Four records for today, which need a logged-in user. The walk stays below its target, 6320 of
// 8000, so its card is not marked as succeeded. The run at 7 is added after the check-in at 8, so
// storage order differs from time order.
void calendarGalleryToday() {
    Demo::addWalk(0, 6320, 8000);
    Demo::addCheckIn("100", 0, 8, 45);
    Demo::addRun(0, 7, 5.24, false);
    Demo::addCheckIn("105", 0, 9, 30);
}

// Twelve past days with different mixtures. Walks run from 9100 to 10200 steps and so all meet the
// target of 8000. Day 3 has a walk, a "101" check-in and an outdoor run; day 12 has a walk, an
// indoor run and a weight.
void calendarGalleryHistory() {
    for (int d = 1; d <= 12; ++d) {
        Demo::addWalk(-d, 9000 + d * 100, 8000);
        if (d % 2) Demo::addCheckIn("101", -d, 19, 40);
        if (d % 3 == 0) Demo::addRun(-d, 7, 3.1, d % 6 == 0);
        if (d % 4 == 0) Demo::addWeight(-d, 8, 62.4);
    }
}

// The stand-alone run button and add-card control on the home screen's page colour.
phone::View& calendarGalleryPanel(phone::Window& w) {
    // The window must already have a root view controller; its view is recoloured and reused, not
    // replaced.
    auto& root = *w.rootViewController()->view();
    root.setBackgroundColor(phone::Color::fromRGB255(246, 246, 246));
    return root;
}

// With x at 87.5 and a width of 200 the button is centred on a page 375 points wide. It is
// returned after it has been added, so the states set enabled and highlighted on a button already
// in the view tree.
std::shared_ptr<ZRCalendarRunButton> calendarGalleryRunButton(phone::Window& w) {
    auto button = std::make_shared<ZRCalendarRunButton>(phone::Rect(87.5, 300, 200, 50));
    calendarGalleryPanel(w).addSubview(button);
    return button;
}

// Returns the control itself; the states reach its inner button through button() or fan it out
// with slide().
std::shared_ptr<ZRCalendarRecordAddButton> calendarGalleryAddButton(phone::Window& w) {
    auto control = std::make_shared<ZRCalendarRecordAddButton>(phone::Rect(320, 280, 40, 103));
    calendarGalleryPanel(w).addSubview(control);
    return control;
}

}  // namespace

// Each state is a self-contained builder that sets up its own user and data and relies on no other
// state having run. The home and timeline builders keep one order: log in, store records, then
// create the screen, since records are written to the logged-in user's database and the screen
// reads them from there.
void registerCalendarGalleryStates(ZRGallery& g) {
    g.add("home", "month-today", [](phone::Window& w) {
        // Registered 200 days ago, well before the twelve days of history, so those days fall
        // inside the synchronised window.
        Demo::logInDemoUser(200);
        calendarGalleryHistory();
        calendarGalleryToday();
        calendarGalleryHome(w);
    });
    // The map file lies in the current user's folder, so it is written after the login, and before
    // the home is created so that the screen can find it. If there is no user folder the state
    // goes on without the file.
    g.add("home", "city-skin", [](phone::Window& w) {
        Demo::logInDemoUser(200);
        calendarGalleryHistory();
        calendarGalleryToday();
        // The route stored by an earlier visit of the game map: the user has reached 杭州.
        if (auto folder = ZRDataService::sharedService().currentUserPath())
            phone::AppFolders::writeFileAtomically(phone::AppFolders::join(*folder, ZRGameMapService::kInfoFileName),
                                                   R"({"mapInfo":{"cityId":12,"cityName":"杭州"}})");
        calendarGalleryHome(w);
    });
    // A user-made card's check-in beside the catalogue's: its value on the white band above its picture.
    g.add("home", "custom-card", [](phone::Window& w) {
        Demo::logInDemoUser(30);
        auto custom = std::make_shared<ZRCustomCard>();
        custom->cardId = "10001";
        custom->name = "读书";
        custom->unit = "页";
        custom->icon = "custom_card_01";
        custom->enable = true;
        custom->setDate(phone::Date::now());
        // The custom card is stored before the check-in that refers to its id; addCheckIn gives
        // null for an id that leads to no card.
        ZRDataService::sharedService().addObject(custom);
        calendarGalleryToday();
        Demo::addCheckIn("10001", 0, 6, 30);  // among the first page's tiles
        calendarGalleryHome(w);
    });
    // No check-ins are added: the database holds just what markSynchronized put there, the sync
    // window, five common cards and a weight target.
    g.add("home", "month-empty-day", [](phone::Window& w) {
        Demo::logInDemoUser(30);
        calendarGalleryHome(w);
    });
    // The check-in panel as GO opens it on the home screen: the buttons fan out from GO.
    g.add("home", "punch-panel-open", [](phone::Window& w) {
        Demo::logInDemoUser(30);
        auto home = calendarGalleryHome(w);
        // Sends the control event a finger lifted inside the button would cause, so the panel
        // opens through the button's own handler.
        home->calendarView().punchButton().sendActionsForControlEvents(phone::ControlEventTouchUpInside);
    });
    g.add("home", "month-full-day", [](phone::Window& w) {
        Demo::logInDemoUser(30);
        calendarGalleryToday();
        // Eight more check-ins on top of the four from calendarGalleryToday make twelve for the
        // day. Even steps use "116" and odd ones "110", at hours 10 to 17 with values 20 to 27.
        for (int i = 0; i < 8; ++i) Demo::addCheckIn(i % 2 ? "110" : "116", 0, 10 + i, 20 + i);
        auto home = calendarGalleryHome(w);
        // The list can be scrolled once the home exists, and there has to be enough in it to
        // scroll, which the twelve records provide.
        home->calendarView().recordView().scrollView().setContentOffset(phone::Point(690, 0));
    });
    g.add("home", "week-mode", [](phone::Window& w) {
        // The mode is stored before the home is created, so it is in place when the screen is
        // built.
        phone::UserDefaults::standard().setInteger("ZRCalendarMode", 1);
        Demo::logInDemoUser(60);
        calendarGalleryHistory();
        calendarGalleryToday();
        // The same card three times in one day, at 12, 13 and 14, each with its own stored result.
        for (int i = 0; i < 3; ++i) Demo::addCheckIn("112", 0, 12 + i, 60);
        calendarGalleryHome(w);
    });
    g.add("home", "past-day", [](phone::Window& w) {
        Demo::logInDemoUser(60);
        calendarGalleryHistory();
        auto home = calendarGalleryHome(w);
        // Three days back the history holds a walk of 9300 steps, a "101" check-in at 19 and an
        // outdoor run of 3.1 km.
        home->calendarView().setDateSelected(phone::Date::now().addingTimeInterval(-3 * 86400.0));
        // The day is changed after the home was built, so the content is loaded again for the
        // newly selected one.
        home->reloadData();
    });
    g.add("home", "future-day", [](phone::Window& w) {
        Demo::logInDemoUser(60);
        auto home = calendarGalleryHome(w);
        // Two days ahead nothing has been stored, so the day has no check-ins.
        home->calendarView().setDateSelected(phone::Date::now().addingTimeInterval(2 * 86400.0));
        home->reloadData();
    });
    g.add("home", "editing", [](phone::Window& w) {
        Demo::logInDemoUser(60);
        calendarGalleryToday();
        auto home = calendarGalleryHome(w);
        // front() needs at least one item view, so this state cannot do without the records of
        // calendarGalleryToday.
        home->calendarView().recordView().itemViews().front()->longPress();
    }, 0.2);
    g.add("home", "failed-upload", [](phone::Window& w) {
        Demo::logInDemoUser(60);
        // kFailed replaces the default status 2 on the result records; the cards themselves are
        // stored like other check-ins.
        Demo::addCheckIn("100", 0, 8, 45, ZRUploadStatus::kFailed);
        Demo::addRun(0, 9, 4.2, true, ZRUploadStatus::kFailed);
        calendarGalleryHome(w);
    });
    g.add("home", "go-tip", [](phone::Window& w) {
        Demo::logInDemoUser(10);
        // calendarGalleryHome is not used because it sets ZRGoTips, which would suppress the tip
        // this state is about. The offline setup is therefore called directly, and the tip depends
        // on that flag not being set.
        calendarGalleryOffline();
        auto home = std::make_shared<ZRCalendarViewController>();
        w.setRootViewController(std::make_shared<ZRNavigationController>(home));
    });
    g.add("timeline", "rows", [](phone::Window& w) {
        Demo::logInDemoUser(200);
        calendarGalleryHistory();
        calendarGalleryToday();
        // Adds a weight to today, a kind of record calendarGalleryToday does not include.
        Demo::addWeight(0, 10, 62.3);
        w.setRootViewController(std::make_shared<ZRNavigationController>(std::make_shared<ZRTimeLineViewController>()));
    });
    g.add("timeline", "scrolled", [](phone::Window& w) {
        Demo::logInDemoUser(200);
        calendarGalleryHistory();
        auto timeline = std::make_shared<ZRTimeLineViewController>();
        w.setRootViewController(std::make_shared<ZRNavigationController>(timeline));
        // The pending work runs before the offset is set, so the table has been set up by the time
        // it is scrolled.
        phone::RunLoop::main().runPending();
        timeline->tableView().setContentOffset(phone::Point(0, 420));
    });
    g.add("timeline", "empty", [](phone::Window& w) {
        Demo::logInDemoUser(3);
        w.setRootViewController(std::make_shared<ZRNavigationController>(std::make_shared<ZRTimeLineViewController>()));
    });
    g.add("more-menu", "badges", [](phone::Window& w) {
        Demo::logInDemoUser(60);
        auto home = calendarGalleryHome(w);
        // The first element spells out its pair type so that the braced list has a type to deduce;
        // the second is converted to it. The messages are stored before the menu is created below,
        // one with a small count and one with four digits.
        for (auto [type, count] : {std::pair<const char*, int64_t>{"like", 3}, {"follow", 1200}}) {
            auto m = std::make_shared<ZRUnreadMessage>();
            m->type = type;
            m->count = count;
            ZRDataService::sharedService().addObject(m);
        }
        home->presentViewController(ZRCalendarMoreViewController::instanceWithNavigationContoller(), true);
    });
    // Needs no user and no records: the bar is put straight on the window's present root view.
    g.add("progress-bar", "half", [](phone::Window& w) {
        auto bar = std::make_shared<ZRProgressView>(phone::Rect(40, 200, 200, 6));
        bar->setBackgroundColor(phone::Color::gray());
        bar->setProgressColor(phone::Color(1, 0, 0, 1));
        bar->setProgress(0.5);
        w.rootViewController()->view()->addSubview(bar);
    });
    // Shows the button just as its constructor leaves it, whereas the next states set enabled
    // explicitly.
    g.add("run-button", "as-made", [](phone::Window& w) { calendarGalleryRunButton(w); }, 0.4);
    g.add("run-button", "enabled", [](phone::Window& w) { calendarGalleryRunButton(w)->setEnabled(true); }, 0.7);
    g.add("run-button", "pressed", [](phone::Window& w) {
        auto button = calendarGalleryRunButton(w);
        // Enabled comes first, so the highlight is applied to a button that can be pressed.
        button->setEnabled(true);
        button->setHighlighted(true);
    });
    g.add("run-button", "disabled", [](phone::Window& w) { calendarGalleryRunButton(w)->setEnabled(false); });
    g.add("add-card-button", "resting", [](phone::Window& w) { calendarGalleryAddButton(w); });
    g.add("add-card-button", "pressed", [](phone::Window& w) { calendarGalleryAddButton(w)->button()->setHighlighted(true); });
    // slide() starts the movement, and the state passes the control's own slide duration along
    // with it, so the two stay in step if that constant changes.
    g.add("add-card-button", "fanned-out", [](phone::Window& w) { calendarGalleryAddButton(w)->slide(); },
          ZRCalendarRecordAddButton::kSlideSeconds);
}
