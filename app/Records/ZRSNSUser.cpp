/*
 * Describes another user's profile to the JSON mapper, which does the reading and the writing.
 * fromJson and toJson are thin wrappers that rely on the one property table in schema(), so a
 * field missing from that table is neither read from a reply nor written back. The nickname alone
 * gets extra treatment on the way in, through a hook that runs as properties are set.
 */
#include "app/Records/ZRSNSUser.h"

#include "app/Category/StringHelper.h"
#include "phone/store/JsonMapper.h"

const phone::Schema& ZRSNSUser::schema() {
    // The table is built on the first call and shared afterwards; C++ makes that first
    // initialisation happen once even when several threads arrive together. No primary key or
    // index is declared, as these objects live only in memory. A new field needs a property line
    // here besides its member in the class. The five renamed counters and flags use the API's
    // words: a reply with "beFollow" 12 sets fansCount to 12, and toJson writes it under
    // "beFollow" again. Properties without an entry in jsonKeys use their own name as the key.
    static const phone::Schema s = phone::SchemaBuilder<ZRSNSUser>("ZRSNSUser")
                                       .property("accountId", &ZRSNSUser::accountId)
                                       .property("nickName", &ZRSNSUser::nickName)
                                       .property("sex", &ZRSNSUser::sex)
                                       .property("age", &ZRSNSUser::age)
                                       .property("city", &ZRSNSUser::city)
                                       .property("country", &ZRSNSUser::country)
                                       .property("education", &ZRSNSUser::education)
                                       .property("birthday", &ZRSNSUser::birthday)
                                       .property("constellation", &ZRSNSUser::constellation)
                                       .property("userFace", &ZRSNSUser::userFace)
                                       .property("height", &ZRSNSUser::height)
                                       .property("weight", &ZRSNSUser::weight)
                                       .property("stepLength", &ZRSNSUser::stepLength)
                                       .property("phoneNumber", &ZRSNSUser::phoneNumber)
                                       .property("createTime", &ZRSNSUser::createTime)
                                       .property("updateTime", &ZRSNSUser::updateTime)
                                       .property("deviceNo", &ZRSNSUser::deviceNo)
                                       .property("deviceType", &ZRSNSUser::deviceType)
                                       .property("isOperating", &ZRSNSUser::isOperating)
                                       .property("iscompleteinfo", &ZRSNSUser::iscompleteinfo)
                                       .property("newUser", &ZRSNSUser::newUser)
                                       .property("cityId", &ZRSNSUser::cityId)
                                       .property("nextCityId", &ZRSNSUser::nextCityId)
                                       .property("cityName", &ZRSNSUser::cityName)
                                       .property("nextCityName", &ZRSNSUser::nextCityName)
                                       .property("vDistance", &ZRSNSUser::vDistance)
                                       .property("followTime", &ZRSNSUser::followTime)
                                       .property("cardCount", &ZRSNSUser::cardCount)
                                       .property("listValue", &ZRSNSUser::listValue)
                                       .property("followStatus", &ZRSNSUser::followStatus)
                                       .property("followCount", &ZRSNSUser::followCount)
                                       .property("fansCount", &ZRSNSUser::fansCount)
                                       .property("likedCount", &ZRSNSUser::likedCount)
                                       .property("isLike", &ZRSNSUser::isLike)
                                       .property("likeTime", &ZRSNSUser::likeTime)
                                       .property("ranking", &ZRSNSUser::ranking)
                                       .jsonKeys({{"cardCount", "cardNum"},
                                                  {"followStatus", "isFollow"},
                                                  {"followCount", "followed"},
                                                  {"fansCount", "beFollow"},
                                                  {"likedCount", "beLike"}})
                                       .jsonOnSet([](ZRSNSUser& u, const std::string& p) {
                                           // The hook is called with the property's name, not its
                                           // JSON key, so a comparison for a renamed field would
                                           // have to use, for example, "fansCount" rather than
                                           // "beFollow". The old nickname is moved into the helper
                                           // and its result assigned back, so the helper decides
                                           // what name is kept. The second argument does not read
                                           // nickName, so the move cannot disturb it; it joins the
                                           // class name and the accountId held at that moment, and
                                           // account "42" gives "ZRSNSUser 42".
                                           if (p == "nickName")
                                               u.nickName = StringHelper::nameFromReply(std::move(u.nickName),
                                                                                        "ZRSNSUser " + u.accountId);
                                       })
                                       .build();
    return s;
}

std::shared_ptr<ZRSNSUser> ZRSNSUser::fromJson(const phone::Json& object) {
    // The object is created by the mapper and handed over as a shared pointer, which is null when
    // the reply holds something other than an object, so callers test it before use.
    return phone::JsonMapper::fromJson<ZRSNSUser>(object);
}

// Writing uses the same key names as reading, so the output can be passed to fromJson again.
phone::Json ZRSNSUser::toJson() const { return phone::JsonMapper::toJson(*this); }
