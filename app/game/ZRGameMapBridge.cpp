/*
 * Wraps the default notification center so that the scene can report to the app without knowing
 * its screens.
 */
#include "app/game/ZRGameMapBridge.h"

#include "phone/foundation/Json.h"
#include "phone/foundation/NotificationCenter.h"

namespace {
void postWithDictionary(const char* name, const phone::Json& dictionary) {
    // std::any returns its content under the exact stored type alone, so a receiver asks for
    // phone::Json, as ZRGameMapViewController does with objectAs.
    phone::NotificationCenter::defaultCenter().post(name, std::any(dictionary), dictionary);
}
}  // namespace

void postExitGameMapNotification() { phone::NotificationCenter::defaultCenter().post(kZRExitGameMapNotification); }

void postGameMapGoToRunNotification() { phone::NotificationCenter::defaultCenter().post(kZRGameMapGoToRunNotification); }

void postGameMapNewSkinNotification(int cityId) {
    postWithDictionary(kZRGameMapNewSkinNotification, phone::Json{{"cityId", cityId}});
}

void postGameMapAddFriendNotification() { phone::NotificationCenter::defaultCenter().post(kZRGameMapAddFriendNotification); }

void postGameMapShowFriendInfoNotification(const std::vector<std::string>& accountIds) {
    // Begins as an array, so that "friends" keeps its type when the loop adds nothing.
    phone::Json friends = phone::Json::array();
    for (const auto& id : accountIds) friends.push_back(id);
    postWithDictionary(kZRGameMapShowFriendInfoNotification, phone::Json{{"friends", friends}});
}
