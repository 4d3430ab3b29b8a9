#pragma once
// The notifications the user card posts after a follow change or a like, one per opener; the
// object is the opener's own record of the user (std::shared_ptr<ZRSNSUser>, possibly empty).
#include <cstddef>

inline constexpr const char* ZRNotificationTypeMessage = "ZRNotificationTypeMessage";
inline constexpr const char* ZRNotificationTypeRankList = "ZRNotificationTypeRankList";
inline constexpr const char* ZRNotificationTypeFriends = "ZRNotificationTypeFriends";
inline constexpr const char* ZRNotificationTypeFollowList = "ZRNotificationTypeFollowList";
inline constexpr const char* ZRNotificationTypeNewFansList = "ZRNotificationTypeNewFansList";
inline constexpr const char* ZRNotificationTypeFansList = "ZRNotificationTypeFansList";
inline constexpr const char* ZRNotificationTypeSearchList = "ZRNotificationTypeSearchList";
inline constexpr const char* ZRNotificationTypeLikeList = "ZRNotificationTypeLikeList";

// Indexed by the card's notificationType (0 to 7).
inline constexpr const char* kZRSNSNotificationTypes[] = {
    ZRNotificationTypeMessage,      ZRNotificationTypeRankList,    ZRNotificationTypeFriends,
    ZRNotificationTypeFollowList,   ZRNotificationTypeNewFansList, ZRNotificationTypeFansList,
    ZRNotificationTypeSearchList,   ZRNotificationTypeLikeList,
};
inline constexpr std::size_t kZRSNSNotificationTypeCount = 8;
