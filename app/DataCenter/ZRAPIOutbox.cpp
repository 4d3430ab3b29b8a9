/*
 * Turns a request into a database record, POSTs it from that record and deletes the record once
 * the reply is accepted. Both keepAndSend(), with a fresh record, and replay(), with the stored
 * ones, go through send(). Requests on their way and requests delivered but still stored are
 * remembered in memory under deliveredKey(), because a record object can be invalidated or
 * replaced by a copy while its request is out. replay() consults both before sending, and links
 * check-ins only when a handler has been set.
 */
#include "app/DataCenter/ZRAPIOutbox.h"

#include "app/Category/DictionaryHelper.h"
#include "app/Category/JSONAdapter.h"
#include "app/DataCenter/ZRAPICache.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/Foundation/ZRAppConfig.h"
#include "phone/foundation/Logger.h"
#include "phone/foundation/RunLoop.h"

ZRAPIOutbox& ZRAPIOutbox::shared() {
    static ZRAPIOutbox outbox;
    return outbox;
}

bool ZRAPIOutbox::makesCheckIn(const std::string& path) {
    return path == "card/add" || path == "card/result/common" || path == "card/result/run" ||
           path == "defiontioncard/result";
}

std::optional<std::string> ZRAPIOutbox::cardResultIdOfReply(const phone::Json& reply) {
    auto data = DictionaryHelper::zr_dictionaryForKey(reply, "data");
    auto id = data ? DictionaryHelper::zr_stringForKey(*data, "card_result_id") : std::nullopt;
    if (!id || id->empty()) return std::nullopt;
    return id;
}

std::shared_ptr<ZRAPICache> ZRAPIOutbox::keep(const std::string& cacheId, const std::string& path,
                                              const phone::Json& params) {
    auto& ds = ZRDataService::sharedService();
    if (!ds.isDatabaseOpen()) return nullptr;
    auto record = std::make_shared<ZRAPICache>();
    record->cacheId = cacheId;
    record->url = path;
    record->json = JSONAdapter::jsonString(params);
    if (!ds.addObject(record)) return nullptr;
    return record;
}

bool ZRAPIOutbox::discard(const std::shared_ptr<ZRAPICache>& kept) {
    // No record, or one already gone from the database, counts as discarded; only a deletion that
    // was tried and failed gives false.
    return !kept || kept->isInvalidated() || ZRDataService::sharedService().deleteObject(kept);
}

std::shared_ptr<ZRAPICache> ZRAPIOutbox::keepInPlaceOf(const std::string& cacheId, const std::string& path,
                                                       const std::function<phone::Json(phone::ObjectStore&)>& alongside) {
    auto& ds = ZRDataService::sharedService();
    if (!ds.isDatabaseOpen()) return nullptr;
    auto store = ds.database();
    auto record = std::make_shared<ZRAPICache>();
    record->cacheId = cacheId;
    record->url = path;
    const bool stored = ds.updateObjectWithBlock([&] {
        // `alongside` runs first because its answer is the new record's JSON. The older records
        // are removed before the new one is added, since the query by `cacheId` would match that
        // one too.
        record->json = JSONAdapter::jsonString(alongside(*store));
        store->remove(store->objects<ZRAPICache>().where("cacheId == %@", cacheId).toVector());
        store->add(record);
    });
    return stored ? record : nullptr;
}

// Built from content, so two record objects with the same content in the same database file share
// a key. For cacheId "c1", url "card/add" and json "{}" it is the database path, then "c1",
// "card/add" and "={}" on lines of their own; without json the last line is "-".
std::string ZRAPIOutbox::deliveredKey(const ZRAPICache& kept) {
    auto& ds = ZRDataService::sharedService();
    std::string key = ds.isDatabaseOpen() ? ds.database()->path() : std::string();
    for (const std::string* part : {&kept.cacheId, &kept.url}) {
        key += '\n';
        key += *part;
    }
    // A record without parameters apart from one with empty ones.
    key += kept.json ? "\n=" + *kept.json : "\n-";
    return key;
}

bool ZRAPIOutbox::onItsWay(const std::string& key) {
    bool out = false;
    for (auto [it, end] = inFlight_.equal_range(key); it != end;) {
        // An expired token means the request's blocks were freed without either having run. Its
        // entry is dropped here, so the lookup also tidies the map and the record can be sent
        // again.
        if (it->second.expired()) {
            it = inFlight_.erase(it);
        } else {
            out = true;
            ++it;
        }
    }
    return out;
}

void ZRAPIOutbox::settle(const std::string& key, const std::shared_ptr<int>& token) {
    for (auto [it, end] = inFlight_.equal_range(key); it != end; ++it)
        if (it->second.lock() == token) {
            inFlight_.erase(it);
            return;
        }
}

void ZRAPIOutbox::send(const std::shared_ptr<ZRAPICache>& kept, Success success, Failure failure) {
    if (!kept) return;
    phone::Json params = kept->params();
    std::optional<phone::Json> parameters;
    if (!params.is_null()) parameters = params;
    // Copied now because the blocks run later, when `kept` may have been invalidated.
    const std::string path = kept->url, cacheId = kept->cacheId;
    const std::string key = deliveredKey(*kept);
    // The blocks hold the token: a request let go unanswered (cancelled) is on its way no more.
    auto token = std::make_shared<int>(0);
    inFlight_.emplace(key, token);
    ZRHTTPManager::sharedManager().POSTWithURL(
        ZRAppConfig::apiWithString(path), parameters,
        [this, kept, path, cacheId, key, token, success, failure](const phone::Json& reply) {
            // Settled before anything else: this block still holds the token, so the entry would
            // not expire yet, and a replay started from `success` or `failure` would take the
            // request for one on its way.
            settle(key, token);
            // Checked before the deletion below, so a check-in reply without an id leaves the
            // record stored for a later replay.
            if (makesCheckIn(path) && !cardResultIdOfReply(reply)) {
                phone::Logger::shared().error("请求 URL " + path + " 的回复没有 card_result_id, 稍后重发");
                if (failure) failure(phone::Error(ZRHTTPManager::kAPIErrorDomain, -1, kMissingResultIdMessage));
                return;
            }
            // A rebuild meanwhile (damage met under the running app) set aside the file `kept` was
            // read from: the rebuilt file's copy of it is the record to let go, or the replay
            // would send the request a second time.
            auto record = kept;
            auto& ds = ZRDataService::sharedService();
            if (ds.isDatabaseOpen() && (kept->isInvalidated() || kept->store() != ds.database().get())) {
                // Cleared first: if the open database has no record with this key,
                // discard(nullptr) counts as done and nothing is deleted.
                record = nullptr;
                for (const auto& copy : ds.database()->objects<ZRAPICache>().where("cacheId == %@ AND url == %@", cacheId, path))
                    if (deliveredKey(*copy) == key) record = copy;
            }
            if (!discard(record)) {
                phone::Logger::shared().error("请求 URL " + path + " 已送达, 但记录无法删除; 不再重发");
                // Keeps the server's id with the key so that a later replay can still link the
                // card without sending; "" means there is no id to link.
                delivered_.emplace(key, cardResultIdOfReply(reply).value_or(""));
            }
            if (success) success(reply);
        },
        [this, key, token, failure](const phone::Error& error) {
            settle(key, token);
            if (failure) failure(error);
        });
}

bool ZRAPIOutbox::keepAndSend(const std::string& cacheId, const std::string& path, const phone::Json& params,
                              Success success, Failure failure) {
    auto kept = keep(cacheId, path, params);
    if (!kept) {
        phone::Logger::shared().error("请求 " + path + " 无法保存, 未发送");
        if (failure) {
            phone::Error error(ZRHTTPManager::kAPIErrorDomain, -1, "request could not be kept");
            // Posted rather than called, so the failure block runs only after the caller has
            // received false.
            phone::RunLoop::main().post([failure, error] { failure(error); });
        }
        return false;
    }
    send(kept, std::move(success), std::move(failure));
    return true;
}

void ZRAPIOutbox::replay() {
    auto& ds = ZRDataService::sharedService();
    if (!ds.isDatabaseOpen()) return;
    // The loop deletes records as it goes, so it walks a list taken beforehand.
    for (const auto& record : ds.database()->objects<ZRAPICache>().toVector()) {
        // Covers requests sent by keepAndSend() as well as those of an earlier replay whose
        // answers are still due.
        if (onItsWay(deliveredKey(*record))) continue;
        const std::string path = record->url;
        const std::string cacheId = record->cacheId;
        // The server has it already: a second copy of a check-in would stay there for good. Its
        // card is linked again, as a replay's success would (that write may have failed too).
        if (auto it = delivered_.find(deliveredKey(*record)); it != delivered_.end()) {
            // If the deletion fails again, the entry stays in `delivered_`, and the next replay
            // comes back here instead of sending.
            if (!discard(record)) continue;
            // Copied before the erase, which destroys the string `it` points to.
            const std::string serverId = it->second;
            delivered_.erase(it);
            if (makesCheckIn(path) && !serverId.empty() && cachedResultHandler_) cachedResultHandler_(cacheId, serverId);
            continue;
        }
        send(
            record,
            [this, path, cacheId](const phone::Json& reply) {
                // The handler is looked up when the reply arrives, so the one set at that moment
                // is called, not the one set when the replay began.
                if (!makesCheckIn(path) || !cachedResultHandler_) return;
                if (auto id = cardResultIdOfReply(reply)) cachedResultHandler_(cacheId, *id);
            },
            [this, record](const phone::Error& error) {
                // The server no longer knows the subject: nothing left to send.
                if (error.message == kGoneMessage) discard(record);
            });
    }
}
