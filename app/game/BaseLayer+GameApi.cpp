// The HUD's game API calls: "gameRun.shtml" turns the stored energy into distance along the
// route, "checkEnergy.shtml" fetches how far is left to run once the energy is spent. Both POST
// the form field "data" holding {"token": ..., "data": {}}; the session token comes from memory
// and is never logged (the log has the URL and the body's length).
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <memory>

#include "app/game/BaseLayer.h"
#include "app/game/GameConstants.h"
#include "app/game/GameMapInfoStore.h"
#include "app/game/GameReplyReader.h"
#include "app/game/MapLayer.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLUserDefault.h"
#include "quillon/network/QLHttpClient.h"
#include "quillon/network/QLHttpRequest.h"
#include "quillon/network/QLHttpResponse.h"
#include "quillon/ui/UIText.h"

namespace {

// {"token": token, "data": {}}, compact.
std::string requestJson(const std::string& token) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("token");
    writer.String(token.data(), static_cast<rapidjson::SizeType>(token.size()));
    writer.Key("data");
    writer.StartObject();
    writer.EndObject();
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

// application/x-www-form-urlencoded: letters, digits and "-._*" stay, a space is "+", every
// other byte is %XX, so a token holding "&", "=", "+" or "%" cannot change the form's fields.
std::string formEncoded(const std::string& value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size() * 3);
    for (unsigned char c : value) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '*') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// https, or http to this machine only (the development and test servers).
bool isAllowedGameUrl(const std::string& url) {
    if (url.rfind("https://", 0) == 0) return true;
    if (url.rfind("http://", 0) != 0) return false;
    const std::string rest = url.substr(7);
    for (const char* host : {"127.0.0.1", "localhost", "[::1]"}) {
        const std::string h = host;
        if (rest.compare(0, h.size(), h) == 0 && (rest.size() == h.size() || rest[h.size()] == ':' || rest[h.size()] == '/'))
            return true;
    }
    return false;
}

// The body as text of its own length (it has no terminator).
std::string bodyOf(quillon::network::HttpResponse* response) {
    const std::vector<char>* data = response->getResponseData();
    return data ? std::string(data->data(), data->size()) : std::string();
}

}  // namespace

std::string BaseLayer::apiBaseUrl() const { return kGameApiBaseUrl() + "i"; }

std::string BaseLayer::buildApiUrl(const std::string& name) const { return apiBaseUrl() + kGameApiVersionPath + name; }

void BaseLayer::sendGameRequest(const std::string& json, const std::string& url,
                                void (BaseLayer::*handler)(quillon::network::HttpClient*, quillon::network::HttpResponse*)) {
    auto* client = quillon::network::HttpClient::getInstance();
    if (!isAllowedGameUrl(url) || !client) {
        quillon::log("request refused (the game API needs https): %s", url.c_str());
        // The reply handler runs as for a failed exchange, so the loading indicator goes.
        (this->*handler)(client, nullptr);
        return;
    }
    const std::string body = "data=" + formEncoded(json);
    auto* request = new quillon::network::HttpRequest();
    request->setUrl(url.c_str());
    request->setRequestType(quillon::network::HttpRequest::Type::POST);
    std::weak_ptr<int> alive = alive_;
    request->setResponseCallback([this, alive, handler](quillon::network::HttpClient* c, quillon::network::HttpResponse* r) {
        if (alive.expired()) return;
        (this->*handler)(c, r);
    });
    request->setRequestData(body.data(), body.size());
    quillon::log("request  url %s", url.c_str());
    quillon::log("post Data: %zu bytes", body.size());
    client->send(request);
    request->release();
}

void BaseLayer::requestGameRun() {
    const std::string token = mapLayer_ ? mapLayer_->getToken() : std::string();
    showLoading();
    sendGameRequest(requestJson(token), buildApiUrl("gameRun.shtml"), &BaseLayer::onGameRunResponse);
}

void BaseLayer::onGameRunResponse(quillon::network::HttpClient*, quillon::network::HttpResponse* response) {
    hideLoading();
    if (!response || response->getResponseCode() != 200) {
        if (response) quillon::log("Error: %d", static_cast<int>(response->getResponseCode()));
        showTips("网络出现异常，请稍后尝试!");
        return;
    }
    const std::string body = bodyOf(response);
    quillon::log("Response message: %zu bytes", body.size());
    // A reply that does not read (not JSON, nested too deep) is refused whole; a number out of
    // range such as 5e308 costs only its own member.
    const GameRunReply reply = GameReplyReader::readRun(body);
    if (reply.kind == GameRunReply::Kind::Unreadable) {
        showTips("服务器出现异常，请稍后尝试!");
        return;
    }
    if (reply.kind == GameRunReply::Kind::Failed) {
        if (!reply.message.empty()) showTips(reply.message);
        return;
    }
    if (!reply.runDistance) return;
    const int runDistance = *reply.runDistance;
    quillon::log("runDistance: %d", runDistance);
    if (runDistance <= 0 || !mapLayer_ || !reply.hasRoute) return;
    if (reply.tRanking) quillon::log("tranking: %d", *reply.tRanking);
    if (reply.exceed) quillon::log("exceed: %f", *reply.exceed);
    if (reply.days) {
        quillon::log("days: %d", *reply.days);
        if (reply.cityId != -1) {
            auto record = std::make_unique<ArrialCity>();
            record->cityId = reply.cityId;
            record->days = *reply.days;
            record->exceed = reply.exceed.value_or(0);
            record->tRanking = reply.tRanking.value_or(0);
            mapLayer_->addArrialCity(std::move(record));
        }
    }
    // Without an energy in the reply the stored energy stands.
    const int energy = reply.energyValue.value_or(mapLayer_->getEnergyValue());
    if (reply.energyValue) energyText_->setString(intToString(energy));
    mapLayer_->setEnergyValue(energy);
    mapLayer_->runDistance(runDistance);
    if (energy == 0) {
        sendGameRequest(requestJson(mapLayer_->getToken()), buildApiUrl("checkEnergy.shtml"),
                        &BaseLayer::onCheckEnergyResponse);
    }
    quillon::log("cityId: %d, nextCityId: %d, vDistance: %d, energyvalue: %d", reply.cityId, reply.nextCityId,
                 reply.vDistance, energy);
}

void BaseLayer::onCheckEnergyResponse(quillon::network::HttpClient*, quillon::network::HttpResponse* response) {
    auto* defaults = quillon::UserDefault::getInstance();
    if (!response || response->getResponseCode() != 200) {
        if (response) quillon::log("Error: %d", static_cast<int>(response->getResponseCode()));
        defaults->setStringForKey("check_energy_reslut", "");
        return;
    }
    const std::string body = bodyOf(response);
    quillon::log("onCheckEnergy Response message %zu bytes", body.size());
    const CheckEnergyReply reply = GameReplyReader::readCheckEnergy(body);
    if (reply.kind == CheckEnergyReply::Kind::Failed) {
        if (!reply.message.empty()) showTips(reply.message);
        defaults->setStringForKey("check_energy_reslut", "");
        return;
    }
    if (reply.kind != CheckEnergyReply::Kind::Hint) return;
    const std::string sentence = "跑步可以收集能量，大约再跑" + reply.info + "就可以到" + reply.city + "了!";
    defaults->setStringForKey("check_energy_reslut", sentence);
    quillon::log("add energy: %s", sentence.c_str());
}
