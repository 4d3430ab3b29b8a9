// The card service's shared instance, its installation in the data service and the reply
// readers its areas share. The areas live beside it: +Catalogue (catalogue and record queries),
// +CheckIn, +Sync, +Deletion, +Custom, +Common and +Target.
#include "app/Services/ZRCardService.h"
#include "app/Services/ZRCardService+Internal.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

#include "app/Category/DictionaryHelper.h"
#include "app/Category/ZRDateHelper.h"
#include "app/DataCenter/ZRAPICache.h"
#include "app/DataCenter/ZRAPIOutbox.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/Foundation/ZRAppConfig.h"
#include "app/Foundation/ZRHTTPManager.h"
#include "app/Records/ZRRunningResult.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/Records/ZRCardResult.h"
#include "app/Records/ZRCardSchedule.h"
#include "app/Records/ZRCardTarget.h"
#include "app/Records/ZRCardTargetRecord.h"
#include "app/Records/ZRCommonCard.h"
#include "app/Records/ZRCustomCard.h"
#include "app/Records/ZRDailyCard.h"
#include "app/Records/ZRSyncInfo.h"
#include "app/Records/ZRWalkResult.h"
#include "app/Records/ZRWeightResult.h"
#include "phone/foundation/Logger.h"
#include "phone/foundation/RunLoop.h"

namespace zrcards {

std::string today() { return ZRDateHelper::sharedHelper().dayStringWithDate(phone::Date::now()); }

std::optional<std::string> replyDataString(const phone::Json& reply, const std::string& key) {
    auto data = DictionaryHelper::zr_dictionaryForKey(reply, "data");
    if (!data) return std::nullopt;
    auto text = DictionaryHelper::zr_stringForKey(*data, key);
    if (!text || text->empty()) return std::nullopt;
    return text;
}

phone::Json gameResultOf(const phone::Json& reply) {
    auto data = DictionaryHelper::zr_dictionaryForKey(reply, "data");
    if (!data) return nullptr;
    return DictionaryHelper::zr_dictionaryForKey(*data, "game_result").value_or(phone::Json());
}

bool refuseWithoutDatabase(const std::function<void(const phone::Error&)>& failure) {
    if (db()) return false;
    phone::Logger::shared().error("数据库尚未初始化, 请先登录!");
    if (failure) {
        phone::Error error(ZRHTTPManager::kAPIErrorDomain, -1, "数据库尚未初始化, 请先登录!");
        phone::RunLoop::main().post([failure, error] { failure(error); });
    }
    return true;
}

bool switchWalkCard(bool enable) {
    auto change = std::make_shared<ZRCardService::WalkCardSwitch>();
    change->enable = enable;
    ZRCardService::kWalkCardEnableNotification.post(change);
    return change->stored;
}

void post(const std::string& path, const phone::Json& params, ZRHTTPManager::Success success,
          ZRHTTPManager::Failure failure) {
    ZRHTTPManager::sharedManager().POSTWithURL(ZRAppConfig::apiWithString(path), params, std::move(success),
                                               std::move(failure));
}

}  // namespace zrcards

using zrcards::db;

namespace {

// Whether key `a` may be key `b` with a byte or a few damaged. The ids the app makes differ from
// one another in about 15 of their 16 random digits; one that a flipped bit or byte changed
// differs from its own in that byte.
bool isDamagedCopyOf(const std::string& a, const std::string& b) {
    constexpr size_t kMostBytesDamaged = 3;
    if (a.size() != b.size() || a == b) return false;
    size_t differ = 0;
    for (size_t i = 0; i < a.size() && differ <= kMostBytesDamaged; ++i) differ += a[i] != b[i];
    return differ <= kMostBytesDamaged;
}

// Check-ins only the phone had that a damaged file broke apart, by the keys of their records:
// results whose calendar card is gone, cards whose result is gone. A result and a card whose keys
// are one key, one of them damaged, are one check-in (one of its rows came over under the damaged
// key), lost once. One whose request is kept to be sent again is not lost: it reaches the server,
// and the history gives it back.
struct BrokenCheckIns {
    std::vector<std::string> withoutCard, withoutResult;

    size_t lost(const std::set<std::string>& sending) const {
        std::vector<std::string> cards = withoutResult;
        size_t count = 0;
        for (const auto& result : withoutCard) {
            auto card = std::find_if(cards.begin(), cards.end(), [&](const std::string& c) { return isDamagedCopyOf(result, c); });
            if (card == cards.end()) {
                count += !sending.count(result);
                continue;
            }
            // A request kept is kept under the check-in's own key, which one of the two holds.
            count += !sending.count(*card) && !sending.count(result);
            cards.erase(card);
        }
        for (const auto& card : cards) count += !sending.count(card);
        return count;
    }
};

}  // namespace

ZRCardService& ZRCardService::sharedService() {
    static ZRCardService service;
    return service;
}

void ZRCardService::installInDataService() {
    auto& ds = ZRDataService::sharedService();
    ds.registerRecordTypes({&ZRCalendarCard::schema(), &ZRCardResult::schema(), &ZRCardTarget::schema(),
                            &ZRCardTargetRecord::schema(), &ZRWalkResult::schema(), &ZRWeightResult::schema(), &ZRDailyCard::schema(), &ZRSyncInfo::schema(),
                            &ZRCustomCard::schema(), &ZRCardSchedule::schema(), &ZRCommonCard::schema()});
    // Run cards carry their runs, so the run records live in the same database.
    ds.registerRecordTypes(ZRRunningResult::recordSchemas());
    ds.setStartupWork([](std::optional<uint64_t>) { ZRCardService::sharedService().checkCardResult(); });
    // A rebuilt database asks for the whole history again: what the damage took comes back.
    ds.setTypesLeftOutOfSalvage({&ZRSyncInfo::schema()});
    ds.setRebuildWork([](const ZRDataService::Salvage& salvaged) { ZRCardService::sharedService().reportDamage(salvaged); });
    ZRAPIOutbox::shared().setCachedResultHandler([](const std::string& cacheId, const std::string& serverId) {
        auto& cards = ZRCardService::sharedService();
        if (!cards.getCardWithResultId(cacheId)) return;
        // The outbox has let the request go: the id is kept in memory until the disk takes it,
        // or the check-in could never be deleted on the server. Nobody asked for the replay, so
        // the user is not told.
        cards.storeOrHold(
            [cacheId, serverId](phone::ObjectStore& store) {
                if (auto card = store.objectForPrimaryKey<ZRCalendarCard>(cacheId)) {
                    card->serverResultId = serverId;
                }
                if (auto result = store.objectForPrimaryKey<ZRCardResult>(cacheId)) {
                    result->serverResultId = serverId;
                    result->uploadStatus = ZRUploadStatus::kUploaded;
                }
            },
            nullptr, kLinkNotSavedLog, nullptr);
    });
}

void ZRCardService::reportDamage(const ZRDataService::Salvage& salvaged) {
    auto store = db();
    if (!store) return;
    const std::string results = ZRCardResult::schema().className(), weights = ZRWeightResult::schema().className();
    std::string text = kDamageNothingReadText;
    // Every check-in of a card or of the weight has its result: while no result can have been
    // lost unseen, each check-in only this phone had is among the kept records or those counted.
    if (salvaged.kept > 0 && !salvaged.uncounted.count(results) && !salvaged.uncounted.count(weights)) {
        std::set<std::string> sending;  // requests kept to be sent again
        for (const auto& c : store->objects<ZRAPICache>()) sending.insert(c->cacheId);
        auto calendarOf = [&](const std::string& id) { return store->objectForPrimaryKey<ZRCalendarCard>(id); };
        // A result not on the server whose calendar card is gone: the phone can neither show nor
        // send it. A calendar card not on the server whose result is gone: it shows, and can
        // never be sent.
        BrokenCheckIns cardResults, weighIns;
        for (const auto& r : store->objects<ZRCardResult>())
            if (r->uploadStatus != ZRUploadStatus::kUploaded && !calendarOf(r->resultId)) cardResults.withoutCard.push_back(r->resultId);
        for (const auto& w : store->objects<ZRWeightResult>())
            if (w->serverResultId.empty() && !calendarOf(w->resultId)) weighIns.withoutCard.push_back(w->resultId);
        for (const auto& c : store->objects<ZRCalendarCard>().where("serverResultId == %@", "")) {
            if (c->isWeightCard()) {
                if (!store->objectForPrimaryKey<ZRWeightResult>(c->resultId)) weighIns.withoutResult.push_back(c->resultId);
            } else if (c->type == ZRCalendarCard::ZRCalendarCardTypePunch && !c->isWalkCard() && !c->isRunCard()) {
                if (!store->objectForPrimaryKey<ZRCardResult>(c->resultId)) cardResults.withoutResult.push_back(c->resultId);
            }
        }
        size_t lost = cardResults.lost(sending) + weighIns.lost(sending);
        // A result lost whose card is gone too: whether the server has it cannot be told. One whose
        // card stayed is the server's (it comes back) or counted above.
        for (const std::string& type : {results, weights}) {
            auto keys = salvaged.lostKeys.find(type);
            size_t named = 0;
            if (keys != salvaged.lostKeys.end())
                for (const auto& key : keys->second) {
                    ++named;
                    if (!calendarOf(key) && !sending.count(key)) ++lost;
                }
            auto unread = salvaged.unread.find(type);
            if (unread != salvaged.unread.end() && unread->second > named) lost += unread->second - named;
        }
        char buf[160];
        std::snprintf(buf, sizeof buf, kDamageLostText, lost);
        text = lost ? std::string(buf) : std::string(kDamageKeptText);
    }
    phone::Logger::shared().error(text);
    // At start-up the screens (and the hook) are not there yet: the next turn of the loop they are.
    phone::RunLoop::main().postAfter(0, [this, text] {
        if (statusHook_) statusHook_(text);
    });
}

// ---------------------------------------------------------------- held changes

bool ZRCardService::isNotSavedError(const phone::Error& error) {
    return error.domain == ZRHTTPManager::kAPIErrorDomain &&
           (error.message == kTargetNotSavedText || error.message == kScheduleNotSavedText);
}

void ZRCardService::changesNotSaved(const char* text) {
    if (toldChangesNotSaved_) return;
    toldChangesNotSaved_ = true;
    if (statusHook_) statusHook_(text);
}

bool ZRCardService::storeHeldChanges() {
    auto store = db();
    if (!store) return heldChanges_.empty();
    const std::string path = store->path();
    auto& ds = ZRDataService::sharedService();
    std::vector<std::function<void()>> stored;
    bool left = false;
    for (auto it = heldChanges_.begin(); it != heldChanges_.end();) {
        if (it->databasePath != path) {
            ++it;  // another user's change waits for that user's database
            continue;
        }
        // In order: a later change of the same record must not be overwritten by an earlier one.
        const StoreWrite& write = it->write;
        if (!ds.updateObjectWithBlock([&] { write(*store); })) {
            left = true;
            break;
        }
        if (it->afterStored) stored.push_back(std::move(it->afterStored));
        it = heldChanges_.erase(it);
    }
    if (!left) toldChangesNotSaved_ = false;
    // After the loop: what they post may reach code that stores held changes itself.
    for (auto& after : stored) after();
    return !left;
}

bool ZRCardService::storeOrHold(StoreWrite write, std::function<void()> afterStored, const char* log,
                                const char* text) {
    auto store = db();
    if (!store) return false;
    auto& ds = ZRDataService::sharedService();
    if (storeHeldChanges() && ds.updateObjectWithBlock([&] { write(*store); })) {
        toldChangesNotSaved_ = false;
        return true;
    }
    phone::Logger::shared().error(log);
    heldChanges_.push_back({store->path(), std::move(write), std::move(afterStored)});
    if (text) changesNotSaved(text);
    return false;
}

bool ZRCardService::refuseWhileHeld(const FailureBlock& failure, const char* text) {
    if (storeHeldChanges()) return false;
    phone::Logger::shared().error(std::string(kChangeNotSavedLog) + ", 新的修改未发送");
    changesNotSaved(text);
    if (failure) {
        phone::Error error(ZRHTTPManager::kAPIErrorDomain, -1, text);
        phone::RunLoop::main().post([failure, error] { failure(error); });
    }
    return true;
}
