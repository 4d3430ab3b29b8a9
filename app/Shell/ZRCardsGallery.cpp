// Gallery states of the punch-card screens, with a demo user whose common cards are stored.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/Category/ColorHelper.h"
#include "app/Category/ZRDateHelper.h"
#include "app/Shell/ZRDataMigration.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/DataCenter/ZRUser.h"
#include "app/Shell/ZRGallery.h"
#include "app/Services/ZRCardService.h"
#include "app/Services/ZRWeightService.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/Foundation/ZRNavigationController.h"
#include "app/cards/ZRCardDetailViewController.h"
#include "app/Records/ZRCardResult.h"
#include "app/Records/ZRCardSchedule.h"
#include "app/Records/ZRWeightResult.h"
#include "app/Records/ZRRunningResult.h"
#include "app/Records/ZRCommonCard.h"
#include "app/cards/ZRCreateBacklogViewController.h"
#include "app/cards/ZRCardStyleViewController.h"
#include "app/cards/ZRCreateNewCardViewController.h"
#include "app/cards/ZRTimePickerView.h"
#include "app/cards/ZRAddCustomCardView.h"
#include "app/cards/ZRSearchCardView.h"
#include "app/cards/ZRAddNormalCardViewController.h"
#include "app/Records/ZRCardTarget.h"
#include "app/cards/ZRNormalCardListViewController.h"
#include "app/cards/ZRSelectedCardViewController.h"
#include "app/cards/ZRTargetManageViewController.h"
#include "app/cards/ZRTargetSettingViewController.h"
#include "app/cards/ZRSettingTopView.h"
#include "app/cards/ZRManageClockViewController.h"
#include "app/cards/ZRCardManageViewController.h"
#include "app/cards/ZRSearchCardViewController.h"
#include "app/cards/ZRTargetCardDetailsViewController.h"
#include "app/cards/ZRWalkCardResultView.h"
#include "app/cards/ZRWalkCardTargetView.h"
#include "app/Records/ZRWalkResult.h"
#include "app/Foundation/ZRPopupQueue.h"
#include "app/Foundation/ZRSearchView.h"
#include "app/Records/ZRCustomCard.h"
#include "app/cards/ZRPunchCardCollectionView.h"
#include "app/cards/ZRPunchCardDetailView.h"
#include "app/cards/ZRPunchCardItemView.h"
#include "app/cards/ZRPunchCardView.h"
#include "phone/ui/Button.h"
#include "phone/ui/Label.h"
#include "phone/ui/ViewController.h"
#include "phone/ui/Window.h"

namespace {

// The position in this list becomes the order of the common card, and cardsGalleryLogIn takes
// entries from the front: a count of 6 means "100" to "105". Reordering the list changes what the
// states with fewer cards show.
const std::vector<std::string> kCardsGalleryCommonIds = {"100", "101", "102", "103", "104", "105",
                                                          "106", "109", "110", "111", "112", "116"};

// A logged-in demo user with `count` of the demo common cards and one custom card, 读书 in
// minutes (10001), which is also the last common card when `customIsCommon`.
void cardsGalleryLogIn(size_t count, bool customIsCommon = false) {
    // The record kinds are installed before setUser, and the objects added further down go to the
    // database of the user set there. The account differs from the default one of
    // ZRCalendarDemoData, so the two galleries do not share a user.
    ZRDataMigration::install();
    ZRWeightService::installInDataService();
    auto user = std::make_shared<ZRUser>();
    user->accountId = "gallery01";
    user->token = "gallery-token";
    user->nickName = "演示用户";
    user->createTime = "2017-01-01";
    auto& ds = ZRDataService::sharedService();
    ds.setUser(user);
    // Stored in every case, even when it does not become a common card: the custom detail state
    // looks it up by this id later.
    auto custom = std::make_shared<ZRCustomCard>();
    custom->cardId = "10001";
    custom->name = "读书";
    custom->unit = "分钟";
    custom->icon = "custom_card_03";
    custom->enable = true;
    custom->setDate(phone::Date::now());
    ds.addObject(custom);
    std::vector<std::shared_ptr<ZRCommonCard>> common;
    // Bounded by the list as well as by count, so a count above twelve gives twelve cards and 0
    // gives none.
    for (size_t i = 0; i < count && i < kCardsGalleryCommonIds.size(); ++i) {
        // Name, unit and icon are copied from the service's card, so the common cards match the
        // catalogue. An id without a card is left out.
        auto card = ZRCardService::sharedService().getCardWithId(kCardsGalleryCommonIds[i]);
        if (!card) continue;
        auto c = std::make_shared<ZRCommonCard>();
        c->cardId = card->cardId;
        c->name = card->name;
        c->unit = card->unit;
        c->icon = card->icon;
        c->order = int64_t(i);
        common.push_back(c);
    }
    if (customIsCommon) {
        auto c = std::make_shared<ZRCommonCard>();
        c->cardId = custom->cardId;
        c->name = custom->name;
        c->unit = custom->unit;
        c->icon = custom->icon;
        // Comes after the listed cards: with all twelve found they hold the orders 0 to 11 and the
        // custom card gets 12.
        c->order = int64_t(common.size());
        common.push_back(c);
    }
    ds.addObjects(common);
}

// Where the home screen's GO button stands (its centre): at the right, on the top edge of the
// day list, which starts lower under the month calendar than under the week row.
constexpr phone::Point kCardsGalleryMonthGo{324.375, 447}, kCardsGalleryWeekGo{324.375, 180};

// A stand-in for the home screen under the panel: coloured bands and a GO button.
phone::View& cardsGalleryHome(phone::Window& w, phone::Point go = kCardsGalleryMonthGo) {
    // Draws on the root view the window already has, so a root view controller must be set. The
    // parent view keeps the added views alive once the local pointers are gone.
    auto& root = *w.rootViewController()->view();
    root.setBackgroundColor(ColorHelper::colorWithHexString("f4f4f4"));
    const char* colours[] = {"ffde00", "5fc6dc", "ff6b6b", "4ecdc4"};
    for (int i = 0; i < 4; ++i) {
        // Bands start at x = 20, 108, 196 and 284. The first one, at (20, 120) and 70 by 90 in
        // size, is the rectangle cardsGalleryPanel hands to the panel, so the two have to be
        // changed together.
        auto band = std::make_shared<phone::View>(phone::Rect(20 + 88 * i, 120, 70, 90));
        band->setBackgroundColor(ColorHelper::colorWithHexString(colours[i]));
        root.addSubview(band);
    }
    auto title = std::make_shared<phone::Label>(phone::Rect(20, 60, 335, 30));
    title->setText("6月15日 星期四");
    title->setFont(phone::Font::boldSystemFont(20));
    root.addSubview(title);
    // A square of 60 around go, which a corner radius of 30 turns into a circle. The centre
    // therefore matches the punchButtonCenter given to the panel.
    auto goButton = std::make_shared<phone::Button>(phone::Rect(go.x - 30, go.y - 30, 60, 60));
    goButton->setTitle(std::string("GO"));
    goButton->setBackgroundColor(ColorHelper::colorWithHexString("ffde00"));
    goButton->layer()->setCornerRadius(30);
    root.addSubview(goButton);
    return root;
}

std::shared_ptr<ZRPunchCardView> cardsGalleryPanel(phone::Window& w, uint64_t direction,
                                                   std::vector<std::shared_ptr<ZRCalendarCard>> day = {}) {
    // The fan opens out of the GO button the stand-in shows, as the home's does.
    const phone::Point go = direction == 0 ? kCardsGalleryMonthGo : kCardsGalleryWeekGo;
    auto& home = cardsGalleryHome(w, go);
    auto panel = std::make_shared<ZRPunchCardView>(w.bounds(), std::move(day), phone::Rect(0, 0, 89, 120),
                                                   phone::Rect(20, 120, 70, 90));
    // Direction and centre are set before showInView, because the opening starts from them.
    panel->animateDirection = direction;
    panel->punchButtonCenter = go;
    panel->showInView(home);
    return panel;
}

// The value entry of `cardId` opened from the grid, as a user gets there: the grid turned to the
// card's page, the card tapped, then `keys` typed.
std::shared_ptr<ZRPunchCardDetailView> cardsGalleryEntry(phone::Window& w, const std::string& cardId,
                                                         const std::vector<std::string>& keys) {
    // A custom card has to be made common as well, otherwise it would have no place on the grid.
    // For catalogue ids the second argument is false and the twelve listed cards are used alone.
    cardsGalleryLogIn(12, ZRCalendarCard::isCustomCardId(cardId));
    auto panel = cardsGalleryPanel(w, 0);
    panel->punchButton()->sendActionsForControlEvents(phone::ControlEventTouchUpInside);
    // The main loop is advanced after each press so that what the press started has taken place
    // before the next step looks for its views.
    phone::RunLoop::main().advance(1);
    auto* grid = panel->collectionView();
    const auto& items = grid->cardViews();
    // A view on the grid may have no card, so that is tested before its id is compared.
    auto item = std::find_if(items.begin(), items.end(),
                             [&](const auto& v) { return v->card() && v->card()->cardId == cardId; });
    // The end iterator cannot be dereferenced, so a missing card is reported before the scrolling
    // below uses it.
    if (item == items.end()) ZRGallery::unreached("card " + cardId + " is not on the punch grid");
    const double page = grid->scrollView()->bounds().width();
    // Rounds the item's x down to the start of its page. On a grid 375 wide, an item at x = 400
    // gives floor(1.07) * 375 = 375, the second page.
    grid->scrollView()->setContentOffset(phone::Point(std::floor((*item)->frame().x() / page) * page, 0));
    grid->punchCardDidSelect(**item);
    phone::RunLoop::main().advance(1);
    // The entry is expected to be the panel's topmost subview, the one added last. The cast gives
    // null for another kind of view, and the id is compared too, so an entry opened for a
    // different card is also reported.
    auto entry = std::dynamic_pointer_cast<ZRPunchCardDetailView>(panel->subviews().back());
    if (!entry || !entry->card || entry->card->cardId != cardId)
        ZRGallery::unreached("tapping card " + cardId + " on the grid opened no value entry for it");
    for (const auto& k : keys) {
        // Keys are looked up by their label, and an unknown label is reported instead of being
        // skipped, since a skipped key would leave a wrong value on show.
        auto* key = entry->key(k);
        if (!key) ZRGallery::unreached("the value entry has no key \"" + k + "\"");
        entry->buttonClick(*key);
    }
    return entry;
}

// The search panel over the grid with `text` typed.
std::shared_ptr<ZRSearchCardView> cardsGallerySearch(phone::Window& w, const std::string& text) {
    // Follows the route a user takes: open the grid from the panel's button, then touch the search
    // field. Each touch is followed by an advance of the loop, because the next view does not
    // exist before that.
    cardsGalleryLogIn(12);
    auto panel = cardsGalleryPanel(w, 0);
    panel->punchButton()->sendActionsForControlEvents(phone::ControlEventTouchUpInside);
    phone::RunLoop::main().advance(1);
    panel->collectionView()->searchControl()->sendActionsForControlEvents(phone::ControlEventTouchUpInside);
    phone::RunLoop::main().advance(0.5);
    // As with the value entry, the search panel is recognised as the last subview by its type.
    auto search = std::dynamic_pointer_cast<ZRSearchCardView>(panel->subviews().back());
    if (!search) ZRGallery::unreached("the grid's search field opened no search panel");
    // With an empty text nothing is inserted, so the panel stays as it was opened.
    if (!text.empty()) search->textField()->insertText(text);
    return search;
}

// A screen pushed on a navigation stack that is the window's root.
template <class VC>
std::shared_ptr<VC> cardsGalleryPush(phone::Window& w, std::shared_ptr<VC> vc) {
    // An empty controller forms the bottom of the stack, so vc is the second one and has a screen
    // to go back to.
    auto nav = std::make_shared<ZRNavigationController>(std::make_shared<phone::ViewController>());
    w.setRootViewController(nav);
    // Pushed without animation, so the screen is in place at once. Properties a screen needs when
    // it loads must be set before this call.
    nav->pushViewController(vc, false);
    return vc;
}

// Opens the to-do editor for card "104", either to create a to-do or to change one. note matters
// in the second case alone; when create is true it is ignored.
void cardsGalleryToDoEditor(phone::Window& w, bool create, const std::string& note) {
    cardsGalleryLogIn(0);
    auto editor = std::make_shared<ZRCreateBacklogViewController>();
    auto card = ZRCardService::sharedService().getCardWithId("104");
    // Tomorrow at the present time. The schedule made below takes this same date, so the editor
    // and the record it changes agree.
    editor->scheduleDate = phone::Date::now().addingTimeInterval(86400);
    editor->isCreate = create;
    if (!create) {
        // For a change the card carries an existing schedule with its own id. It is attached to
        // the card in memory and not added to the data service.
        auto schedule = std::make_shared<ZRCardSchedule>();
        schedule->cardId = card->cardId;
        schedule->scheduleId = "7";
        schedule->info = note;
        schedule->setDate(editor->scheduleDate);
        card->type = ZRCalendarCard::ZRCalendarCardTypeSchedule;
        card->schedule = schedule;
    }
    editor->calendarCard = card;
    cardsGalleryPush(w, editor);
}

}  // namespace

// A punched card of the demo day for the detail screen, its result attached.
std::shared_ptr<ZRCalendarCard> cardsGalleryPunched(const std::string& cardId) {
    // Picks the card by id: walk, run and weight have their own getters, the rest are looked up.
    // The time, success flag and calories are filled in here, while the result record is added by
    // the caller, which knows its kind.
    auto& cards = ZRCardService::sharedService();
    std::shared_ptr<ZRCalendarCard> card = cardId == ZRCalendarCard::kWalkCardId ? cards.getWalkCard()
                                           : cardId == ZRCalendarCard::kRunCardId ? cards.getRunCard()
                                           : cardId == ZRCalendarCard::kWeightCardId ? cards.getWeightCard()
                                                            : cards.getCardWithId(cardId);
    // A custom id the lookup did not resolve is built from the template card with the stored
    // custom card's fields copied over. The custom card is used without a null test, so
    // cardsGalleryLogIn must have stored it first.
    if (!card && ZRCalendarCard::isCustomCardId(cardId)) {
        auto custom = cards.getCustomCardWithId(cardId);
        card = cards.getCustomTemplateCard();
        card->cardId = custom->cardId;
        card->name = custom->name;
        card->unit = custom->unit;
        card->icon = custom->icon;
    }
    card->punchSucceed = true;
    // Three hours, 10800 seconds, before now.
    card->timeIntervalSince1970 = phone::Date::now().timeIntervalSince1970() - 3 * 3600;
    card->calories = 320;
    return card;
}

std::shared_ptr<ZRCardDetailViewController> cardsGalleryDetail(const std::shared_ptr<ZRCalendarCard>& card) {
    auto detail = std::make_shared<ZRCardDetailViewController>();
    detail->card = card;
    ZRPopupQueue::sharedQueue().addView(detail);
    return detail;
}

namespace {

// The demo day under a detail screen: the user with six common cards, on the stand-in home.
void cardsGalleryDetailDay(phone::Window& w) {
    // The login comes first because the card lookups that follow in the states depend on the
    // stored cards.
    cardsGalleryLogIn(6);
    cardsGalleryHome(w);
}

// The card's result: `value` in `unit`.
void cardsGallerySetResult(ZRCalendarCard& card, double value, const std::string& unit) {
    // Replaces whatever result the card had and fills in value and unit alone. The result lives on
    // the card in memory and is not stored.
    card.cardResult = std::make_shared<ZRCardResult>();
    card.cardResult->value = value;
    card.cardResult->unit = unit;
}

}  // namespace

// Registers the detail screen for each kind of card. The builders share a pattern: prepare the
// day, get a punched card, attach the result record of its kind, then show it. The order matters,
// as the screen takes its figures from the attached result.
void registerCardDetailGalleryStates(ZRGallery& g) {
    struct WalkState {
        const char* state;
        int64_t steps;
        double daysAgo;
    };
    // All three are measured against a target of 10000: 6345 steps fall short, today and two days
    // ago, and 12800 exceed it.
    for (const WalkState& c : {WalkState{"walk-today-below-target", 6345, 0},
                               WalkState{"walk-earlier-day-below-target", 6345, 2},
                               WalkState{"walk-complete", 12800, 0}}) {
        // c is captured by value because the loop variable is gone by the time a builder runs
        // later.
        g.add("card-detail", c.state, [c](phone::Window& w) {
            cardsGalleryDetailDay(w);
            auto card = cardsGalleryPunched("1");
            auto r = std::make_shared<ZRWalkResult>();
            r->currentValue = c.steps;
            r->targetValue = 10000;
            // daysAgo 2 moves the beginning of the walk back by 172800 seconds; 0 leaves it at
            // now.
            r->setBeginDate(phone::Date::now().addingTimeInterval(-c.daysAgo * 86400));
            card->walkResult = r;
            cardsGalleryDetail(card);
        });
    }
    for (bool indoor : {false, true}) {
        // One loop makes both run states, which differ in the run's type alone. indoor is copied
        // into the builder, as it does not outlive the loop.
        g.add("card-detail", indoor ? "run-indoor" : "run", [indoor](phone::Window& w) {
            cardsGalleryDetailDay(w);
            auto card = cardsGalleryPunched("2");
            auto run = std::make_shared<ZRRunningResult>();
            run->type = indoor ? ZRRunningResult::kIndoor : ZRRunningResult::kOutdoor;
            run->distance = 5.28;
            run->totalTime = 1865;
            // Equal to the 320 calories cardsGalleryPunched puts on the card, so run and card tell
            // the same figure.
            run->kcal = 320;
            card->runResult = run;
            cardsGalleryDetail(card);
        });
    }
    g.add("card-detail", "weight", [](phone::Window& w) {
        cardsGalleryLogIn(6);
        // cardsGalleryLogIn leaves the height unset, so it is added here, between login and home.
        // That is why this state does not call cardsGalleryDetailDay. user() is used without a
        // test and relies on the login just made.
        ZRDataService::sharedService().user()->height = 172;
        cardsGalleryHome(w);
        auto card = cardsGalleryPunched("50");
        card->weightResult = std::make_shared<ZRWeightResult>();
        card->weightResult->currentValue = 66.4;
        cardsGalleryDetail(card);
    });
    g.add("card-detail", "custom", [](phone::Window& w) {
        cardsGalleryDetailDay(w);
        // The id belongs to the custom card cardsGalleryLogIn stores, so this goes through the
        // template branch when the plain lookup finds nothing.
        auto card = cardsGalleryPunched("10001");
        cardsGallerySetResult(*card, 45.9, "分钟");
        cardsGalleryDetail(card);
    });
    g.add("card-detail", "other", [](phone::Window& w) {
        cardsGalleryDetailDay(w);
        auto card = cardsGalleryPunched("104");
        // The unit comes from the card, so the result stays right if the catalogue's unit changes.
        cardsGallerySetResult(*card, 40, card->unit);
        cardsGalleryDetail(card);
    });
    g.add("card-detail", "sharing", [](phone::Window& w) {
        cardsGalleryDetailDay(w);
        auto card = cardsGalleryPunched("104");
        cardsGallerySetResult(*card, 40, card->unit);
        auto detail = cardsGalleryDetail(card);
        // Gives the detail screen a second to appear before sharing starts from it.
        phone::RunLoop::main().advance(1);
        detail->share();
    });
}

// Adds the detail states first, then the rest, so a caller needs just this one function for the
// card screens. Each builder logs in for itself with the number of common cards it needs, apart
// from the top row at the end, which needs no user. Properties are set before a screen is pushed;
// taps and typing come after.
void registerCardGalleryStates(ZRGallery& g) {
    registerCardDetailGalleryStates(g);
    g.add("punch-panel", "month", [](phone::Window& w) {
        cardsGalleryLogIn(12);
        cardsGalleryPanel(w, 0);
    });
    g.add("punch-panel", "week-walk-card-on-day", [](phone::Window& w) {
        cardsGalleryLogIn(12);
        // Direction 1 puts GO at the height it has under the week row. The walk card is passed as
        // already being on the day, where the month state passes an empty day.
        cardsGalleryPanel(w, 1, {ZRCardService::sharedService().getWalkCard()});
    });
    g.add("punch-grid", "two-pages", [](phone::Window& w) {
        cardsGalleryLogIn(12);
        auto panel = cardsGalleryPanel(w, 0);
        // The button is pressed but the loop is not advanced here, unlike in cardsGalleryEntry,
        // since nothing in this state has to use the grid afterwards.
        panel->punchButton()->sendActionsForControlEvents(phone::ControlEventTouchUpInside);
    });
    g.add("punch-grid", "empty", [](phone::Window& w) {
        // A count of 0 leaves the user without common cards. The custom card exists in the
        // database but is not common, so the grid is empty.
        cardsGalleryLogIn(0);
        auto panel = cardsGalleryPanel(w, 0);
        panel->punchButton()->sendActionsForControlEvents(phone::ControlEventTouchUpInside);
    });
    g.add("value-entry", "prompt", [](phone::Window& w) { cardsGalleryEntry(w, "100", {}); });
    g.add("value-entry", "calories", [](phone::Window& w) { cardsGalleryEntry(w, "100", {"4", "5"}); });
    // The id is a custom one, so cardsGalleryEntry also makes that card common and finds it after
    // the twelve others. The keys 9 and 0 are pressed one after the other.
    g.add("value-entry", "custom-hours", [](phone::Window& w) { cardsGalleryEntry(w, "10001", {"9", "0"}); });
    g.add("todo-editor", "new", [](phone::Window& w) { cardsGalleryToDoEditor(w, true, ""); });
    g.add("todo-editor", "change-note", [](phone::Window& w) {
        // create is false here, so the note is put on a schedule and is what the editor starts
        // with.
        cardsGalleryToDoEditor(w, false, "晚饭后沿着河边走一圈，叫上爸妈一起，记得带水。");
    });
    g.add("custom-card-editor", "todo-card", [](phone::Window& w) {
        cardsGalleryLogIn(0);
        auto vc = std::make_shared<ZRCreateNewCardViewController>();
        // Type and name are set before the push, so the editor has them when its view is loaded.
        vc->cardType = 1;
        vc->custonCardName = "读书";
        cardsGalleryPush(w, vc);
    });
    g.add("custom-card-editor", "target-card-empty", [](phone::Window& w) {
        cardsGalleryLogIn(0);
        auto vc = std::make_shared<ZRCreateNewCardViewController>();
        // Type 0 and no name, in contrast to the state before it, so the name field starts out
        // empty.
        vc->cardType = 0;
        cardsGalleryPush(w, vc);
    });
    g.add("custom-card-editor", "unit-picker", [](phone::Window& w) {
        cardsGalleryLogIn(0);
        auto vc = std::make_shared<ZRCreateNewCardViewController>();
        vc->cardType = 1;
        vc->custonCardName = "跳远";
        cardsGalleryPush(w, vc);
        // The table needs to be laid out before a row can be chosen. The selection is then made by
        // calling the handler a tap on that row would reach.
        phone::RunLoop::main().advance(0.5);
        vc->didSelectRowAtIndexPath(*vc->cardTableView(), {1, 1});
    });
    g.add("card-style", "fifth-chosen", [](phone::Window& w) {
        cardsGalleryLogIn(0);
        auto vc = std::make_shared<ZRCardStyleViewController>();
        // Tags count from 0, so 4 is the fifth style.
        vc->setIconTag(4);
        cardsGalleryPush(w, vc);
    });
    // The three search states differ in the typed text alone: one that finds cards, one that finds
    // none, and an empty one that leaves the field untouched.
    g.add("card-search", "results", [](phone::Window& w) { cardsGallerySearch(w, "球"); });
    g.add("card-search", "no-match", [](phone::Window& w) { cardsGallerySearch(w, "读书会"); });
    g.add("card-search", "empty", [](phone::Window& w) { cardsGallerySearch(w, ""); });
    g.add("custom-card-panel", "proposed-name", [](phone::Window& w) {
        auto search = cardsGallerySearch(w, "读书会");
        // The text typed above is still in the field when the panel for a new card is opened,
        // which is where the proposed name comes from.
        if (search) search->createCustomCard();
    });
    g.add("target-settings", "new", [](phone::Window& w) {
        cardsGalleryLogIn(12);
        auto vc = std::make_shared<ZRTargetSettingViewController>();
        // The card is handed over without a target being set on it, which is the difference from
        // the reminder state below.
        vc->calendarCard = ZRCardService::sharedService().getCardWithId("101");
        cardsGalleryPush(w, vc);
    });
    g.add("target-settings", "reminder-on", [](phone::Window& w) {
        cardsGalleryLogIn(12);
        auto vc = std::make_shared<ZRTargetSettingViewController>();
        auto card = ZRCardService::sharedService().getCardWithId("101");
        // The target is built by hand and hung on the card, not stored. The number of days a week,
        // 5, is separate from the weekDays text, which lists three days.
        card->target = std::make_shared<ZRCardTarget>();
        card->target->cardId = "101";
        card->target->targetId = "plan-1";
        card->target->numberOfWeekDays = 5;
        card->target->isClock = true;
        card->target->clockTime = "08:00";
        card->target->weekDays = "1,3,7";
        vc->calendarCard = card;
        vc->isManageVC = true;
        cardsGalleryPush(w, vc);
    });
    g.add("target-list", "empty", [](phone::Window& w) {
        cardsGalleryLogIn(12);
        cardsGalleryPush(w, std::make_shared<ZRTargetManageViewController>());
    });
    g.add("target-list", "two-targets", [](phone::Window& w) {
        cardsGalleryLogIn(12);
        std::vector<std::shared_ptr<ZRCardTarget>> targets;
        int n = 0;
        // n goes up first, so the targets are "plan-1" for card "100" with 4 days and a reminder,
        // and "plan-2" for card "2" with 5 days and none. Their dates lie one and two minutes
        // back, so they differ and the order between them is fixed.
        for (const char* id : {"100", "2"}) {
            auto t = std::make_shared<ZRCardTarget>();
            t->targetId = "plan-" + std::to_string(++n);
            t->cardId = id;
            t->numberOfWeekDays = 3 + n;
            t->isClock = n == 1;
            t->setDate(phone::Date::now().addingTimeInterval(-60.0 * n));
            targets.push_back(t);
        }
        // Stored before the list screen is created, which gets no targets handed to it and has to
        // find them in the database.
        ZRDataService::sharedService().addObjects(targets);
        cardsGalleryPush(w, std::make_shared<ZRTargetManageViewController>());
    });
    g.add("card-picker", "for-target", [](phone::Window& w) {
        cardsGalleryLogIn(12);
        auto vc = std::make_shared<ZRSelectedCardViewController>();
        vc->settingCardViewType = 0;
        cardsGalleryPush(w, vc);
    });
    g.add("common-card-list", "editing", [](phone::Window& w) {
        cardsGalleryLogIn(6);
        cardsGalleryPush(w, std::make_shared<ZRNormalCardListViewController>());
    });
    g.add("add-common-cards", "two-ticked", [](phone::Window& w) {
        cardsGalleryLogIn(6);
        auto vc = std::make_shared<ZRAddNormalCardViewController>();
        // The list of cards to offer is given before the push. It is asked for after the login, so
        // it belongs to a user who has six common cards already.
        vc->dataSource = ZRCardService::sharedService().backupCards();
        cardsGalleryPush(w, vc);
        // The rows can be ticked once the table is up. Two separate calls are made, in sections 1
        // and 3, so both ticks are visible together.
        phone::RunLoop::main().advance(0.5);
        vc->didSelectRowAtIndexPath(*vc->tableView(), {1, 0});
        vc->didSelectRowAtIndexPath(*vc->tableView(), {3, 0});
    });
    g.add("search-screen", "no-match", [](phone::Window& w) {
        cardsGalleryLogIn(6);
        auto vc = std::make_shared<ZRSearchCardViewController>();
        vc->searchCardViewType = 1;
        cardsGalleryPush(w, vc);
        phone::RunLoop::main().advance(0.5);
        // Typed after the push and the short wait, because the search view's input belongs to the
        // loaded screen.
        vc->searchView()->inputView()->insertText("读书会");
    });
    g.add("card-manage", "rows", [](phone::Window& w) {
        // The user has no common cards here; the screen is pushed without further setup.
        cardsGalleryLogIn(0);
        cardsGalleryPush(w, std::make_shared<ZRCardManageViewController>());
    });
    g.add("reminder-list", "empty", [](phone::Window& w) {
        // Six common cards but no target with a reminder, so there is nothing to list.
        cardsGalleryLogIn(6);
        cardsGalleryPush(w, std::make_shared<ZRManageClockViewController>());
    });
    g.add("target-details", "target", [](phone::Window& w) {
        cardsGalleryLogIn(6);
        cardsGalleryHome(w);
        auto card = ZRCardService::sharedService().getCardWithId("101");
        // Card type and attached record go together: a target card carries a target, and the to-do
        // state below sets the schedule type with a schedule. One of 4 days is done this week.
        card->type = ZRCalendarCard::ZRCalendarCardTypeTarget;
        card->target = std::make_shared<ZRCardTarget>();
        card->target->numberOfWeekDays = 4;
        card->punchTimeCurrentWeek = 1;
        auto details = std::make_shared<ZRTargetCardDetailsViewController>();
        details->calendarCard = card;
        ZRPopupQueue::sharedQueue().addView(details);
    });
    g.add("target-details", "todo-today", [](phone::Window& w) {
        cardsGalleryLogIn(6);
        cardsGalleryHome(w);
        auto card = ZRCardService::sharedService().getCardWithId("103");
        card->type = ZRCalendarCard::ZRCalendarCardTypeSchedule;
        card->schedule = std::make_shared<ZRCardSchedule>();
        card->schedule->cardId = "103";
        card->schedule->info = "下班后爬到十楼再坐电梯";
        // Dated today, which is what makes this the to-do of the current day.
        card->schedule->setDate(phone::Date::now());
        auto details = std::make_shared<ZRTargetCardDetailsViewController>();
        // Set to 1 for the to-do; the target state above leaves it at its default. Both properties
        // are filled in before the view enters the queue.
        details->targetCardDetailsType = 1;
        details->calendarCard = card;
        ZRPopupQueue::sharedQueue().addView(details);
    });
    g.add("walk-target-picker", "default", [](phone::Window& w) {
        cardsGalleryLogIn(0);
        cardsGalleryHome(w);
        // No pointer to the view is kept here, so it stays alive after this statement through what
        // show() attaches it to.
        std::make_shared<ZRWalkCardTargetView>()->show();
    });
    g.add("walk-result", "not-yet", [](phone::Window& w) {
        cardsGalleryLogIn(0);
        cardsGalleryHome(w);
        auto r = std::make_shared<ZRWalkResult>();
        // 3000 of 10000 steps with a beginning of now: a walk of today that has not reached its
        // target.
        r->currentValue = 3000;
        r->targetValue = 10000;
        r->setBeginDate(phone::Date::now());
        std::make_shared<ZRWalkCardResultView>(r)->show();
    });
    // Five nines are pressed one at a time through the entry's own key handler, so its treatment
    // of long values applies as it would for a user.
    g.add("value-entry", "minutes-full", [](phone::Window& w) { cardsGalleryEntry(w, "104", {"9", "9", "9", "9", "9"}); });
    g.add("setting-top-row", "default", [](phone::Window& w) {
        // Needs no login, as the row is made from a width and a position alone. The width is taken
        // from the window, so the row spans it.
        auto& root = *w.rootViewController()->view();
        root.setBackgroundColor(phone::Color::fromRGB255(246, 246, 246));
        root.addSubview(std::make_shared<ZRSettingTopView>(w.bounds().width(), phone::Point(0, 74)));
    });
}
