#include "app/Services/ZRWalkService.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/Category/DictionaryHelper.h"
#include "app/Category/ZRDateHelper.h"
#include "app/DataCenter/ZRAPICache.h"
#include "app/DataCenter/ZRAPIOutbox.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/Foundation/ZRAppConfig.h"
#include "app/Foundation/ZRHTTPManager.h"
#include "app/Services/ZRCardService.h"
#include "app/Services/ZREnergyService.h"
#include "app/Services/ZRHealthDataService.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/Records/ZRDailyCard.h"
#include "app/Records/ZRWalkResult.h"
#include "phone/foundation/Logger.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/foundation/RunLoop.h"
#include "phone/ui/Application.h"

namespace {

std::shared_ptr<phone::ObjectStore> db() {
    auto& ds = ZRDataService::sharedService();
    return ds.isDatabaseOpen() ? ds.database() : nullptr;
}

std::string dayString(phone::Date date) { return ZRDateHelper::sharedHelper().dayStringWithDate(date); }

ZRWalkService::StatusHook& statusHook() {
    static ZRWalkService::StatusHook hook;
    return hook;
}

}  // namespace

void ZRWalkService::setStatusHook(StatusHook hook) { statusHook() = std::move(hook); }

void ZRWalkService::tellUser(const char* text) {
    if (statusHook()) statusHook()(text);
}

void ZRWalkService::walkNotSaved() {
    if (toldNotSaved_) return;
    toldNotSaved_ = true;
    tellUser(kNotSavedText);
}

ZRWalkService& ZRWalkService::sharedService() {
    static ZRWalkService service;
    return service;
}

void ZRWalkService::installInDataService() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    // The observers live as long as the process, like the service they reach.
    auto& nc = phone::NotificationCenter::defaultCenter();
    nc.addObserver(ZRCardService::kWalkCardCheckInNotification, [](const phone::Notification& n) {
        auto card = n.objectAs<std::shared_ptr<ZRCalendarCard>>();
        if (card && *card) ZRWalkService::sharedService().addWalkCardToServer(*card, n.userInfo);
    });
    ZRCardService::kWalkCardEnableNotification.observe([](const std::shared_ptr<ZRCardService::WalkCardSwitch>& change) {
        if (change) change->stored = ZRWalkService::sharedService().setWalkDailCardEnable(change->enable);
    });
    nc.addObserver(ZRCardService::kWalkTargetDueNotification,
                   [](const phone::Notification&) { ZRWalkService::sharedService().getDailyTargetValue(); });
}

void ZRWalkService::addWalkCardToServer(const std::shared_ptr<ZRCalendarCard>& card, const phone::Json& params) {
    ZRAPIOutbox::shared().keepAndSend(
        card->resultId, "card/add", params,
        [this, original = card, resultId = card->resultId](const phone::Json& reply) {
            // The outbox takes a "card/add" reply only with the server's id.
            auto id = ZRAPIOutbox::cardResultIdOfReply(reply).value_or("");
            // The card as the open database holds it (none: deleted meanwhile), and its steps.
            auto card = ZRDataService::sharedService().currentRecord(original, resultId);
            if (!card) return;
            if (card != original) card->walkResult = ZRDataService::sharedService().currentRecord<ZRWalkResult>(nullptr, resultId);
            storeHeldServerIds();
            auto& ds = ZRDataService::sharedService();
            if (ds.updateObject(card, [&] { card->serverResultId = id; })) {
                saveSucceeded();
            } else if (ds.isDatabaseOpen()) {
                // The outbox has let the request go: the id is kept here, or the card could
                // never be deleted on the server nor matched by the history.
                phone::Logger::shared().error(kServerIdNotSavedLog);
                heldServerIds_[card->resultId] = {ds.database()->path(), id};
                walkNotSaved();
            }
            uploadWalkResultWithCard(card);
        },
        [](const phone::Error&) { phone::Logger::shared().error(ZRCardService::kAddCardFailedLog); });
}

bool ZRWalkService::storeHeldServerIds() {
    auto store = db();
    if (!store) return heldServerIds_.empty();
    const std::string path = store->path();
    auto& ds = ZRDataService::sharedService();
    for (auto it = heldServerIds_.begin(); it != heldServerIds_.end();) {
        if (it->second.databasePath != path) {
            ++it;  // another user's card waits for that user's database
            continue;
        }
        auto card = ZRCardService::sharedService().getCardWithResultId(it->first);
        if (card) {
            const std::string id = it->second.serverId;
            if (!ds.updateObject(card, [&] { card->serverResultId = id; })) return false;  // still full
            saveSucceeded();
        }
        it = heldServerIds_.erase(it);  // stored, or the card was deleted meanwhile
    }
    return std::none_of(heldServerIds_.begin(), heldServerIds_.end(),
                        [&](const auto& held) { return held.second.databasePath == path; });
}

ZRWalkService::ZRWalkService() {
    if (ZRHealthDataService::sharedService().isDeviceSupportM7()) startLiveUpdates();
    // The service lives as long as the process: the observer is never removed. A device without
    // step counting ignores the notification (see applicationWillEnterForeground).
    phone::NotificationCenter::defaultCenter().addObserver(
        phone::Application::kWillEnterForegroundNotification,
        [](const phone::Notification&) { ZRWalkService::sharedService().applicationWillEnterForeground(); });
}

int64_t ZRWalkService::caloriesForSteps(int64_t steps) {
    return static_cast<int64_t>(static_cast<double>(steps) * kCaloriesPerStep);
}

void ZRWalkService::startLiveUpdates() {
    // Runs on the pedometer's queue: only hands the data to the main queue.
    ZRHealthDataService::sharedService().updatePedometerCurrentDateWithHandler(
        [](const std::optional<phone::PedometerData>& data, const std::optional<phone::Error>& error) {
            if (!error && data) ZRWalkService::sharedService().updateWalkResultWithCMPedometerData(*data);
        });
}

// ---------------------------------------------------------------- daily setting

std::shared_ptr<ZRDailyCard> ZRWalkService::walkDailyCard() {
    auto store = db();
    if (!store) return nullptr;
    if (auto daily = store->objectForPrimaryKey<ZRDailyCard>(std::string(ZRCalendarCard::kWalkCardId))) return daily;
    auto daily = std::make_shared<ZRDailyCard>();
    daily->cardId = ZRCalendarCard::kWalkCardId;
    daily->targetValue = kDefaultTargetValue;
    daily->beginTime = phone::Date::now();
    daily->enable = false;
    ZRDataService::sharedService().addObject(daily);
    return daily;
}

bool ZRWalkService::walkDailCardEnable() {
    if (!ZRHealthDataService::sharedService().isDeviceSupportM7()) return false;
    auto daily = walkDailyCard();
    return daily && !daily->isInvalidated() && daily->enable;
}

bool ZRWalkService::setWalkDailCardEnable(bool enable) {
    auto daily = walkDailyCard();
    if (!daily) return false;
    if (ZRDataService::sharedService().updateObject(daily, [&] { daily->enable = enable; })) return true;
    phone::Logger::shared().error(kSwitchNotSavedLog);
    return false;
}

int64_t ZRWalkService::currentTargetValue() {
    auto daily = walkDailyCard();
    return daily ? daily->targetValue : 0;
}

bool ZRWalkService::setCurrentTargetValue(int64_t target) {
    auto daily = walkDailyCard();
    return daily && ZRDataService::sharedService().updateObject(daily, [&] { daily->targetValue = target; });
}

bool ZRWalkService::storeTarget(int64_t target) {
    // Without a database there is no setting to write, and the target is only sent.
    if (!db() || setCurrentTargetValue(target)) return true;
    phone::Logger::shared().error(kTargetNotSavedLog);
    return false;
}

void ZRWalkService::postTarget(int64_t target) {
    // The reply and a failure are both ignored.
    ZRHTTPManager::sharedManager().POSTWithURL(ZRAppConfig::apiWithString("card/updateplan"),
                                               phone::Json{{"card_id", ZRCalendarCard::kWalkCardId}, {"plan_result", target}},
                                               [](const phone::Json&) {}, [](const phone::Error&) {});
}

bool ZRWalkService::updateDailyWalkCardWithTargetValue(int64_t target) {
    // A target the server took while the phone kept the old one would count the steps of every
    // later day against the wrong target.
    if (!storeTarget(target)) {
        tellUser(kTargetNotSavedText);
        return false;
    }
    postTarget(target);
    return true;
}

void ZRWalkService::getDailyTargetValue() {
    ZRHTTPManager::sharedManager().POSTWithURL(
        ZRAppConfig::apiWithString("card/getplan"), std::nullopt,
        [](const phone::Json& reply) {
            auto data = DictionaryHelper::zr_dictionaryForKey(reply, "data");
            auto settings = data ? DictionaryHelper::zr_arrayForKey(*data, "settings") : std::nullopt;
            if (!settings) return;
            for (const auto& entry : *settings) {
                if (!entry.is_object()) continue;
                int64_t value = DictionaryHelper::zr_intForKey(entry, "setting_value");
                if (DictionaryHelper::zr_intForKey(entry, "card_id") != 1 || value <= 0) continue;
                // The server's own target goes back to it once stored; one the disk refused
                // stays the server's to give again, without a word: the user set nothing.
                auto& walk = ZRWalkService::sharedService();
                if (walk.storeTarget(value)) walk.postTarget(value);
            }
        },
        [](const phone::Error&) {});
}

// ---------------------------------------------------------------- today's card

void ZRWalkService::autoAddWalkCardIfNeed() {
    phone::RunLoop::main().post([this] { addTodaysWalkCard(); });
}

void ZRWalkService::addTodaysWalkCard() {
    if (pickerOnScreen_ && pickerOnScreen_()) return;
    auto& health = ZRHealthDataService::sharedService();
    if (!health.isDeviceSupportM7() || !walkDailCardEnable()) return;
    auto store = db();
    if (!store) return;
    auto now = phone::Date::now();
    auto dayCards = store->objects<ZRCalendarCard>().where("date == %@", dayString(now)).toVector();
    // The day's walking card whose walk a damaged file lost: the day's steps are the
    // pedometer's, so it counts them again under a new walk.
    std::shared_ptr<ZRCalendarCard> bereft;
    for (const auto& c : dayCards) {
        if (!c->isWalkCard()) continue;
        if (c->type != ZRCalendarCard::ZRCalendarCardTypePunch || store->objectForPrimaryKey<ZRWalkResult>(c->resultId)) return;
        bereft = c;
    }
    if (!bereft && dayCards.size() > kMaxDayCardsForAutoAdd) return;

    int64_t steps = 0;
    double distance = 0;
    auto answer = health.requestCMPedometerDataWaitingWithDate(now);
    if (answer.answered && !answer.error && answer.data && isPlausibleStepCount(answer.data->numberOfSteps)) {
        steps = answer.data->numberOfSteps;
        distance = answer.data->distance;
    }
    auto card = bereft ? bereft : ZRCardService::sharedService().getWalkCard();
    if (!card) return;
    auto result = std::make_shared<ZRWalkResult>();
    result->resultId = card->resultId;
    result->targetValue = bereft ? card->targetValue : currentTargetValue();
    result->setBeginDate(now);
    result->currentValue = steps;
    result->setDistance(distance);
    // Not punched here even at the target: the next live update or refresh punches it.
    if (bereft) {
        if (!ZRDataService::sharedService().updateObjectWithBlock([&] {
                card->calories = caloriesForSteps(steps);
                store->add(result);
            })) {
            phone::Logger::shared().error(kCardNotSavedLog);
            return;  // the next call gives it again
        }
        saveSucceeded();
    } else {
        card->targetValue = result->targetValue;
        card->calories = caloriesForSteps(steps);
        if (!storeNewWalkCard(card, result)) return;  // the next call adds it
    }
    phone::NotificationCenter::defaultCenter().post(kWalkCardDidAddNotification);
}

bool ZRWalkService::storeNewWalkCard(const std::shared_ptr<ZRCalendarCard>& card,
                                     const std::shared_ptr<ZRWalkResult>& result) {
    // One write: a card stored without its result would hold the day and never count a step.
    if (ZRDataService::sharedService().addObjects(std::vector<std::shared_ptr<phone::Object>>{result, card})) {
        saveSucceeded();
        return true;
    }
    // Logged only: nobody asked for the card, which comes with room, and the toast is left to
    // what the user did (a full disk refuses the history's windows too, which say so).
    phone::Logger::shared().error(kCardNotSavedLog);
    return false;
}

// ---------------------------------------------------------------- synchronisation

void ZRWalkService::synchronizeWalkData() {
    phone::RunLoop::main().post([this] {
        if (!db()) return;
        storeHeldServerIds();
        if (walkDailCardEnable()) backfill();
        removeDuplicateWalkCards();
        refreshWalkResults();
    });
}

void ZRWalkService::backfill() {
    auto store = db();
    if (!store) return;
    auto& helper = ZRDateHelper::sharedHelper();
    auto& ds = ZRDataService::sharedService();
    std::optional<phone::Date> firstDay;
    if (auto user = ds.user())
        if (auto created = helper.dateWithDayString(user->createTime)) firstDay = helper.beginTimeCurrentDate(*created);
    auto now = phone::Date::now();
    for (int back = 1; back <= kBackfillDays; ++back) {
        auto moment = helper.calendar().dateByAdding(phone::Calendar::Unit::Day, -back, now);
        if (firstDay && moment < *firstDay) break;
        std::string day = dayString(moment);
        auto dayCards = store->objects<ZRCalendarCard>().where("date == %@", day).toVector();
        // A day with exactly four cards is left as it is (three or five are filled in).
        if (dayCards.size() == 4) continue;
        bool hasWalk = false;
        for (const auto& c : dayCards) hasWalk = hasWalk || c->isWalkCard();
        if (hasWalk) continue;
        auto card = ZRCardService::sharedService().getWalkCard();
        if (!card) return;
        card->targetValue = currentTargetValue();
        card->setDate(day);
        card->calories = 0;
        auto result = std::make_shared<ZRWalkResult>();
        result->resultId = card->resultId;
        result->targetValue = card->targetValue;
        result->setBeginDate(moment);
        result->currentValue = 0;
        result->setDistance(0);
        // The disk is full: the days left are filled in by a later synchronisation.
        if (!storeNewWalkCard(card, result)) return;
    }
}

void ZRWalkService::removeDuplicateWalkCards() {
    auto store = db();
    if (!store) return;
    // The day's first card stays, unless a later one is the server's own: a day filled in while
    // its history window was still to come (the disk refused it) has a placeholder first, and
    // keeping it would throw the server's count of that day away.
    std::map<std::string, std::shared_ptr<ZRCalendarCard>> kept;
    std::vector<std::shared_ptr<ZRCalendarCard>> later;
    for (const auto& card : store->objects<ZRCalendarCard>().where("cardId == %@", ZRCalendarCard::kWalkCardId)) {
        auto [it, first] = kept.emplace(card->date, card);
        if (first) continue;
        if (it->second->serverResultId.empty() && !card->serverResultId.empty()) {
            later.push_back(it->second);
            it->second = card;
        } else {
            later.push_back(card);
        }
    }
    std::vector<std::shared_ptr<phone::Object>> doomed;
    for (const auto& card : later) {
        doomed.push_back(card);
        // Its result goes too: left behind it would be the day's first result that the live
        // update writes to, and the surviving card would stop counting.
        if (auto result = store->objectForPrimaryKey<ZRWalkResult>(card->resultId)) doomed.push_back(result);
    }
    if (!doomed.empty()) ZRDataService::sharedService().deleteObjects(doomed);
}

void ZRWalkService::refreshWalkResults() {
    auto store = db();
    if (!store) return;
    auto& health = ZRHealthDataService::sharedService();
    for (const auto& result : store->objects<ZRWalkResult>().toVector()) {
        auto answer = health.requestCMPedometerDataWaitingWithDate(result->beginDate);
        // A silent pedometer is not asked again in this round: each wait would freeze the app anew.
        if (!answer.answered) break;
        if (answer.error || !answer.data || answer.data->numberOfSteps <= 0 ||
            !isPlausibleStepCount(answer.data->numberOfSteps))
            continue;
        auto data = *answer.data;
        // Runs after the whole synchronisation.
        phone::RunLoop::main().post([result, data] {
            if (result->isInvalidated()) return;
            auto& ds = ZRDataService::sharedService();
            // A refused write leaves the stored steps, which punch nothing new.
            if (!ds.updateObject(result, [&] {
                    result->currentValue = data.numberOfSteps;
                    result->setDistance(data.distance);
                }))
                return;
            if (!result->complete()) return;
            if (auto card = ZRCardService::sharedService().getCardWithResultId(result->resultId)) {
                ds.updateObject(card, [&] {
                    card->calories = caloriesForSteps(data.numberOfSteps);
                    card->punchSucceed = true;
                });
            }
        });
    }
}

// ---------------------------------------------------------------- live updates

void ZRWalkService::updateWalkResultWithCMPedometerData(const phone::PedometerData& data) {
    phone::RunLoop::main().post([this, data] { applyLiveUpdate(data); });
}

void ZRWalkService::applyLiveUpdate(const phone::PedometerData& data) {
    // A count below none or past a day's steps is a fault of the sensor, not a count to show.
    if (!isPlausibleStepCount(data.numberOfSteps)) return;
    auto store = db();
    if (!store) return;
    auto result = store->objects<ZRWalkResult>().where("date == %@", dayString(data.startDate)).first();
    if (!result) return;
    auto& ds = ZRDataService::sharedService();
    const bool changed = result->currentValue != data.numberOfSteps;
    // Steps the disk refused are neither shown, nor counted in the card's calories and punch,
    // nor sent: the next update brings them again.
    if (!ds.updateObject(result, [&] {
            result->currentValue = data.numberOfSteps;
            result->setDistance(data.distance);
        }))
        return;
    if (changed) kWalkResultStepsDidChangeNotification.post(result);
    auto card = ZRCardService::sharedService().getCardWithResultId(result->resultId);
    if (!card) return;
    bool complete = result->complete();
    if (!ds.updateObject(card, [&] {
            card->calories = caloriesForSteps(data.numberOfSteps);
            if (complete) card->punchSucceed = true;  // never un-punched here
        }))
        return;
    if (!complete) return;
    card->walkResult = result;
    auto now = phone::Date::now();
    if (lastUploadDate_ && now.timeIntervalSince(*lastUploadDate_) < kUploadIntervalSeconds) return;
    if (awaitsItsCardOnTheServer(card)) return;
    uploadWalkResultWithCard(card);
}

// ---------------------------------------------------------------- upload

void ZRWalkService::uploadWalkResults() {
    phone::RunLoop::main().post([this] { runUploadBatch(); });
}

void ZRWalkService::runUploadBatch() {
    storeHeldServerIds();
    auto now = phone::Date::now();
    if (lastUploadDate_ && now.timeIntervalSince(*lastUploadDate_) < kUploadIntervalSeconds) return;
    auto cards = ZRCardService::sharedService().allWalkCards();
    if (cards.empty()) return;
    lastUploadDate_ = now;
    for (const auto& card : cards) {
        const auto& result = card->walkResult;
        if (result && !result->uploadSucceed && result->currentValue > 0 && !awaitsItsCardOnTheServer(card))
            uploadWalkResultWithCard(card);
    }
}

bool ZRWalkService::awaitsItsCardOnTheServer(const std::shared_ptr<ZRCalendarCard>& card) const {
    if (!card->serverResultId.empty() || heldServerIds_.count(card->resultId)) return false;
    auto store = db();
    return store &&
           store->objects<ZRAPICache>().where("cacheId == %@ AND url == %@", card->resultId, std::string("card/add")).count() > 0;
}

void ZRWalkService::uploadWalkResultWithCard(const std::shared_ptr<ZRCalendarCard>& card, UploadSuccess success,
                                             UploadFailure failure) {
    if (!card || !card->walkResult) {
        if (failure) failure(phone::Error(ZRHTTPManager::kAPIErrorDomain, -1, "walking card without a walk result"));
        return;
    }
    auto result = card->walkResult;
    phone::Json params = {{"card_id", ZRCalendarCard::kWalkCardId},
                          {"result", result->currentValue},
                          {"plan_result", result->targetValue},
                          {"kcal", 0},
                          {"duration", 0},
                          {"start_date", result->date},
                          {"end_date", result->date}};
    // The gateway calls the success block only for a reply whose "result" status says success;
    // that accepts the upload, as for every other call (the reply's "code" is not the gateway's).
    ZRHTTPManager::sharedManager().POSTWithURL(
        ZRAppConfig::apiWithString("card/result/common"), params,
        [this, card, original = result, resultId = result->resultId, success, failure](const phone::Json& reply) {
            // The steps as the open database holds them (a rebuild meanwhile); none: deleted.
            auto result = ZRDataService::sharedService().currentRecord(original, resultId);
            if (!result) {
                if (failure) failure(phone::Error(ZRHTTPManager::kAPIErrorDomain, -1, "walk result deleted"));
                return;
            }
            // Without the server's id the server may not hold the count: the result stays unsent.
            auto serverId = ZRAPIOutbox::cardResultIdOfReply(reply);
            if (!serverId) {
                if (failure) failure(phone::Error(ZRHTTPManager::kAPIErrorDomain, -1, ZRAPIOutbox::kMissingResultIdMessage));
                return;
            }
            const bool stored = ZRDataService::sharedService().updateObject(result, [&] {
                result->serverResultId = *serverId;
                if (lastUploadDate_ && lastUploadDate_->timeIntervalSince(result->beginDate) > kFinalAfterSeconds)
                    result->uploadSucceed = true;
            });
            // The server has the steps and answers for them, stored or not.
            auto data = DictionaryHelper::zr_dictionaryForKey(reply, "data");
            auto game = data ? DictionaryHelper::zr_dictionaryForKey(*data, "game_result") : std::nullopt;
            if (game &&
                ZRDateHelper::sharedHelper().dateIsTheSameDayThan(result->beginDate, phone::Date::now()))
                ZREnergyService::sharedService().handleEnergyWithCard(card, *game, ZREnergyCardTypeWalk);
            // Not marked sent on the device: a later batch sends the day again, as it does every
            // day's count until it is final.
            if (!stored) {
                if (failure) failure(phone::Error(ZRHTTPManager::kAPIErrorDomain, -1, kResultNotSavedMessage));
                return;
            }
            if (success) success();
        },
        [failure](const phone::Error& error) {
            if (failure) failure(error);
        });
}

// ---------------------------------------------------------------- foreground

void ZRWalkService::applicationWillEnterForeground() {
    if (!ZRHealthDataService::sharedService().isDeviceSupportM7()) return;
    synchronizeWalkData();
    autoAddWalkCardIfNeed();
    uploadWalkResults();
    startLiveUpdates();
}
