/*
 * Turns the text of two server replies and of the companions' file into plain structs, touching
 * neither the scene nor the network. Each reader parses into a local document, tests for the
 * failure status where the reply can carry one, then copies out the members it wants, so nothing
 * returned points into the parsed JSON. The small member helpers do the type checks: a member that
 * is absent or of another type becomes an empty optional or null, and the reader picks the
 * default. The reply kind is raised step by step, so an early return leaves the furthest stage
 * that was reached.
 */
#include "app/game/GameReplyReader.h"

#include <rapidjson/document.h>
#include <rapidjson/error/error.h>

#include "quillon/base/QLConsole.h"
#include "quillon/base/QLJsonText.h"

namespace {

// The text as one JSON object; false (logged) when it is none. A number past a double costs its
// own member only: the rest of the reply (a reached city) still counts.
bool readObject(rapidjson::Document& doc, const std::string& text, const char* source) {
    quillon::utils::JsonParseFailure failure;
    if (!quillon::utils::parseJsonText(doc, text, source, failure, quillon::utils::JsonOutOfRange::NullValue)) {
        quillon::log(" parse error: %d ", failure.code);
        quillon::log("%s", failure.detail.c_str());
        return false;
    }
    // Valid JSON such as [] or 5 gets this far too. The helpers below call FindMember, which
    // RapidJSON allows on objects only, so the readers may go on only after a true here.
    if (doc.IsObject()) return true;
    quillon::log("%s: refused, not a JSON object", source);
    return false;
}

// The pointer leads into the parsed document and is good only while that document lives. `v` must
// itself be an object.
const rapidjson::Value* objectMember(const rapidjson::Value& v, const char* name) {
    auto it = v.FindMember(name);
    return it != v.MemberEnd() && it->value.IsObject() ? &it->value : nullptr;
}

std::optional<int> intMember(const rapidjson::Value& v, const char* name) {
    auto it = v.FindMember(name);
    // IsInt is strict: 3000000000 does not fit an int and "12" in quotes is a string, so both
    // count as absent rather than being cut down or converted.
    if (it == v.MemberEnd() || !it->value.IsInt()) return std::nullopt;
    return it->value.GetInt();
}

std::optional<std::string> stringMember(const rapidjson::Value& v, const char* name) {
    auto it = v.FindMember(name);
    if (it == v.MemberEnd() || !it->value.IsString()) return std::nullopt;
    // The length is passed along so that text with an embedded zero character is not cut short
    // there.
    return std::string(it->value.GetString(), it->value.GetStringLength());
}

// "result"."status" -1: the call failed; `message` gets "result"."msg" when there is one.
bool statusIsFailure(const rapidjson::Value& root, std::string& message) {
    const rapidjson::Value* result = objectMember(root, "result");
    // An empty optional never equals -1, so a reply with no status, or with one that is not an
    // int, is not taken for a failure.
    if (!result || intMember(*result, "status") != -1) return false;
    message = stringMember(*result, "msg").value_or("");
    return true;
}

}  // namespace

// A document that cannot be read returns the untouched reply, whose kind is Unreadable. Callers
// have to look at `kind` before any other member.
GameRunReply GameReplyReader::readRun(const std::string& body) {
    GameRunReply reply;
    rapidjson::Document doc;
    if (!readObject(doc, body, "gameRun.shtml reply")) return reply;
    if (statusIsFailure(doc, reply.message)) {
        reply.kind = GameRunReply::Kind::Failed;
        return reply;
    }
    // Set before the members are looked up: {} is a Read reply without a distance or a route, not
    // an unreadable one.
    reply.kind = GameRunReply::Kind::Read;
    const rapidjson::Value* gameResult = objectMember(doc, "gameResult");
    if (!gameResult) return reply;
    reply.runDistance = intMember(*gameResult, "runDistance");
    const rapidjson::Value* route = objectMember(*gameResult, "accountRoute");
    if (!route) return reply;
    // Tells a route that is there but empty from no route at all; the ids alone could not, since
    // both cases leave them 0.
    reply.hasRoute = true;
    reply.cityId = intMember(*route, "cityId").value_or(0);
    reply.nextCityId = intMember(*route, "nextCityId").value_or(0);
    // The default is -1 and not 0, so a route without a distance stays apart from one that reports
    // 0.
    reply.vDistance = intMember(*route, "vDistance").value_or(-1);
    reply.tRanking = intMember(*route, "tRanking");
    if (auto e = route->FindMember("exceed"); e != route->MemberEnd() && e->value.IsNumber())
        reply.exceed = e->value.GetDouble();
    reply.days = intMember(*route, "days");
    reply.energyValue = intMember(*route, "energyValue");
    return reply;
}

CheckEnergyReply GameReplyReader::readCheckEnergy(const std::string& body) {
    CheckEnergyReply reply;
    rapidjson::Document doc;
    if (!readObject(doc, body, "checkEnergy.shtml reply")) return reply;
    if (statusIsFailure(doc, reply.message)) {
        reply.kind = CheckEnergyReply::Kind::Failed;
        return reply;
    }
    // The kind stays NoHint unless "info" is a string. A "city" without "info" is therefore
    // dropped, while an "info" without a city is still a hint.
    reply.kind = CheckEnergyReply::Kind::NoHint;
    const rapidjson::Value* check = objectMember(doc, "checkenergy");
    if (!check) return reply;
    auto info = stringMember(*check, "info");
    if (!info) return reply;
    reply.kind = CheckEnergyReply::Kind::Hint;
    reply.info = *info;
    reply.city = stringMember(*check, "city").value_or("下一座城市");
    return reply;
}

std::vector<std::unique_ptr<MapFriendInfo>> GameReplyReader::readCompanions(const std::string& text) {
    std::vector<std::unique_ptr<MapFriendInfo>> companions;
    if (text.empty()) {
        // A missing file reads as empty text: the code the JSON reader gives it.
        quillon::log("game_friends_show data parse error: %d ", static_cast<int>(rapidjson::kParseErrorDocumentEmpty));
        return companions;
    }
    rapidjson::Document doc;
    quillon::utils::JsonParseFailure failure;
    if (!quillon::utils::parseJsonText(doc, text, "game_friends_show", failure,
                                       quillon::utils::JsonOutOfRange::NullValue)) {
        quillon::log("game_friends_show data parse error: %d ", failure.code);
        quillon::log("%s", failure.detail.c_str());
        return companions;
    }
    // Unlike the two replies, a file that parses but has another shape gives an empty list without
    // a log line.
    if (!doc.IsObject()) return companions;
    auto list = doc.FindMember("show_friends");
    if (list == doc.MemberEnd() || !list->value.IsArray()) return companions;
    if (list->value.Size() > kMaxCompanions)
        quillon::log("game_friends_show: %u companions, the first %zu drawn", list->value.Size(), kMaxCompanions);
    for (const auto& entry : list->value.GetArray()) {
        // The cap counts companions built, not entries read. Entries that are not objects are
        // skipped below and take no place: with 3 such entries ahead of 100 good ones, all 100 are
        // still returned.
        if (companions.size() >= kMaxCompanions) break;
        if (!entry.IsObject()) continue;
        auto info = std::make_unique<MapFriendInfo>();
        // Each field falls back on its own, so an entry with a single bad member still gives a
        // companion; even {} gives one, with city 0 and next city 1.
        info->cityId = intMember(entry, "cityId").value_or(0);
        info->nextCityId = intMember(entry, "nextCityId").value_or(1);
        info->cityName = stringMember(entry, "cityName").value_or("");
        info->nickName = stringMember(entry, "nickName").value_or("");
        info->nextCityName = stringMember(entry, "nextCityName").value_or("");
        info->accountId = stringMember(entry, "accountId").value_or("");
        info->userFace = stringMember(entry, "userFace").value_or("");
        info->vDistance = intMember(entry, "vDistance").value_or(0);
        info->sex = intMember(entry, "sex").value_or(0);
        companions.push_back(std::move(info));
    }
    return companions;
}
