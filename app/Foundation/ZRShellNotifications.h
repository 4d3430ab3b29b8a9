#pragma once
// Notifications of the app's shell (start-up, launch, introduction and the login session), by
// the names the observers use.

// Posted (no object) when a run is to start: the "Run" shortcut, at once while the app runs or
// after the launch view has faded on a cold start with a logged-in user.
inline constexpr const char* kZRGoToRunNotification = "ZRGoToRunNotification";
// Posted when a live run's screens have closed: by the result screen with the energy achievement
// that arrived meanwhile (std::shared_ptr<ZREnergyAchievement>, maybe null), by the run screen
// with no object when the run was too short to keep. The home screen shows what it held back.
inline constexpr const char* kZRRunningResultViewDidDismissNotification = "ZRRunningResultViewDidDismissNotification";
// Posted (no object) when the login screen should play its mascot jump: after the hand-over
// without a logged-in user, and after the introduction pages.
inline constexpr const char* kZRThirdLoginMonkeyJumpNotification = "ZRThirdLoginMonkeyJumpNotification";
// Posted (no object) after an invitation link stored its account id in ZRSNSService.
inline constexpr const char* kZRSNSInvitationNotification = "ZRSNSInvitationNotification";

// The login session (no object; the token's invalidation carries the message text): posted by
// the login and profile screens and the user service, observed by the home screen.
inline constexpr const char* kZRLoginSucceedNotification = "ZRLoginSucceedNotification";
inline constexpr const char* kZRLogoutNotification = "ZRLogoutNotification";
inline constexpr const char* kZRTokenInvalidateNotification = "ZRTokenInvalidateNotification";
inline constexpr const char* kZRUpdateHeadImageSucceedNotification = "ZRUpdateHeadImageSucceedNotification";

// The home calendar switched between month and week (no object).
inline constexpr const char* kZRCalendarModeChangeNotification = "ZRCalendarModeChangeNotification";
