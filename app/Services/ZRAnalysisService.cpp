/*
 * Filters usage events by exact text before they reach the shared analytics client. recordEvent
 * asks isKnownEvent, which searches the one list built in eventIdentifiers, and a miss ends in a
 * log line instead of an event. A constant added to the header is therefore not sent until it is
 * also added to the list here.
 */
#include "app/Services/ZRAnalysisService.h"

#include <algorithm>

#include "phone/foundation/Logger.h"
#include "phone/services/AnalyticsClient.h"

ZRAnalysisService& ZRAnalysisService::sharedService() {
    // Built on the first call and kept until the program ends, so the returned reference can be
    // held.
    static ZRAnalysisService service;
    return service;
}

const std::vector<std::string>& ZRAnalysisService::eventIdentifiers() {
    using namespace ZRAnalysisEvent;
    // The constants are copied into std::string, so the search compares characters and not pointer
    // values.
    static const std::vector<std::string> ids = {
        CalendarGoButtonClick, CalendarPunchFourCardFlipClick, CalendarShareClick,
        CalendarRecordButtonClick, CalendarChangeSkinClick, CalendarTargetClick,
        CalendarScheduleClick, CardTargetClick, CardScheduleClick, CardDetailPageShow,
        CardRunSetBtnClick, CalendarPunchRunCard, CalendarPunchInteriorRunCard, GamemapEnter,
        RankListButtonClick, CalendarPunchCard, CalendarPunchWalkCard, CalendarPunchWeightCard,
        CardTakePhotoClick, CardPedometerShareClick, CardRunShareClick, CardWeightShareClick,
        CardOtherShareClick, CardTargetAddButtonClick, RunningDistanceLessthan100,
        RunningResultPhotoClick, RunningResultShareClick, RunningResultShareSucceed,
        StaticsShareClick, StaticsShareSucceed, LoginWeixinButtonClick, LoginWeiboButtonClick,
        LoginQqButtonClick, LoginTryOutButtonClick, LoginCompleteInfoButtonClick1,
        LoginCompleteInfoButtonClick2, CalendarUpgradeFlipModelSwitchoverClick,
        CalendarSetCalendarModelSwitchoverClick,
    };
    return ids;
}

bool ZRAnalysisService::isKnownEvent(const std::string& identifier) {
    const auto& ids = eventIdentifiers();
    // The match is exact and case-sensitive: "card_target_click" passes, while "Card_Target_Click"
    // or an empty string does not.
    return std::find(ids.begin(), ids.end(), identifier) != ids.end();
}

void ZRAnalysisService::recordEvent(const std::string& identifier) {
    if (!isKnownEvent(identifier)) {
        phone::Logger::shared().warn("analytics: unknown event identifier \"" + identifier + "\" not recorded");
        return;
    }
    phone::AnalyticsClient::shared().event(identifier);
}
