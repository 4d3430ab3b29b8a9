#pragma once
// The timeline's rows: every check-in ever made, newest day first, each day a header row and
// then its check-ins (the walking card first, then the latest first), with the clock time and
// an everyday equivalent of each. Rebuilt from the database at each request. Main thread.
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "app/calendar/ZRTimeLineDateItem.h"
#include "app/calendar/ZRTimeLineItem.h"

using ZRTimeLineRow = std::variant<std::shared_ptr<ZRTimeLineDateItem>, std::shared_ptr<ZRTimeLineItem>>;

class ZRTimeLineSerivce {
public:
    static ZRTimeLineSerivce& sharedService();
    // Nothing when there is no check-in (or no open database).
    std::optional<std::vector<ZRTimeLineRow>> dataSource();
    // The row order within a day: headers first, the walking card, then the later check-in.
    static bool rowComesBefore(const ZRTimeLineRow& a, const ZRTimeLineRow& b);
    // "BMI=%.1f %@" for a weight, or empty when the user's height is unknown (the index would
    // be infinite) or the verdict is missing.
    static std::string weightDescription(double kilograms);

private:
    ZRTimeLineSerivce() = default;
};
