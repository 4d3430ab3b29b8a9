#pragma once
// Notifications of the app's shell (start-up, launch, introduction and the login session), by
// the names the observers use.
#include <memory>
#include <string>

#include "app/Category/ZRTypedNotification.h"

struct ZREnergyAchievement;

// Posted (no object) when a run is to start: the "Run" shortcut, at once while the app runs or
// after the launch view has faded on a cold start with a logged-in user.
inline constexpr const char* kZRGoToRunNotification = "ZRGoToRunNotification";
// Posted (no object) when the login screen should play its mascot jump: after the hand-over
// without a logged-in user, and after the introduction pages.
inline constexpr const char* kZRThirdLoginMonkeyJumpNotification = "ZRThirdLoginMonkeyJumpNotification";
// Posted (no object) after an invitation link stored its account id in ZRSNSService.
inline constexpr const char* kZRSNSInvitationNotification = "ZRSNSInvitationNotification";

// The login session (no object; the token's invalidation carries the message text, empty for
// the standard one): posted by the login and profile screens and the user service, observed by
// the home screen.
inline constexpr const char* kZRLoginSucceedNotification = "ZRLoginSucceedNotification";
inline constexpr const char* kZRLogoutNotification = "ZRLogoutNotification";
inline constexpr ZRTypedNotification<std::string> kZRTokenInvalidateNotification{"ZRTokenInvalidateNotification"};
inline constexpr const char* kZRUpdateHeadImageSucceedNotification = "ZRUpdateHeadImageSucceedNotification";
// Posted (no object) by the data service after the user's database met damage and was set aside
// for a rebuilt one: every record read from the old file is invalid. Whoever keeps records across
// calls drops them, the screens showing the user's data read them again, and the home screen asks
// for the history that the rebuilt file lacks.
inline constexpr const char* kZRDatabaseRebuiltNotification = "ZRDatabaseRebuiltNotification";

// The home calendar switched between month and week: "set_model" when the settings switched
// it, else empty.
inline constexpr ZRTypedNotification<std::string> kZRCalendarModeChangeNotification{"ZRCalendarModeChangeNotification"};
// The run's result screen went (or a run too short for one ended): the energy the run earned,
// null when none came. The home screen shows the popup it held back, then the feedback prompt.
inline constexpr ZRTypedNotification<std::shared_ptr<ZREnergyAchievement>> kZRRunningResultViewDidDismissNotification{
    "ZRRunningResultViewDidDismissNotification"};
