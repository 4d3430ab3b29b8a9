#pragma once
// Notifications of the weight screens, by the names their observers use (the check-in and the
// weight panel's own ones are in app/Foundation/ZRCardNotifications.h).

// Open the weight target screens: object and user info {"isSetTarget": a target is stored};
// the home screen opens the overview for true and the setting screen for false.
inline constexpr const char* kZRGoToTargetWeightViewNotification = "ZRGoToTargetWeightViewNotification";
// Open the statistics screen on its weight tab; the home screen pushes it.
inline constexpr const char* kZRGoToStatisticalPageNotification = "ZRGoToStatisticalPageNotification";
