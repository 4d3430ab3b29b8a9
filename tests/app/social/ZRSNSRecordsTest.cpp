/*
 * Exercises the conversion of user records from JSON and back, the cut of names that arrive too
 * long, and the ids of new unread messages. Each test feeds literal JSON or default objects, with
 * no server and no login.
 */
#include <gtest/gtest.h>

#include "app/DataCenter/ZRUser.h"
#include "app/Records/ZRSNSUser.h"
#include "app/Records/ZRUnreadMessage.h"

using phone::Json;

TEST(ZRSNSRecords, UserMapsTheFiveRenamedKeysBothWaysAndDropsSecrets) {
    const Json object = {{"accountId", "u42"}, {"nickName", "小跑"}, {"sex", 2}, {"birthday", "1991-03-02"},
                         {"isFollow", 3}, {"cardNum", 12}, {"followed", 5}, {"beFollow", 7}, {"beLike", 9},
                         {"isLike", true}, {"likeTime", 1497499200123.0}, {"vDistance", 5400},
                         {"passWord", "secret"}, {"token", "tok"}};
    auto user = ZRSNSUser::fromJson(object);
    ASSERT_TRUE(user);
    EXPECT_EQ(user->followStatus, 3);
    EXPECT_EQ(user->cardCount, 12);
    EXPECT_EQ(user->followCount, 5);
    EXPECT_EQ(user->fansCount, 7);
    EXPECT_EQ(user->likedCount, 9);
    EXPECT_TRUE(user->isLike);
    EXPECT_EQ(user->weight, 0);  // as stored, no default
    EXPECT_EQ(user->ranking, 0);

    // Writing uses the wire names again: cardCount leaves as cardNum and followStatus as isFollow,
    // while the password and token that came in are not written.
    const Json back = user->toJson();
    for (const char* key : {"cardNum", "isFollow", "followed", "beFollow", "beLike", "vDistance", "nickName"}) {
        EXPECT_TRUE(back.contains(key)) << key;
    }
    for (const char* key : {"cardCount", "followStatus", "passWord", "token"}) EXPECT_FALSE(back.contains(key)) << key;
    auto again = ZRSNSUser::fromJson(back);
    ASSERT_TRUE(again);
    // Comparing the two JSON forms covers all written fields at once, so a key that is written but
    // not read back would show here.
    EXPECT_EQ(again->toJson(), back);

    EXPECT_EQ(ZRSNSUser::fromJson(Json::array()), nullptr);
}

// A label lays out the whole name it is given (a 10 KB name took seconds in the fans cell):
// a name from a reply is cut to 64 characters, on a character's boundary.
TEST(ZRSNSRecords, ALongNicknameFromAReplyIsCut) {
    std::string huge;
    for (int i = 0; i < 5000; ++i) huge += "跑";
    auto user = ZRSNSUser::fromJson(Json{{"accountId", "7"}, {"nickName", huge}});
    ASSERT_TRUE(user);
    // The character takes three bytes in UTF-8, so 64 characters are 192 bytes.
    EXPECT_EQ(user->nickName, huge.substr(0, 64 * 3));
    // The emoji is the 64th character but four bytes long, so the kept name is 67 bytes; a cut
    // counted in bytes would split it.
    const std::string mixed = std::string(63, 'a') + "😀b";
    EXPECT_EQ(ZRSNSUser::fromJson(Json{{"nickName", mixed}})->nickName, std::string(63, 'a') + "😀");
    EXPECT_EQ(ZRSNSUser::fromJson(Json{{"nickName", "小明"}})->nickName, "小明");
    EXPECT_EQ(ZRUser::fromJson(Json{{"nickName", huge}})->nickName, huge.substr(0, 64 * 3));
}

TEST(ZRSNSRecords, UnreadMessagesDrawFreshIds) {
    ZRUnreadMessage a, b;
    EXPECT_EQ(a.messageId.size(), 49u);
    EXPECT_NE(a.messageId, b.messageId);
}
