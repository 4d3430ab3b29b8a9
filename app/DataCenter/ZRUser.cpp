/*
 * Moves an account between its three forms: the server's JSON object, the database row and the
 * object in memory. The schema lists what the mapper and the database see, while the password is
 * copied in by hand and the token is left to the caller. A user read back from toJson output
 * therefore has both fields empty until they are set again.
 */
#include "app/DataCenter/ZRUser.h"

#include "app/Category/StringHelper.h"
#include "phone/store/JsonMapper.h"

const phone::Schema& ZRUser::schema() {
    // Built once, on the first call, and shared from then on. "weight" is bound to storedWeight
    // and not to weight(), so an unknown weight stays 0 in storage and the fallback of 60 is not
    // written.
    static const phone::Schema s = phone::SchemaBuilder<ZRUser>("ZRUser")
                                       .property("accountId", &ZRUser::accountId)
                                       .property("nickName", &ZRUser::nickName)
                                       .property("sex", &ZRUser::sex)
                                       .property("age", &ZRUser::age)
                                       .property("city", &ZRUser::city)
                                       .property("country", &ZRUser::country)
                                       .property("education", &ZRUser::education)
                                       .property("birthday", &ZRUser::birthday)
                                       .property("constellation", &ZRUser::constellation)
                                       .property("userFace", &ZRUser::userFace)
                                       .property("height", &ZRUser::height)
                                       .property("weight", &ZRUser::storedWeight)
                                       .property("stepLength", &ZRUser::stepLength)
                                       .property("phoneNumber", &ZRUser::phoneNumber)
                                       .property("createTime", &ZRUser::createTime)
                                       .property("updateTime", &ZRUser::updateTime)
                                       .property("deviceNo", &ZRUser::deviceNo)
                                       .property("deviceType", &ZRUser::deviceType)
                                       .property("isOperating", &ZRUser::isOperating)
                                       .property("iscompleteinfo", &ZRUser::iscompleteinfo)
                                       .property("newUser", &ZRUser::newUser)
                                       .primaryKey("accountId")
                                       .ignore("token")
                                       .ignore("passWord")
                                       .build();
    return s;
}

std::shared_ptr<ZRUser> ZRUser::fromJson(const phone::Json& userinfo) {
    auto user = phone::JsonMapper::fromJson<ZRUser>(userinfo);
    if (!user) return nullptr;
    user->nickName = StringHelper::nameFromReply(std::move(user->nickName), "ZRUser");
    // The mapper does not fill passWord, so it is read here. A missing, null or numeric value
    // leaves it empty.
    auto pw = userinfo.find("passWord");
    if (pw != userinfo.end() && pw->is_string()) user->passWord = pw->get<std::string>();
    return user;
}

// Names the same two members that schema() ignores; another secret member needs an entry in both
// places.
phone::Json ZRUser::toJson() const { return phone::JsonMapper::toJson(*this, {"passWord", "token"}); }
