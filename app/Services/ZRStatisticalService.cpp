/*
 * Builds week pages, rewrites their joints for the chart and counts check-in days; the running and
 * step services derive from it. weekPagesFrom bounds the window and calls
 * creatDateArrWithFirstDate, which anchors it on a Sunday and cuts it into pages seven days apart.
 * reconstructionDataArr scales a page by its own days and converts the joints by way of their
 * height on the neighbouring page. Constructing an instance subscribes it to the database rebuild
 * notification, which leads to the virtual clearAllProperty.
 */
#include "app/Services/ZRStatisticalService.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "app/Category/DictionaryHelper.h"
#include "app/Category/ZRDateHelper.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/Foundation/ZRShellNotifications.h"
#include "app/Services/ZRCardService.h"
#include "app/Records/ZRCalendarCard.h"
#include "phone/foundation/Logger.h"
#include "phone/ui/Screen.h"

namespace {
using CardPtr = std::shared_ptr<ZRCalendarCard>;
constexpr double kDay = 86400;
constexpr float kMargin = 40;

// A page's top and span on the chart; an empty or flat page gets the 2000 fallback.
struct Scale {
    float top;
    float span;
};

Scale scaleOf(const phone::Json& page) {
    // Both bounds start from 0, so a page of positive values has lo = 0 and a span equal to its
    // top.
    float hi = static_cast<float>(ZRStatisticalService::sortMaxValue(page));
    float lo = static_cast<float>(ZRStatisticalService::sortMinValue(page));
    if (hi - lo != 0) return {hi, hi - lo};
    return {2000, 2000};
}

// Heights run downward: the page's top lies at kMargin, its lower bound at p + kMargin. valueAt is
// the inverse on the same scale, so p must not be 0.
float heightOf(const Scale& s, float p, float v) { return p / s.span * (s.top - v) + kMargin; }
float valueAt(const Scale& s, float p, float y) { return s.top - (y - kMargin) * s.span / p; }

std::string text(float v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%f", static_cast<double>(v));
    return buf;
}

// The page's own days: element 8 and element 0 left out.
std::vector<float> ownDays(const phone::Json& page) {
    std::vector<float> out;
    if (!page.is_array()) return out;
    size_t n = page.size();
    if (n == 9) n = 8;
    for (size_t i = 1; i < n; ++i) out.push_back(static_cast<float>(ZRStatisticalService::valueOf(page[i])));
    return out;
}

std::optional<phone::Date> dayOf(const CardPtr& card) {
    return ZRDateHelper::sharedHelper().dateWithDayString(card->date);
}
}  // namespace

// The callback calls the virtual function, so a derived service's own override runs and drops its
// caches. It captures this, which is why the destructor has to remove the observer.
ZRStatisticalService::ZRStatisticalService()
    : rebuilt_(phone::NotificationCenter::defaultCenter().addObserver(
          kZRDatabaseRebuiltNotification, [this](const phone::Notification&) { clearAllProperty(); })) {}

ZRStatisticalService::~ZRStatisticalService() { phone::NotificationCenter::defaultCenter().removeObserver(rebuilt_); }

ZRStatisticalService& ZRStatisticalService::shareInstance() {
    static ZRStatisticalService service;
    return service;
}

std::vector<ZRStatisticalService::DatePage> ZRStatisticalService::creatDateArrWithFirstDate(phone::Date firstDate,
                                                                                           phone::Date endDate) {
    phone::Calendar calendar;
    int w = calendar.components(firstDate).weekday.value_or(1);
    // Weekday 1 is Sunday. From a Sunday the anchor goes back 7 days, which makes that day element
    // 7 of its page; from a Wednesday (4) it goes back 3.
    phone::Date anchor = calendar.dateByAdding(phone::Calendar::Unit::Day, w == 1 ? -7 : 1 - w, firstDate);
    int64_t f = static_cast<int64_t>(std::ceil(endDate.timeIntervalSince(anchor) / kDay));
    // From Wednesday 00:00 to 15:00 that day, f = ceil(3.625) = 4 and g = ceil(3 / 7) = 1: one
    // page, Sunday to Wednesday. A span that reaches just the Sunday joint has f = 1 and g = 0,
    // hence no page.
    int64_t g = static_cast<int64_t>(std::ceil((f - 1) / 7.0));
    std::vector<DatePage> pages;
    if (g <= 0) return pages;
    int64_t last;
    if (g == 1) last = f;
    else if (calendar.components(phone::Date::now()).weekday == 1) last = 8;
    else last = (f - 1) % 7 + 1;
    // Pages start 7 days apart but full ones hold 9, so their elements 7 and 8 are elements 0 and
    // 1 of the next.
    for (int64_t k = 0; k < g; ++k) pages.push_back(creatPerWeekDateArrWithDays(k < g - 1 ? 9 : last, k, anchor, calendar));
    return pages;
}

ZRStatisticalService::DatePage ZRStatisticalService::creatPerWeekDateArrWithDays(int64_t days, int64_t week,
                                                                                 phone::Date firstDate,
                                                                                 const phone::Calendar& calendar) {
    // The days stepped from the page's first one: a year of pages formats few of them.
    return ZRDateHelper::sharedHelper().dayStringsFrom(calendar.dateByAdding(phone::Calendar::Unit::Day, 7 * week, firstDate),
                                                       days, calendar);
}

double ZRStatisticalService::valueOf(const phone::Json& element) {
    if (element.is_number()) return element.get<double>();
    // Rewritten joints are text, so pages that went through reconstructionDataArr can still be
    // read.
    if (element.is_string()) return DictionaryHelper::stringDoubleValue(element.get<std::string>());
    if (element.is_boolean()) return element.get<bool>() ? 1 : 0;
    return 0;
}

double ZRStatisticalService::sortMaxValue(const phone::Json& page) {
    float best = 0;
    for (float v : ownDays(page)) best = std::max(best, v);
    return best;
}

double ZRStatisticalService::sortMinValue(const phone::Json& page) {
    float best = 0;
    for (float v : ownDays(page)) best = std::min(best, v);
    return best;
}

double ZRStatisticalService::chartPlotHeight() { return phone::Screen::main().bounds().size.height * 0.25 - 80; }

phone::Json ZRStatisticalService::reconstructionDataArr(const phone::Json& pages, double plotHeight) {
    phone::Json result = phone::Json::array();
    if (!pages.is_array()) return result;
    const float p = static_cast<float>(plotHeight);
    std::vector<Scale> scales;
    for (const auto& page : pages) scales.push_back(scaleOf(page));
    for (size_t i = 0; i < pages.size(); ++i) {
        phone::Json copy = pages[i];
        if (copy.is_array() && copy.size() == 9 && i + 1 < pages.size()) {
            // The joint day belongs to the next page, so its height is taken there and read back
            // on this page's scale. With p = 100, top and span 12000 there and 6000 here, a value
            // of 3000 lies at 75 + 40 = 115, which reads as 6000 - 75 * 60 = 1500 here.
            float y = heightOf(scales[i + 1], p, static_cast<float>(valueOf(copy.back())));
            copy.back() = text(valueAt(scales[i], p, y));
        }
        result.push_back(std::move(copy));
    }
    if (result.size() >= 2) {
        for (size_t i = 1; i < result.size(); ++i) {
            auto& page = result[i];
            if (!page.is_array() || page.empty()) continue;
            float y = heightOf(scales[i - 1], p, static_cast<float>(valueOf(page[0])));
            page[0] = text(valueAt(scales[i], p, y));
        }
    }
    return result;
}

int64_t ZRStatisticalService::continuePunchDays() {
    std::vector<std::pair<phone::Date, CardPtr>> cards;
    for (const auto& c : ZRCardService::sharedService().allCalendarPunchedCards())
        if (auto day = dayOf(c)) cards.emplace_back(*day, c);
    if (cards.size() < 2) return 1;
    std::stable_sort(cards.begin(), cards.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    auto& helper = ZRDateHelper::sharedHelper();
    phone::Date d = phone::Date::now();
    int64_t count = 1;
    for (auto it = cards.rbegin(); it != cards.rend(); ++it) {
        // d moves only when the test holds, so a card that fails it is passed over and the next is
        // compared with the last day counted.
        if (helper.dateA(it->first, d)) {
            d = it->first;
            ++count;
        }
    }
    return count;
}

int64_t ZRStatisticalService::continuePunchDaysWithCard(const std::shared_ptr<ZRCalendarCard>& card) {
    if (!card) return 1;
    std::vector<phone::Date> days;
    for (const auto& c : ZRCardService::sharedService().getCardsWithCardId(card->cardId))
        if (auto day = dayOf(c)) days.push_back(*day);
    if (days.size() < 2) return 1;
    auto& helper = ZRDateHelper::sharedHelper();
    // The last element is taken as the latest day, so getCardsWithCardId has to deliver its cards
    // in date order; the loop starts one before it.
    phone::Date d = days.back();
    int64_t count = 1;
    for (size_t i = days.size() - 1; i-- > 0;) {
        if (helper.dateA(days[i], d) && !helper.dateIsTheSameDayThan(days[i], d)) {
            d = days[i];
            ++count;
        }
    }
    return count;
}

std::vector<ZRStatisticalService::DatePage> ZRStatisticalService::weekPagesFrom(phone::Date firstDate,
                                                                               phone::Date endDate) {
    // Record times count from 1970: a check-in dated earlier (0001-01-01 gave 105,710 week
    // pages) starts the pages there.
    if (!(firstDate.timeIntervalSince1970() >= 0)) {  // NaN too
        phone::Logger::shared().error("ZRStatisticalService: a first day before 1970 (" +
                                      std::to_string(firstDate.timeIntervalSince1970()) + " s) read as 1970-01-01");
        firstDate = phone::Date(0);
    }
    auto pages = creatDateArrWithFirstDate(firstDate, endDate);
    if (pages.size() < 2) pages = creatDateArrWithFirstDate(ZRDateHelper::sharedHelper().sevenDaysAgoDate(firstDate), endDate);
    return pages;
}

std::vector<std::string> ZRStatisticalService::ownDaysOf(const DatePage& page) {
    size_t n = page.size() == 9 ? 8 : page.size();
    // Guards the iterators: begin() + 1 of an empty page would lie beyond its end.
    if (n <= 1) return {};
    return std::vector<std::string>(page.begin() + 1, page.begin() + static_cast<long>(n));
}

void ZRStatisticalService::clearAllProperty() { phone::Logger::shared().info("clearProperty"); }

