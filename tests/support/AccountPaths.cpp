/*
 * Answers the user centre's requests from rows in the double's own database. Installing creates
 * the tables and registers one handler per path; a handler reads its parameters as text, checks
 * them, reads or changes rows and replies with a merged payload or a status 0 message.
 * Registration, login and platform login all end in the same session step, which keeps the token
 * in the account row and in the double's token list in step. A code has to be requested before a
 * phone registration or a password reset, because both look it up among the stored ones.
 */
#include "tests/support/AccountPaths.h"

#include <atomic>
#include <regex>

#include "phone/foundation/Base64.h"

namespace zestrel::testing {

namespace {
using Json = phone::Json;

// Can be run again at no cost, since existing tables and their rows are left alone. The seeding
// helpers call it too, so a test may add accounts or a version before or after the paths are
// installed.
void accountPathsSchema(ApiDouble& api) {
    api.db().exec(
        "CREATE TABLE IF NOT EXISTS account_users(accountId TEXT PRIMARY KEY, phone TEXT, pw TEXT, openid TEXT, "
        "user_type INTEGER, is_visitor INTEGER DEFAULT 0, nickName TEXT DEFAULT '', sex INTEGER DEFAULT 0, "
        "birthday TEXT DEFAULT '', height INTEGER DEFAULT 0, weight REAL DEFAULT 0, userFace TEXT DEFAULT '', "
        "iscompleteinfo INTEGER DEFAULT 0, token TEXT)");
    api.db().exec("CREATE TABLE IF NOT EXISTS account_codes(phone TEXT, code_type INTEGER, code TEXT)");
    api.db().exec("CREATE TABLE IF NOT EXISTS account_feedback(content TEXT, contact TEXT)");
    api.db().exec("CREATE TABLE IF NOT EXISTS account_version(body TEXT)");
}

// Evens out parameters that may come as strings or as numbers: 1 and "1" both give "1". A missing
// key, null, boolean, array or object gives an empty string, which the handlers treat as not sent.
std::string accountText(const Json& params, const char* key) {
    // The key has to be checked first, because operator[] on a const object has no defined result
    // for a key that is not there.
    if (!params.is_object() || !params.contains(key)) return {};
    const Json& v = params[key];
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number()) return v.dump();
    return {};
}

// The user centre answers its payload beside "result", not under "data".
ApiReply accountOk(const Json& payload = Json::object()) {
    ApiReply reply = ApiReply::ok(nullptr);
    for (auto it = payload.begin(); it != payload.end(); ++it) reply.body[it.key()] = it.value();
    return reply;
}

bool accountValidPhone(const std::string& phone) {
    // Eleven digits whose second is 3, 4, 5, 7 or 8, so a number starting with 13 passes and one
    // starting with 16 or 19 does not. Being static, the pattern is compiled once.
    static const std::regex rule("^1[34578][0-9]{9}$");
    return std::regex_match(phone, rule);
}

std::string accountNewId(const char* prefix) {
    // One counter serves all prefixes and the whole process, so numbers do not repeat between
    // kinds: "u1000" may be followed by "v1001". The atomic step gives two threads different
    // numbers.
    static std::atomic<int> next{1000};
    return std::string(prefix) + std::to_string(next++);
}

Json accountUserInfoRow(ApiDouble& api, const std::string& accountId) {
    auto row = api.db().queryOne("SELECT * FROM account_users WHERE accountId = ?", {accountId});
    // A null value, not an empty object, tells the caller that there is no such account.
    if (!row) return nullptr;
    const Json& r = *row;
    // The phone column is NULL for visitors and platform accounts and goes out as an empty string.
    // The profile flag becomes a boolean, while isVisitor stays the stored 0 or 1.
    return Json{{"accountId", r["accountId"]},
                {"nickName", r["nickName"]},
                {"sex", r["sex"]},
                {"birthday", r["birthday"]},
                {"height", r["height"]},
                {"weight", r["weight"]},
                {"userFace", r["userFace"]},
                {"phoneNumber", r["phone"].is_string() ? r["phone"] : Json("")},
                {"iscompleteinfo", r["iscompleteinfo"].get<int64_t>() != 0},
                {"isVisitor", r["is_visitor"]}};
}

// A fresh session token for the account; the old one stops working.
ApiReply accountSession(ApiDouble& api, const std::string& accountId) {
    auto old = api.db().queryOne("SELECT token FROM account_users WHERE accountId = ?", {accountId});
    // A row just inserted has a NULL token, so there is nothing to withdraw on a first session.
    if (old && (*old)["token"].is_string()) api.removeToken((*old)["token"].get<std::string>());
    const std::string token = "tok-" + accountNewId("s");
    // The token goes into the row as well as the double's list: the row is what links a
    // visitor_token to its account later on.
    api.db().exec("UPDATE account_users SET token = ? WHERE accountId = ?", {token, accountId});
    api.addToken(token, accountId);
    return accountOk({{"token", token}, {"userinfo", accountUserInfoRow(api, accountId)}});
}

// The visitor account a visitor_token names (empty when none or not a visitor).
std::string accountVisitorFor(ApiDouble& api, const Json& params) {
    const std::string token = accountText(params, "visitor_token");
    if (token.empty()) return {};
    // The is_visitor condition means that an account already upgraded is not found here, so a
    // second registration cannot take it over.
    auto row = api.db().queryOne("SELECT accountId FROM account_users WHERE token = ? AND is_visitor = 1", {token});
    return row ? (*row)["accountId"].get<std::string>() : std::string();
}

// Code type 0 belongs to registration and 1 to password reset, and a code stored for one does not
// match the other. The row is read and not deleted, so asking twice just adds an equal row.
bool accountCodeMatches(ApiDouble& api, const std::string& phone, int codeType, const std::string& code) {
    return api.db()
        .queryOne("SELECT code FROM account_codes WHERE phone = ? AND code_type = ? AND code = ?", {phone, codeType, code})
        .has_value();
}
}  // namespace

std::string addPhoneAccount(ApiDouble& api, const std::string& phone, const std::string& password, bool complete,
                            const std::string& nickName) {
    accountPathsSchema(api);
    const std::string id = accountNewId("u");
    // With complete false the profile is left empty: no name or birthday, and 0 for sex, height,
    // weight and the flag. No token is set either, so the account has no session until it logs in.
    api.db().exec(
        "INSERT INTO account_users(accountId, phone, pw, nickName, sex, birthday, height, weight, iscompleteinfo) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {id, phone, password, complete ? nickName : std::string(), complete ? 1 : 0, complete ? "1990" : "",
         complete ? 172 : 0, complete ? 65.0 : 0.0, complete ? 1 : 0});
    return id;
}

void setLatestVersion(ApiDouble& api, const Json& version) {
    accountPathsSchema(api);
    // Clearing the table first keeps it at one row at most, which matters because the version
    // check reads a row without any ordering. For a null version the table simply stays empty.
    api.db().exec("DELETE FROM account_version");
    if (!version.is_null()) api.db().exec("INSERT INTO account_version(body) VALUES (?)", {version.dump()});
}

Json accountUserInfo(ApiDouble& api, const std::string& accountId) { return accountUserInfoRow(api, accountId); }

// The handlers keep a reference to the double, so it must outlive any request they answer.
void installAccountPaths(ApiDouble& api) {
    accountPathsSchema(api);

    api.on(ApiDouble::userAPI("getvercode.shtml"), [&api](const ApiRequest& req) {
        const std::string phone = accountText(req.params, "phone");
        const std::string type = accountText(req.params, "code_type");
        if (!accountValidPhone(phone) || (type != "0" && type != "1")) return ApiReply::status(0, "手机号码格式错误");
        const bool known = api.db().queryOne("SELECT 1 AS x FROM account_users WHERE phone = ?", {phone}).has_value();
        // Registration needs an unknown phone and a reset a known one. The type was held to "0" or
        // "1" above, so std::stoi below cannot throw.
        if (type == "0" && known) return ApiReply::status(0, "该手机号已注册");
        if (type == "1" && !known) return ApiReply::status(0, "该手机号未注册");
        api.db().exec("INSERT INTO account_codes(phone, code_type, code) VALUES (?, ?, ?)",
                      {phone, std::stoi(type), kAccountSmsCode});
        return accountOk();
    });

    api.on(ApiDouble::userAPI("register.shtml"), [&api](const ApiRequest& req) {
        // Comes before the phone checks because a visitor sends no phone, password or code. The
        // new row keeps its phone NULL.
        if (accountText(req.params, "is_visitor") == "1") {
            const std::string id = accountNewId("v");
            api.db().exec("INSERT INTO account_users(accountId, is_visitor, nickName) VALUES (?, 1, '')", {id});
            return accountSession(api, id);
        }
        const std::string phone = accountText(req.params, "phone");
        const std::string pw = accountText(req.params, "pw");
        if (!accountValidPhone(phone) || pw.empty()) return ApiReply::status(0, "参数错误");
        if (!accountCodeMatches(api, phone, 0, accountText(req.params, "vercode"))) return ApiReply::status(0, "验证码错误");
        // Checked again although the code request refuses known phones: a code stored earlier
        // still matches after the phone has been registered.
        if (api.db().queryOne("SELECT 1 AS x FROM account_users WHERE phone = ?", {phone})) {
            return ApiReply::status(0, "该手机号已注册");
        }
        // A visitor who registers keeps the account (and its data) under the new phone.
        std::string id = accountVisitorFor(api, req.params);
        if (!id.empty()) {
            // The account id does not change, so one that began as "v1001" keeps that prefix as a
            // full account. The session step then replaces the visitor's token.
            api.db().exec("UPDATE account_users SET phone = ?, pw = ?, is_visitor = 0 WHERE accountId = ?", {phone, pw, id});
        } else {
            id = accountNewId("u");
            api.db().exec("INSERT INTO account_users(accountId, phone, pw) VALUES (?, ?, ?)", {id, phone, pw});
        }
        return accountSession(api, id);
    });

    api.on(ApiDouble::userAPI("login.shtml"), [&api](const ApiRequest& req) {
        // Matching both in one query gives an unknown phone and a wrong password the same reply.
        // Visitor rows cannot match, even when no parameters are sent, since NULL does not equal
        // an empty string in SQL.
        auto row = api.db().queryOne("SELECT accountId FROM account_users WHERE phone = ? AND pw = ?",
                                     {accountText(req.params, "phone"), accountText(req.params, "pw")});
        if (!row) return ApiReply::status(0, "手机号或密码错误");
        return accountSession(api, (*row)["accountId"].get<std::string>());
    });

    api.on(ApiDouble::userAPI("oauth.shtml"), [&api](const ApiRequest& req) {
        const std::string openid = accountText(req.params, "openid");
        const std::string type = accountText(req.params, "user_type");
        if (openid.empty() || accountText(req.params, "access_token").empty() ||
            (type != "1" && type != "2" && type != "3")) {
            return ApiReply::status(0, "授权信息错误");
        }
        auto row = api.db().queryOne("SELECT accountId FROM account_users WHERE openid = ? AND user_type = ?",
                                     {openid, std::stoi(type)});
        // A returning platform user gets a new session with the stored profile; the name, picture
        // and sex in the request are not applied.
        if (row) return accountSession(api, (*row)["accountId"].get<std::string>());
        std::string id = accountVisitorFor(api, req.params);
        const std::string sex = accountText(req.params, "sex");
        // An array, so both branches below bind the same values by index, with text and integers
        // keeping their types. Sex is 2 for "2" and 1 for anything else, a missing value included.
        const Json values = {openid, std::stoi(type), accountText(req.params, "nikeName"),
                             accountText(req.params, "userFace"), sex == "2" ? 2 : 1};
        if (!id.empty()) {
            api.db().exec("UPDATE account_users SET openid = ?, user_type = ?, nickName = ?, userFace = ?, sex = ?, "
                          "is_visitor = 0 WHERE accountId = ?",
                          {values[0], values[1], values[2], values[3], values[4], id});
        } else {
            id = accountNewId("u");
            api.db().exec("INSERT INTO account_users(accountId, openid, user_type, nickName, userFace, sex) "
                          "VALUES (?, ?, ?, ?, ?, ?)",
                          {id, values[0], values[1], values[2], values[3], values[4]});
        }
        return accountSession(api, id);
    });

    // The new password goes in the body: a query (GET) is refused, so no URL ever holds it.
    api.on(ApiDouble::userAPI("resetpw.shtml"), [&api](const ApiRequest& req) {
        if (req.method != "POST") return ApiReply::status(0, "请求方式错误");
        const std::string phone = accountText(req.params, "phone");
        const std::string pw = accountText(req.params, "pw");
        // The phone's format needs no check here, since a type 1 code is stored only for a phone
        // that already has an account.
        if (pw.empty() || !accountCodeMatches(api, phone, 1, accountText(req.params, "vercode"))) {
            return ApiReply::status(0, "验证码错误");
        }
        api.db().exec("UPDATE account_users SET pw = ? WHERE phone = ?", {pw, phone});
        return accountOk();
    });

    api.on(ApiDouble::userAPI("updateUserFace.shtml"), [&api](const ApiRequest& req) {
        auto bytes = phone::Base64::decode(accountText(req.params, "userFace"));
        // Accepts data that starts with FF D8, the JPEG start marker. The casts are needed where
        // char is signed: the byte FF would otherwise compare as -1 and not as 255. The size test
        // comes before the indexing.
        if (!bytes || bytes->size() < 3 || static_cast<unsigned char>((*bytes)[0]) != 0xFF ||
            static_cast<unsigned char>((*bytes)[1]) != 0xD8) {
            return ApiReply::status(0, "图片格式错误");
        }
        // The counter gives a new address for every upload, even of the same picture. The image
        // bytes themselves are not kept.
        const std::string url = "https://img.zestrel.example/face/" + req.userId + "-" + accountNewId("f") + ".jpg";
        api.db().exec("UPDATE account_users SET userFace = ? WHERE accountId = ?", {url, req.userId});
        return accountOk({{"userFace", url}});
    });

    api.on(ApiDouble::userAPI("checkNick.shtml"), [&api](const ApiRequest& req) {
        // Leaves out the caller's own row, so keeping one's present nickname does not count as a
        // clash.
        auto row = api.db().queryOne("SELECT 1 AS x FROM account_users WHERE nickName = ? AND accountId <> ?",
                                     {accountText(req.params, "nickName"), req.userId});
        return accountOk({{"isUserd", row ? 1 : 0}});
    });

    api.on(ApiDouble::userAPI("updateinfo.shtml"), [&api](const ApiRequest& req) {
        Json info = req.params.is_object() && req.params.contains("userinfo") ? req.params["userinfo"] : Json();
        // The profile may come as an object or as a string holding JSON. Parsing with exceptions
        // off turns bad text into a discarded value, which the object check below refuses like any
        // other wrong type.
        if (info.is_string()) info = Json::parse(info.get<std::string>(), nullptr, false);
        if (!info.is_object()) return ApiReply::status(0, "参数错误");
        const std::string sex = accountText(info, "sex");
        // An empty userFace keeps the stored picture, which is why it is bound twice, once for the
        // test and once for the value. The other fields are overwritten even when absent: a
        // missing height becomes 0 and a missing name an empty string.
        api.db().exec(
            "UPDATE account_users SET nickName = ?, birthday = ?, sex = ?, height = ?, weight = ?, userFace = "
            "CASE WHEN ? = '' THEN userFace ELSE ? END, iscompleteinfo = 1 WHERE accountId = ?",
            {accountText(info, "nickName"), accountText(info, "birthday"), sex.empty() ? 0 : std::stoi(sex),
             std::atoi(accountText(info, "height").c_str()), std::atof(accountText(info, "weight").c_str()),
             accountText(info, "userFace"), accountText(info, "userFace"), req.userId});
        auto token = api.db().queryOne("SELECT token FROM account_users WHERE accountId = ?", {req.userId});
        return accountOk({{"token", token ? (*token)["token"] : Json(req.token.value_or(""))},
                             {"userinfo", accountUserInfoRow(api, req.userId)}});
    });

    api.on(ApiDouble::userAPI("feedback.shtml"), [&api](const ApiRequest& req) {
        api.db().exec("INSERT INTO account_feedback(content, contact) VALUES (?, ?)",
                      {accountText(req.params, "content"), accountText(req.params, "contact")});
        return accountOk();
    });
    api.allowWithoutToken(ApiDouble::userAPI("feedback.shtml"));

    api.on(ApiDouble::userAPI("logout.shtml"), [&api](const ApiRequest& req) {
        // Only the double's list changes; the row keeps the old token text until the next session
        // replaces it.
        if (req.token) api.removeToken(*req.token);
        return accountOk();
    });

    // The reply carries no new token, and the stored one stays as it is.
    api.on(ApiDouble::userAPI("reflushtoken.shtml"), [](const ApiRequest&) { return accountOk(); });

    api.on(ApiDouble::userAPI("versionCheck.shtml"), [&api](const ApiRequest& req) {
        auto row = api.db().queryOne("SELECT body FROM account_version");
        if (!row) return accountOk();
        Json version = Json::parse((*row)["body"].get<std::string>());
        const long long sent = std::atoll(accountText(req.params, "version").c_str());
        // Offers a build only when it is newer: with versionId 12 stored, a client sending 11 gets
        // it and one sending 12 does not. A missing version counts as 0, because atoll gives 0 for
        // empty text.
        if (std::atoll(accountText(version, "versionId").c_str()) <= sent) return accountOk();
        return accountOk({{"version", version}});
    });
    // The version check may come before any login.
    api.allowWithoutToken(ApiDouble::userAPI("versionCheck.shtml"));
}

}  // namespace zestrel::testing
