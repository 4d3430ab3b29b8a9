#pragma once
// The game's only road back to the app: plain functions the scene calls to post the app's
// notifications, which the game-map screen observes. They post synchronously on the calling
// thread (the engine's loop runs on the main thread). A notification's dictionary travels as a
// phone::Json both as its object and as its user info.
#include <string>
#include <vector>

inline constexpr const char* kZRExitGameMapNotification = "ZRExitGameMapNotification";
inline constexpr const char* kZRGameMapGoToRunNotification = "ZRGameMapGoToRunNotification";
// {"cityId": number}
inline constexpr const char* kZRGameMapNewSkinNotification = "ZRGameMapNewSkinNotification";
inline constexpr const char* kZRGameMapAddFriendNotification = "ZRGameMapAddFriendNotification";
// {"friends": [account id, ...]}
inline constexpr const char* kZRGameMapShowFriendInfoNotification = "ZRGameMapShowFriendInfoNotification";

void postExitGameMapNotification();
void postGameMapGoToRunNotification();
void postGameMapNewSkinNotification(int cityId);
void postGameMapAddFriendNotification();
// The ids in list order, each taken as UTF-8 text; an empty list posts an empty array.
void postGameMapShowFriendInfoNotification(const std::vector<std::string>& accountIds);
