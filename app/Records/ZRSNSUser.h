#pragma once
// Another user as the social API describes him: the public profile fields of ZRUser under the
// same names and keys, and the social ones. Built from a reply's user object and written back
// by the JSON mapper; never stored, and it holds no password and no token.
#include <cstdint>
#include <memory>
#include <string>

#include "phone/foundation/Json.h"
#include "phone/store/Object.h"
#include "phone/store/Schema.h"

class ZRSNSUser : public phone::Object {
    PHONE_RECORD(ZRSNSUser)
public:
    std::string accountId;
    std::string nickName;
    int64_t sex = 0;  // 1 man, 2 woman
    int64_t age = 0;
    std::string city;
    std::string country;
    std::string education;
    std::string birthday;  // begins with the four-digit birth year
    std::string constellation;
    std::string userFace;
    int64_t height = 0;
    double weight = 0;
    std::string stepLength;
    std::string phoneNumber;
    std::string createTime;
    std::string updateTime;
    std::string deviceNo;
    int64_t deviceType = 0;
    int64_t isOperating = 0;
    bool iscompleteinfo = false;
    bool newUser = false;

    int64_t cityId = 0;
    int64_t nextCityId = 0;
    std::string cityName;
    std::string nextCityName;
    int64_t vDistance = 0;
    int64_t followTime = 0;
    int64_t cardCount = 0;     // "cardNum"
    int64_t listValue = 0;     // days of continuous check-ins in a ranking row
    int64_t followStatus = 0;  // "isFollow": 0 none, 1 followed, 2 a fan, 3 mutual
    int64_t followCount = 0;   // "followed"
    int64_t fansCount = 0;     // "beFollow"
    int64_t likedCount = 0;    // "beLike"
    bool isLike = false;
    double likeTime = 0;       // ms since 1970
    int64_t ranking = 0;

    static const phone::Schema& schema();

    // nullptr for anything but an object; missing keys keep their zero values.
    static std::shared_ptr<ZRSNSUser> fromJson(const phone::Json& object);
    phone::Json toJson() const;
};
