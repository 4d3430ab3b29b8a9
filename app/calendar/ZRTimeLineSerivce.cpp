/*
 * Turns the stored cards into one flat list of timeline rows. dataSource walks the cards once,
 * groups them by their date text with a header opening each group, and fills the items' icon, time
 * and description, the last from the matching service or weightDescription. It then sorts within
 * each day by rowComesBefore and joins the days in the reverse of the order they were met, so
 * newest-first depends on the card service delivering older days first.
 */
#include "app/calendar/ZRTimeLineSerivce.h"

#include <algorithm>
#include <map>

#include "app/Category/ColorHelper.h"
#include "app/Category/StringHelper.h"
#include "app/Category/ZRDateHelper.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/DataCenter/ZRUser.h"
#include "app/Records/ZRRunningResult.h"
#include "app/Services/ZRCardService.h"
#include "app/Services/ZRValueMatchDescriptionService.h"
#include "app/Services/ZRWeightService.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/Records/ZRWalkResult.h"
#include "app/Records/ZRWeightResult.h"
#include "app/Category/ZRTextFormat.h"
#include "phone/foundation/DateFormatter.h"
#include "phone/ui/ImageNamed.h"

namespace {

// Searching resumes after the inserted text, so a replacement containing the searched text is not
// replaced again; from must not be empty, or the loop would not end.
std::string timeLineReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Starts with one part, so empty text gives one empty part and neighbouring separators give empty
// parts between them.
std::vector<std::string> timeLineSplit(const std::string& text, char sep) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == sep) parts.emplace_back();
        else parts.back() += c;
    }
    return parts;
}

}  // namespace

ZRTimeLineSerivce& ZRTimeLineSerivce::sharedService() {
    static ZRTimeLineSerivce service;
    return service;
}

std::string ZRTimeLineSerivce::weightDescription(double kilograms) {
    auto user = ZRDataService::sharedService().user();
    if (!user || user->height <= 0) return "";
    auto& weights = ZRWeightService::sharedService();
    const float bmi = float(weights.counterBMIWithWeight(kilograms));
    auto verdict = weights.getDesByBMI(bmi);
    if (!verdict) return "";
    return zrTextFormat("BMI=%.1f %s", double(bmi), verdict->c_str());
}

// Two headers compare as equal, which keeps this a valid sort order. Items must have a non-null
// card, since both are dereferenced.
bool ZRTimeLineSerivce::rowComesBefore(const ZRTimeLineRow& a, const ZRTimeLineRow& b) {
    if (std::holds_alternative<std::shared_ptr<ZRTimeLineDateItem>>(a)) return !std::holds_alternative<std::shared_ptr<ZRTimeLineDateItem>>(b);
    if (std::holds_alternative<std::shared_ptr<ZRTimeLineDateItem>>(b)) return false;
    const auto& ca = std::get<std::shared_ptr<ZRTimeLineItem>>(a)->card;
    const auto& cb = std::get<std::shared_ptr<ZRTimeLineItem>>(b)->card;
    if (ca->isWalkCard() != cb->isWalkCard()) return ca->isWalkCard();
    return ca->timeIntervalSince1970 > cb->timeIntervalSince1970;
}

std::optional<std::vector<ZRTimeLineRow>> ZRTimeLineSerivce::dataSource() {
    auto cards = ZRCardService::sharedService().allCalendarCards();
    if (cards.empty()) return std::nullopt;
    auto& dates = ZRDateHelper::sharedHelper();
    const std::string today = dates.dayStringWithDate(phone::Date::now());
    phone::DateFormatter clock("HH:mm");
    auto& matches = ZRValueMatchDescriptionService::sharedService();
    std::vector<std::string> days;
    std::map<std::string, std::vector<ZRTimeLineRow>> groups;
    for (const auto& card : cards) {
        // A new date creates an empty group, which marks the day's first card; the header is
        // pushed before any item.
        auto& group = groups[card->date];
        if (group.empty()) {
            days.push_back(card->date);
            auto header = std::make_shared<ZRTimeLineDateItem>();
            // 2016-03-05 splits into three parts and shows as 03-05 with the weekday; text of
            // another shape is shown whole.
            const auto parts = timeLineSplit(card->date, '-');
            if (card->date == today)
                header->dateString = "今天";
            else if (parts.size() == 3)
                header->dateString = zrTextFormat("%s-%s %s", parts[1].c_str(), parts[2].c_str(),
                                                  dates.weekdayStringFromDate(phone::Date(card->timeIntervalSince1970)).c_str());
            else
                header->dateString = card->date;
            group.push_back(header);
        }
        auto item = std::make_shared<ZRTimeLineItem>();
        item->card = card;
        item->icon = card->timelineIcon.empty() ? nullptr : phone::imageNamed(card->timelineIcon);
        item->iconColor = ColorHelper::colorWithHexString(card->timelineIconColor);
        if (card->isWalkCard()) {
            // A card without a walk result counts as 0 km; a distance of 5000 gives 5.
            const double km = (card->walkResult ? card->walkResult->distance() : 0) / 1000;
            auto text = matches.perWeekTotalDistanceMatchDescriptionWithValue(km);
            item->descriptionText = text ? "相当于" + *text : "手机掉水里了?";
        } else {
            if (card->isRunCard()) {
                // A run shows when it ended, not its check-in time; endTime is divided by 1000 to
                // get the seconds phone::Date takes.
                if (card->runResult) item->time = clock.stringFromDate(phone::Date(card->runResult->endTime / 1000));
            } else if (card->timeIntervalSince1970 > 0) {
                item->time = clock.stringFromDate(phone::Date(card->timeIntervalSince1970));
            }
            if (card->isWeightCard()) {
                item->descriptionText = weightDescription(card->weightResult ? card->weightResult->currentValue : 0);
            } else if (card->isCustomCard()) {
                item->descriptionText = "这是一张很牛逼的卡";
            } else {
                std::string text = matches.calorieMatchDescriptionWithCalorie(card->calories);
                if (!text.empty()) {
                    // The suffix is added before the replacement: 约等于一个苹果 becomes 约等于一个苹果的热量, then
                    // 消耗了一个苹果的热量.
                    if (text.find("热量") == std::string::npos) text += "的热量";
                    item->descriptionText = timeLineReplaceAll(text, "约等于", "消耗了");
                }
            }
        }
        group.push_back(item);
    }
    std::vector<ZRTimeLineRow> rows;
    for (auto it = days.rbegin(); it != days.rend(); ++it) {
        auto& group = groups[*it];
        // A stable sort keeps the cards' delivered order where the times are equal.
        std::stable_sort(group.begin(), group.end(), &ZRTimeLineSerivce::rowComesBefore);
        rows.insert(rows.end(), group.begin(), group.end());
    }
    // The first row is a header because each group holds one and it sorts to the front; only this
    // one gets the shortened rail.
    if (!rows.empty())
        if (auto* header = std::get_if<std::shared_ptr<ZRTimeLineDateItem>>(&rows.front())) (*header)->firstDate = true;
    return rows;
}
