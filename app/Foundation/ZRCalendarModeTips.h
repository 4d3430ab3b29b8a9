#pragma once
// The home calendar's mode as the user switches it ("ZRCalendarMode": 0 month, 1 week), and the
// one-time tip after a switch to the week calendar that the settings switch it too.
#include <cstdint>

namespace ZRCalendarModeTips {

// Stores the mode and posts kZRCalendarModeChangeNotification.
void setCalendarMode(int64_t mode);
// Whether the settings tip has been shown (or passed over) before.
bool settingTipShown();
// Queues the settings tip, whose "切换月历" goes back to the month calendar, and marks it shown.
void showSettingTip();
// Marks the tip shown without showing it.
void markSettingTipShown();

}  // namespace ZRCalendarModeTips
