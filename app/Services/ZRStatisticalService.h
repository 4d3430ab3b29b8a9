#pragma once
// What every statistics view shares: week pages of day strings, the bounds of a page, the
// rewritten joints that let the chart's line run on from page to page although each page has
// its own scale, and the count of consecutive check-in days. Main thread.
//
// A week page belongs to one Monday-to-Sunday week: element 0 is the Sunday before, 1 to 7
// Monday to Sunday, 8 the Monday after (the joints). The last page ends with today. Value pages
// (phone::Json arrays) hold one number per day; a rewritten joint is the text "%f" of a number.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "phone/foundation/Calendar.h"
#include "phone/foundation/Date.h"
#include "phone/foundation/Json.h"
#include "phone/foundation/NotificationCenter.h"

class ZRCalendarCard;

class ZRStatisticalService {
public:
    using DatePage = std::vector<std::string>;

    // The base class's process-wide instance (each per-card service has its own).
    static ZRStatisticalService& shareInstance();
    virtual ~ZRStatisticalService();

    // The week pages from the week of `firstDate` to today; empty when the span holds none.
    std::vector<DatePage> creatDateArrWithFirstDate(phone::Date firstDate, phone::Date endDate);
    // `days` day strings from anchor + 7 × week days on, one day apart.
    DatePage creatPerWeekDateArrWithDays(int64_t days, int64_t week, phone::Date firstDate,
                                         const phone::Calendar& calendar);

    // The highest / lowest of 0 and the page's own days (the joints left out), in single precision.
    static double sortMaxValue(const phone::Json& page);
    static double sortMinValue(const phone::Json& page);
    // The pages with their joints rewritten onto the neighbouring page's scale. `plotHeight` is
    // the chart's drawing height (chartPlotHeight()).
    static phone::Json reconstructionDataArr(const phone::Json& pages, double plotHeight);
    phone::Json reconstructionDataArr(const phone::Json& pages) { return reconstructionDataArr(pages, chartPlotHeight()); }
    // A value page element as a number: numbers as they are, texts by their leading number.
    static double valueOf(const phone::Json& element);
    // The line chart's drawing height: a quarter of the main screen's height less 80 points.
    static double chartPlotHeight();

    // 1 plus the number of consecutive days with a punched check-in ending yesterday; 1 with
    // fewer than two punched check-ins.
    int64_t continuePunchDays();
    // The same over one card id's check-ins, counted back from its latest one.
    int64_t continuePunchDaysWithCard(const std::shared_ptr<ZRCalendarCard>& card);

    // Logs "clearProperty"; the per-card services drop their caches after calling it.
    virtual void clearAllProperty();

protected:
    // Caches hold records of the user's database: a rebuilt one (kZRDatabaseRebuiltNotification)
    // clears them, and the next read computes them from the new file.
    ZRStatisticalService();
    // The pages of the window; when they are fewer than two, those of the window begun 7 days
    // earlier (so a new user sees last week beside this one).
    std::vector<DatePage> weekPagesFrom(phone::Date firstDate, phone::Date endDate);
    // The page's own days: element 8 of a full page and element 0 left out.
    static std::vector<std::string> ownDaysOf(const DatePage& page);

private:
    phone::ObserverToken rebuilt_;
};
