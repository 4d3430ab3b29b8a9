#pragma once
// The app's one door to the usage-analytics client: screens record what the user did by a fixed
// list of event identifiers, each sent as one plain event. Main thread.
#include <string>
#include <vector>

// The event identifiers. The texts are what the analytics reports rely on.
namespace ZRAnalysisEvent {
inline constexpr const char* CalendarGoButtonClick = "calendar_go_button_click";
inline constexpr const char* CalendarPunchFourCardFlipClick = "calendar_punch_four_card_flip_click";
inline constexpr const char* CalendarShareClick = "calendar_share_click";
inline constexpr const char* CalendarRecordButtonClick = "calendar_record_button_click";
inline constexpr const char* CalendarChangeSkinClick = "calendar_change_skin_click";
inline constexpr const char* CalendarTargetClick = "calendar_target_click";
inline constexpr const char* CalendarScheduleClick = "calendar_schedule_click";
inline constexpr const char* CardTargetClick = "card_target_click";
inline constexpr const char* CardScheduleClick = "card_schedule_click";
inline constexpr const char* CardDetailPageShow = "card_detail_page_show";
inline constexpr const char* CardRunSetBtnClick = "card_run_set_btn_click";
inline constexpr const char* CalendarPunchRunCard = "calendar_punch_run_card";
inline constexpr const char* CalendarPunchInteriorRunCard = "calendar_punch_interior_run_card";
inline constexpr const char* GamemapEnter = "gamemap_enter";
inline constexpr const char* RankListButtonClick = "rank_list_button_click";
inline constexpr const char* CalendarPunchCard = "calendar_punch_card";
inline constexpr const char* CalendarPunchWalkCard = "calendar_punch_walk_card";
inline constexpr const char* CalendarPunchWeightCard = "calendar_punch_weight_card";
inline constexpr const char* CardTakePhotoClick = "card_take_photo_click";
inline constexpr const char* CardPedometerShareClick = "card_pedometer_share_click";
inline constexpr const char* CardRunShareClick = "card_run_share_click";
inline constexpr const char* CardWeightShareClick = "card_weight_share_click";
inline constexpr const char* CardOtherShareClick = "card_other_share_click";
inline constexpr const char* CardTargetAddButtonClick = "card_target_add_button_click";
inline constexpr const char* RunningDistanceLessthan100 = "running_distance_lessthan100";
inline constexpr const char* RunningResultPhotoClick = "running_result_photo_click";
inline constexpr const char* RunningResultShareClick = "running_result_share_click";
inline constexpr const char* RunningResultShareSucceed = "running_result_share_succeed";
inline constexpr const char* StaticsShareClick = "statics_share_click";
inline constexpr const char* StaticsShareSucceed = "statics_share_succeed";
inline constexpr const char* LoginWeixinButtonClick = "login_weixin_button_click";
inline constexpr const char* LoginWeiboButtonClick = "login_weibo_button_click";
inline constexpr const char* LoginQqButtonClick = "login_qq_button_click";
inline constexpr const char* LoginTryOutButtonClick = "login_try_out_button_click";
inline constexpr const char* LoginCompleteInfoButtonClick1 = "login_complete_info_button_click1";
inline constexpr const char* LoginCompleteInfoButtonClick2 = "login_complete_info_button_click2";
inline constexpr const char* CalendarUpgradeFlipModelSwitchoverClick = "calendar_upgrade_flip_model_switchover_click";
inline constexpr const char* CalendarSetCalendarModelSwitchoverClick = "calendar_set_calendar_model_switchover_click";
}  // namespace ZRAnalysisEvent

class ZRAnalysisService {
public:
    static ZRAnalysisService& sharedService();

    // Hands the identifier to the analytics client as one plain event. An identifier outside
    // the fixed list is not sent (it would fall outside every report) and is logged as a
    // warning.
    void recordEvent(const std::string& identifier);

    // The fixed list, in its documented order.
    static const std::vector<std::string>& eventIdentifiers();
    static bool isKnownEvent(const std::string& identifier);

private:
    ZRAnalysisService() = default;
};
