/*
 * Keeps the calendar mode and the tip's mark in user defaults; the tip's button switches the mode
 * through setCalendarMode.
 */
#include "app/Foundation/ZRCalendarModeTips.h"

#include <memory>
#include <string>

#include "app/Foundation/ZRAlertView.h"
#include "app/Foundation/ZRPopupQueue.h"
#include "app/Foundation/ZRShellNotifications.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/foundation/UserDefaults.h"

namespace ZRCalendarModeTips {

namespace {
constexpr const char* kSettingTipKey = "ZRWeekModeSettingTipsKey";
}  // namespace

void setCalendarMode(int64_t mode) {
    auto& defaults = phone::UserDefaults::standard();
    defaults.setInteger("ZRCalendarMode", mode);
    defaults.synchronize();
    // Posted after the store, so an observer that reads the default finds the new mode.
    kZRCalendarModeChangeNotification.post(std::string());
}

// The key's presence counts, not its value: a stored false would also mean shown.
bool settingTipShown() { return !phone::UserDefaults::standard().objectForKey(kSettingTipKey).is_null(); }

void showSettingTip() {
    ZRPopupQueue::sharedQueue().addView(std::make_shared<ZRAlertView>(
        "在设置里可以设置周历/日历模式", "切换月历", std::string("我知道了"), [] { setCalendarMode(0); }));
    // Marked as soon as the tip is queued, without waiting for an answer.
    markSettingTipShown();
}

void markSettingTipShown() {
    auto& defaults = phone::UserDefaults::standard();
    defaults.setBool(kSettingTipKey, true);
    defaults.synchronize();
}

}  // namespace ZRCalendarModeTips
