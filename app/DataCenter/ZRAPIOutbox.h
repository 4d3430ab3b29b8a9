#pragma once
// The one road of requests that must reach the server (deletions, the walking card's "card/add",
// kept check-in uploads, weight plans): the request is kept as a ZRAPICache record in the user's
// database before it goes out, and the record is deleted once the server has taken it. What is
// still kept is sent again by the replay (ZRDataService::checkAPICache, 3 s after each opening of
// the database). Main thread only; outcomes arrive on the main queue, never inside the call.
//
// A reply to a request that makes a check-in on the server ("card/add", "card/result/common",
// "card/result/run", "defiontioncard/result") counts only when its "data" carries the server's
// "card_result_id": without it the check-in can be neither linked nor deleted later, so the
// record stays for the next replay and the failure block runs.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "app/Foundation/ZRHTTPManager.h"
#include "phone/foundation/Json.h"

class ZRAPICache;
namespace phone {
class ObjectStore;
}

class ZRAPIOutbox {
public:
    using Success = ZRHTTPManager::Success;
    using Failure = ZRHTTPManager::Failure;
    // Told the server's id of a calendar card's check-in after a kept request that makes one went
    // through on a replay: the card service links the card (by its resultId, the record's cacheId).
    using CachedResultHandler = std::function<void(const std::string& cacheId, const std::string& serverResultId)>;

    static constexpr const char* kMissingResultIdMessage = "reply without card_result_id";
    // The server's answer for a request whose subject it no longer knows: the replay drops it.
    static constexpr const char* kGoneMessage = "数据不存在";

    static ZRAPIOutbox& shared();

    // Keeps the request: a ZRAPICache with `cacheId`, the relative API path and the parameters as
    // compact JSON. nullptr when it could not be stored (no database open, or the write failed).
    std::shared_ptr<ZRAPICache> keep(const std::string& cacheId, const std::string& path, const phone::Json& params);
    // POSTs a kept request to its path with its parameters. Success (see above for check-ins)
    // deletes the record when it is still stored, then runs `success`; any failure leaves the
    // record and runs `failure`. A record the disk does not let go of after a success is
    // remembered as delivered: replays try to delete it again and never send it a second time.
    void send(const std::shared_ptr<ZRAPICache>& kept, Success success = nullptr, Failure failure = nullptr);
    // keep() then send(). False, with nothing sent and `failure` run on the main queue ("Zestrel
    // API Error", -1), when the request could not be kept.
    bool keepAndSend(const std::string& cacheId, const std::string& path, const phone::Json& params,
                     Success success = nullptr, Failure failure = nullptr);
    // Deletes a kept request without sending it (a newer one replaces it). False when the
    // deletion failed (the record stays).
    bool discard(const std::shared_ptr<ZRAPICache>& kept);
    // Keeps a request in place of every one kept under `cacheId` (only the latest matters to the
    // server), in one write that first runs `alongside`, the change the request tells of, whose
    // answer is the request's parameters: the older ones are let go only when the new one and the
    // change are stored. nullptr, with nothing of it stored, when the write failed or no database
    // is open.
    std::shared_ptr<ZRAPICache> keepInPlaceOf(const std::string& cacheId, const std::string& path,
                                              const std::function<phone::Json(phone::ObjectStore&)>& alongside);

    // Sends every kept request once, all at once; records already on their way are not sent a
    // second time. A check-in's server id goes to the cached-result handler; "数据不存在" drops
    // the record; any other failure keeps it for the next replay.
    void replay();
    void setCachedResultHandler(CachedResultHandler handler) { cachedResultHandler_ = std::move(handler); }

    // True for the paths whose success must carry "card_result_id".
    static bool makesCheckIn(const std::string& path);
    // "card_result_id" of a reply's "data", as text (a number as its text); nothing when absent
    // or empty.
    static std::optional<std::string> cardResultIdOfReply(const phone::Json& reply);

private:
    ZRAPIOutbox() = default;
    // The record's database, path, subject and parameters: what tells a delivered one apart.
    static std::string deliveredKey(const ZRAPICache& kept);
    // The requests on their way, by that key (a rebuilt file's copy of one is the same request),
    // each with the token its blocks hold.
    std::multimap<std::string, std::weak_ptr<int>> inFlight_;
    bool onItsWay(const std::string& key);
    void settle(const std::string& key, const std::shared_ptr<int>& token);
    // Requests the server took whose records are still stored (see send), with the check-in id
    // its reply gave ("" for none); for as long as the process runs, as nothing about them could
    // be written.
    std::multimap<std::string, std::string> delivered_;
    CachedResultHandler cachedResultHandler_;
};
