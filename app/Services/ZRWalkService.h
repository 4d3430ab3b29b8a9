#pragma once
// The walking card: its daily setting and the upload of its day results. Main thread.
#include <cstdint>
#include <memory>
#include <optional>

#include "phone/foundation/Date.h"

class ZRCalendarCard;
class ZRDailyCard;

class ZRWalkService {
public:
    static constexpr int64_t kDefaultTargetValue = 5000;

    static ZRWalkService& sharedService();

    // The daily setting (nullptr without a database).
    std::shared_ptr<ZRDailyCard> dailyCard();
    // The day's step target: the setting's, else 5000.
    int64_t currentTargetValue();
    void setWalkDailCardEnable(bool enable);

    // Posts the card's linked walk result to "card/result/common". An accepted reply stores the
    // server id, marks a result older than a day uploaded, and shows today's energy.
    void uploadWalkResultWithCard(const std::shared_ptr<ZRCalendarCard>& card);

    std::optional<phone::Date> lastUploadDate() const { return lastUploadDate_; }
    void setLastUploadDate(std::optional<phone::Date> date) { lastUploadDate_ = date; }

private:
    ZRWalkService() = default;
    std::optional<phone::Date> lastUploadDate_;
};
