#pragma once
// The logged-in account: session token, account id and profile. Built from the server's
// "userinfo" object; its JSON form (the login state's "ZRUserInfo") uses the same names.
//
// `token` and `passWord` are members only: they are not declared to the database or the JSON
// mapper, so no database row and no JSON form ever holds them.
#include <memory>
#include <string>

#include "phone/foundation/Json.h"
#include "phone/store/Object.h"
#include "phone/store/Schema.h"

class ZRUser : public phone::Object {
    PHONE_RECORD(ZRUser)
public:
    std::string token;
    std::string accountId;  // primary key; names the user's folder
    std::string nickName;
    int64_t sex = 0;        // 1 male; the app writes 2 for female
    int64_t age = 0;
    std::string city;
    std::string country;
    std::string education;
    std::string birthday;   // birth year, "1990"
    std::string constellation;
    std::string userFace;   // avatar URL
    int64_t height = 0;     // cm; 0 unknown
    double storedWeight = 0;  // the "weight" property as stored; read it through weight()
    std::string stepLength;
    std::string phoneNumber;
    std::string passWord;   // in memory only
    std::string createTime; // "yyyy-MM-dd"
    std::string updateTime;
    std::string deviceNo;
    int64_t deviceType = 0;
    int64_t isOperating = 0;
    bool iscompleteinfo = false;
    bool newUser = false;

    // Body weight in kg; 60 when none is stored (0).
    double weight() const { return storedWeight == 0 ? 60 : storedWeight; }
    void setWeight(double kg) { storedWeight = kg; }

    static const phone::Schema& schema();

    // A user from a "userinfo" object; nullptr for anything but an object. passWord is taken
    // into memory; the token is set by the caller from the reply's top level.
    static std::shared_ptr<ZRUser> fromJson(const phone::Json& userinfo);
    // The JSON form for the login state: every property, never the password or the token.
    phone::Json toJson() const;
};
