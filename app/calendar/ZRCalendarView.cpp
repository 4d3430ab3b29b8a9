/*
 * Builds the home calendar and ties a paging manager, a header and a record list to one selected
 * day. Taps and paging come in as delegate callbacks, change dateSelected_ or the month title, and
 * leave as events raised to the next responder, whose owner then loads records. Cells are coloured
 * while the manager prepares them, by asking the delegate about each day, so records must be
 * current before reload(). The record list is replaced on each setMode call, while the three
 * floating buttons are kept and handed to the new list.
 */
#include "app/calendar/ZRCalendarView.h"

#include "app/Category/ColorHelper.h"
#include "app/Category/DeviceHelper.h"
#include "app/Category/ZRDateHelper.h"
#include "app/Foundation/ZRHUD.h"
#include "app/calendar/ZRCalendarDayView.h"
#include "app/calendar/ZRCalendarPageView.h"
#include "app/calendar/ZRCalendarRecordView.h"
#include "app/calendar/ZRCalendarWeekRecordView.h"
#include "app/calendar/ZRCalendarWeekView.h"
#include "app/photo/ZRCalendarStyleService.h"
#include "app/Category/ZRTextFormat.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/foundation/UserDefaults.h"
#include "phone/ui/ImageNamed.h"

namespace {
constexpr const char* kClickAddTargetKey = "ZRClickAddTargetKey";
}

const std::array<const char*, 12>& ZRCalendarView::monthNames() {
    static const std::array<const char*, 12> names = {"一", "二", "三", "四", "五", "六",
                                                      "七", "八", "九", "十", "十一", "十二"};
    return names;
}

ZRCalendarView::ZRCalendarView(const phone::Rect& frame) : phone::ImageView(frame) {
    setUserInteractionEnabled(true);
    setClipsToBounds(false);
    const double s = DeviceHelper::adaptScale();
    const double W = bounds().width(), H = bounds().height();
    setBackgroundColor(phone::Color::white());
    header_ = std::make_shared<phone::View>(phone::Rect(0, 0, W, 43 * s));
    header_->setBackgroundColor(ColorHelper::colorWithHexString("2c2c2c"));
    addSubview(header_);
    const double hh = header_->bounds().height();
    monthLabel_ = std::make_shared<phone::Label>(phone::Rect(18, (hh - 24) / 2, 150, 24));
    monthLabel_->setFont(phone::Font::systemFont(18));
    monthLabel_->setTextColor(phone::Color::white());
    header_->addSubview(monthLabel_);
    targetButton_ = std::make_shared<ZRExpandButton>();
    targetButton_->setExpandMargin(10);
    targetButton_->titleLabel()->setFont(phone::Font::systemFont(14));
    targetButton_->setTitleColor(phone::Color::white());
    // Only the presence of a stored value counts here, so the text form of the button shows until
    // the first click.
    setAddTargetLook(!phone::UserDefaults::standard().objectForKey(kClickAddTargetKey).is_null());
    targetButton_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { targetBtnClick(); });
    header_->addSubview(targetButton_);
    static const char* days[] = {"一", "二", "三", "四", "五", "六", "日"};
    const double w = (W - 16) / 7;
    for (int i = 0; i < 7; ++i) {
        auto l = std::make_shared<phone::Label>(phone::Rect(8 + w * i, hh + 20 * s, w, 12));
        l->setBackgroundColor(phone::Color::clear());
        l->setTextAlignment(phone::TextAlignment::Center);
        l->setFont(phone::Font::systemFont(s > 1 ? 13 : 11));
        l->setTextColor(ColorHelper::colorWithHexString("b2b2b2"));
        l->setText(days[i]);
        addSubview(l);
        titleLables_.push_back(l);
    }
    content_ = std::make_shared<ZRHorizontalCalendarView>(phone::Rect(4, 85 * s, W - 8, 194 * s));
    content_->setDelegate(this);
    content_->setScrollsToTop(false);
    addSubview(content_);

    manager_.setDelegate(this);
    auto& settings = manager_.settings();
    settings.weekDayFormat = 0;
    settings.weeksPerPage = 0;
    settings.pageViewHaveWeekDaysView = false;
    settings.pageViewHideWhenPossible = true;
    settings.weekModeEnabled = false;
    manager_.dateHelper().setLocaleIdentifier("zh_CN");
    manager_.setMenuView(nullptr);
    manager_.setContentView(content_.get());
    dateSelected_ = phone::Date::now();
    // The selected day is held both here and in the manager, so the two are set together, as
    // setDateSelected does later.
    manager_.dateSelected = dateSelected_;
    manager_.setDate(dateSelected_);

    todayButton_ = std::make_shared<phone::Button>(phone::Rect((W - 100) / 2, H - 22, 100, 22));
    todayButton_->titleLabel()->setFont(phone::Font::systemFont(14));
    todayButton_->setTitleColor(ColorHelper::colorWithHexString("BDBCBC"));
    todayButton_->setTitle(std::string("返回今天 >"));
    todayButton_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { todayButtonClick(); });
    todayButton_->setHidden(true);
    // This is half of a quarter of the width less 50. For W = 343 it is 36.6, which puts the
    // centre line of the rest and punch buttons at x 296.4; the offsets 30 and 32 are half their
    // widths.
    const double c = ((W - 50) * 0.25) * 0.5;
    restButton_ = std::make_shared<phone::Button>(phone::Rect(W - 10 - c - 30, 314 * s - 24, 60, 24));
    restButton_->titleLabel()->setFont(phone::Font::systemFont(14));
    restButton_->setTitleColor(ColorHelper::colorWithHexString("BDBCBC"));
    restButton_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { restButtonClick(); });
    punchButton_ = std::make_shared<phone::Button>(phone::Rect(W - 10 - c - 32, 0, 64, 64));
    punchButton_->setImage(phone::imageNamed("calendar_go_btn"));
    punchButton_->setAccessibilityLabel("GO");
    punchButton_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { punchButtonClick(); });

    // No delegate is attached during construction, so cells prepared here have no dots.
    // setDelegate does not redraw, so the owner has to call reload() once it is set.
    reload();
    updateMonth();
    // The mode comes last because setMode places the buttons made above and passes two of them to
    // the list. Until this call recordView_ is null.
    setMode(phone::UserDefaults::standard().integerForKey("ZRCalendarMode") != 0 ? 1 : 0);
}

// The manager holds a bare pointer to content_, which is declared after it and so released first.
// Cutting the links here keeps either from calling into a calendar that is being destroyed.
ZRCalendarView::~ZRCalendarView() {
    content_->setDelegate(nullptr);
    manager_.setContentView(nullptr);
    manager_.setDelegate(nullptr);
}

// Both forms end at the right edge and are centred in the header; only width, title and insets
// differ. The title is cleared explicitly in the icon form, since the button may have carried text
// before.
void ZRCalendarView::setAddTargetLook(bool iconOnly) {
    const double W = bounds().width(), hh = header_->bounds().height();
    if (iconOnly) {
        targetButton_->setTitle(std::nullopt);
        targetButton_->setImage(phone::imageNamed("home_target_ic"));
        targetButton_->setFrame(phone::Rect(W - 52, (hh - 22) / 2, 52, 22));
        targetButton_->setImageEdgeInsets(phone::EdgeInsets{0, 16, 0, 16});
        targetButton_->setTitleEdgeInsets(phone::EdgeInsets{});
    } else {
        targetButton_->setImage(phone::imageNamed("home_add_target_ic"));
        targetButton_->setTitle(std::string("添加目标"));
        targetButton_->setFrame(phone::Rect(W - 94, (hh - 22) / 2, 94, 22));
        targetButton_->setTitleEdgeInsets(phone::EdgeInsets{0, 14, 0, 12});
    }
}

void ZRCalendarView::setMode(uint64_t mode) {
    mode_ = mode;
    const double s = DeviceHelper::adaptScale();
    const double W = bounds().width(), H = bounds().height();
    // The list is replaced below even when the mode stays the same. The new one has no records
    // until its owner fills it, and a reference taken from recordView() must not be kept across
    // this call.
    if (recordView_) recordView_->removeFromSuperview();
    if (mode != 0) {
        manager_.settings().weekModeEnabled = true;
        recordView_ = std::make_shared<ZRCalendarWeekRecordView>(phone::Rect(0, 160 * s, W, H - 160 * s));
    } else {
        manager_.settings().weekModeEnabled = false;
        // The month pager is 194 points high at scale 1, but 174 * 0.8 = 139.2 at scale 0.8, where
        // the whole calendar is made shorter too.
        content_->setFrame(phone::Rect(4, 85 * s, W - 8, (s >= 1 ? 194 : 174) * s));
        recordView_ = std::make_shared<ZRCalendarRecordView>(phone::Rect(0, H - 134 * s, W, 134 * s));
    }
    insertSubviewAboveSubview(recordView_, content_.get());
    manager_.setDate(dateSelected_);
    // With H = 448 and scale 1 the month list starts at T = 314, so the punch button at y 282 lies
    // half above and half over the list's top edge.
    const double c = ((W - 50) * 0.25) * 0.5, T = recordView_->frame().y();
    punchButtonFrame_ = phone::Rect(W - 10 - c - 32, T - 32, 64, 64);
    punchButton_->setFrame(punchButtonFrame_);
    restButton_->setFrame(phone::Rect(W - 10 - c - 30, T - 24, 60, 24));
    // The list receives plain pointers; the buttons stay owned here and survive the change of
    // list.
    recordView_->setPunchButton(punchButton_.get());
    recordView_->setRestButton(restButton_.get());
    todayButton_->setFrame(phone::Rect((W - 100) / 2, T - 32, 100, 24));
    // The floating buttons stay above the list.
    addSubview(todayButton_);
    addSubview(restButton_);
    addSubview(punchButton_);
}

// Moves the selection without telling the owner or redrawing the cells; callers that need the
// day's records raise kDaySelect or reload afterwards.
void ZRCalendarView::setDateSelected(phone::Date date) {
    dateSelected_ = date;
    manager_.dateSelected = date;
    manager_.setDate(date);
    todayButton_->setHidden(ZRDateHelper::sharedHelper().dateIsTheSameDayThan(date, phone::Date::now()));
}

void ZRCalendarView::reload() {
    setBackgroundColor(ZRCalendarStyleService::sharedService().calendarMonthColor());
    manager_.reload();
}

void ZRCalendarView::updateMonth() {
    const auto c = manager_.dateHelper().calendar().components(manager_.date());
    const int month = c.month.value_or(1);
    // A March date in 2024 takes entry 2 and reads "三月 2024". Missing parts fall back to month 1
    // and year 1970, and the clamp keeps the index within the twelve names.
    const std::string title =
        zrTextFormat("%s月 %ld", monthNames()[size_t(std::clamp(month, 1, 12) - 1)], long(c.year.value_or(1970)));
    // This test also ends a loop: the owner answers kDayUpdateMonth by calling updateMonth again,
    // which finds the title already set. The label must therefore be changed before the event is
    // raised.
    if (title == monthLabel_->text()) return;
    monthLabel_->setText(title);
    raise(ZRCalendarRecordEvent::kDayUpdateMonth);
}

void ZRCalendarView::raise(const std::string& name) {
    if (phone::Responder* next = nextResponder()) next->routerEventWithName(name, {});
}

void ZRCalendarView::punchButtonClick() { recordView_->punchButtonClick(*punchButton_); }

void ZRCalendarView::restButtonClick() {
    // The button's title decides what it does: "左滑" turns the page, "休息" explains that no more
    // check-ins fit, and with other titles a tap has no effect.
    const std::string title = restButton_->titleForState(phone::ControlStateNormal).value_or("");
    if (title == "左滑") recordView_->scrollToNextPage();
    else if (title == "休息") ZRHUD::showWithStatus("不能打卡了,长按卡片可以删除哦!");
}

void ZRCalendarView::todayButtonClick() {
    // While tiles are being edited the day stays put, so the list is not exchanged under the edit.
    if (recordView_->isEditing()) return;
    setDateSelected(phone::Date::now());
    raise(ZRCalendarRecordEvent::kDaySelect);
}

void ZRCalendarView::targetBtnClick() {
    auto& defaults = phone::UserDefaults::standard();
    // Only the first click stores the key and shrinks the button to its icon; the request to open
    // the targets is posted on every click.
    if (defaults.objectForKey(kClickAddTargetKey).is_null()) {
        defaults.setBool(kClickAddTargetKey, true);
        defaults.synchronize();
        setAddTargetLook(true);
    }
    phone::NotificationCenter::defaultCenter().post(kZRGotoTargetManageViewController);
}

std::shared_ptr<phone::View> ZRCalendarView::calendarBuildPageView(phone::CalendarManager&) {
    return std::make_shared<ZRCalendarPageView>();
}
std::shared_ptr<phone::View> ZRCalendarView::calendarBuildWeekView(phone::CalendarManager&) {
    return std::make_shared<ZRCalendarWeekView>();
}
std::shared_ptr<phone::View> ZRCalendarView::calendarBuildDayView(phone::CalendarManager&) {
    return std::make_shared<ZRCalendarDayView>();
}

void ZRCalendarView::calendarPrepareDayView(phone::CalendarManager& manager, phone::View& view) {
    auto* day = dynamic_cast<ZRCalendarDayView*>(&view);
    if (!day) return;
    auto& helper = manager.dateHelper();
    const bool selected = helper.dateIsTheSameDayThan(day->date(), dateSelected_);
    day->setSelected(selected);
    // In month mode the days borrowed from neighbouring months are blanked; in week mode they are
    // real days of the row and are drawn in full.
    if (manager.settings().weekModeEnabled || !day->isFromAnotherMonth()) {
        auto dots = delegate_ ? delegate_->recordColorsWithDate(day->date()) : std::nullopt;
        // An empty list is set when there is nothing to show, which clears dots from an earlier
        // preparation of the same cell.
        day->dotView().setDots(dots ? *dots : std::vector<ZRCalendarDot>{});
        // Today takes style 4 with dots and 3 without; other days take 2 with records and 1
        // without. A day can therefore have style 2 and still no dots.
        if (helper.dateIsTheSameDayThan(day->date(), phone::Date::now()))
            day->setStyle(dots && !dots->empty() ? 4 : 3);
        else
            day->setStyle(delegate_ && delegate_->hasRecordsWithDate(day->date()) ? 2 : 1);
        day->setSelected(selected);
    } else {
        day->textLabel().setText("");
        day->setStyle(0);
    }
}

void ZRCalendarView::calendarDidTouchDayView(phone::CalendarManager& manager, phone::View& view) {
    auto* day = dynamic_cast<ZRCalendarDayView*>(&view);
    if (!day) return;
    const phone::Date date = day->date();
    setDateSelected(date);
    // Cells compare their day with dateSelected_ while being prepared, so the redraw must follow
    // the new selection or the mark would stay on the former day.
    manager.reload();
    raise(ZRCalendarRecordEvent::kDaySelect);
}

bool ZRCalendarView::calendarCanDisplayPageWithDate(phone::CalendarManager& manager, phone::Date date) {
    if (date.timeIntervalSince1970() >= minDate_.timeIntervalSince1970()) return true;
    // A page may be dated before the limit within the same month: with a limit of 15 May, 1 May is
    // still shown and 30 April is not.
    return manager.dateHelper().dateIsTheSameMonthThan(date, minDate_);
}

void ZRCalendarView::scrollViewDidEndDecelerating(phone::ScrollView&) {
    // The pager settles first, since the title below is made from the manager's date.
    content_->viewDidScroll();
    updateMonth();
}

void ZRCalendarView::scrollViewDidEndScrollingAnimation(phone::ScrollView&) {
    content_->viewDidScroll();
    updateMonth();
}
