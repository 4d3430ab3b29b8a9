#pragma once
// Notifications of the punch-card screens, by the names their observers use. The run's own
// notification is kZRGoToRunNotification (app/Foundation/ZRShellNotifications.h).
#include <memory>

#include "app/Category/ZRTypedNotification.h"

class ZRCalendarCard;

// A check-in to add: object the ZRCalendarCard (std::shared_ptr) with its result; the home
// screen builds the request data and hands it to ZRCardService::addCalendarCard.
inline constexpr ZRTypedNotification<std::shared_ptr<ZRCalendarCard>> kZRAddCanlendarCardNotification{
    "ZRAddCanlendarCardNotification"};
// Open the run settings screen (no object).
inline constexpr const char* kZRJumpRunSetViewController = "ZRJumpRunSetViewController";
// Open the common-card list screen (no object).
inline constexpr const char* kZRGoToNormalCardListViewController = "ZRGoToNormalCardListViewController";
// The weight panel of the punch panel hides, or rewrites its target line (any object).
inline constexpr const char* kZRHideWeightViewNotification = "ZRHideWeightViewNotification";
inline constexpr const char* kZRReloadWeightViewNotification = "ZRReloadWeightViewNotification";
// The run type setting changed (no object): the punch panel's run button follows it.
inline constexpr const char* kNCRunSettingRunTypeNotification = "NCRunSettingRunTypeNotification";
// The user default holding the run type (1 outdoor, 2 indoor, 3 cycling).
inline constexpr const char* kZRRuningTypeKey = "ZR_Runing_Type_key";
