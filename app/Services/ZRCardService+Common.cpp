// The card service's common cards (the punch panel's list).
#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

#include "app/Category/DictionaryHelper.h"
#include "app/Category/UUIDString.h"
#include "app/Services/ZRCardService+Internal.h"
#include "app/Services/ZRCardService.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/Records/ZRCardTarget.h"
#include "app/Records/ZRCommonCard.h"
#include "app/Records/ZRCustomCard.h"
#include "phone/foundation/Logger.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/store/JsonMapper.h"

using zrcards::commonCardFrom;
using zrcards::db;

namespace {

using CardPtr = std::shared_ptr<ZRCalendarCard>;
using CommonPtr = std::shared_ptr<ZRCommonCard>;

// The default places of the ordinary cards on a new punch panel, by name.
const std::vector<std::string>& defaultOrder() {
    // The index in this list is the place, so moving a name changes the order of a newly made
    // panel.
    static const std::vector<std::string> names = {
        "健身", "俯卧撑", "仰卧起坐", "爬楼梯", "散步", "瑜伽",   "做家务", "啪啪啪", "逛街",
        "深蹲", "足球",   "篮球",     "羽毛球", "爬山", "平板支撑", "跳舞", "游泳",   "遛狗",
        "动感单车", "网球", "跳绳", "踢毽子", "乒乓球", "攀岩", "保龄球", "台球"};
    return names;
}

// The place is the name's index: "健身" gives 0, "深蹲" gives 9, "台球" gives 25. A name not in the list
// gives the list's size, 26, and so sorts behind the named ones.
size_t defaultPosition(const std::string& name) {
    const auto& names = defaultOrder();
    return static_cast<size_t>(std::find(names.begin(), names.end(), name) - names.begin());
}

}  // namespace

// ---------------------------------------------------------------- common cards

std::vector<CommonPtr> ZRCardService::commondCards() {
    auto store = db();
    // An empty result means either no open database or an empty panel; a caller that must tell
    // them apart asks db() itself.
    if (!store) return {};
    return store->objects<ZRCommonCard>().sorted("order").toVector();
}

// The run card counts as common without a stored record, as the panel shows it whether or not the
// stored list holds it.
bool ZRCardService::isCommonCard(const ZRCalendarCard& card) { return card.isRunCard() || isCommonCard(card.cardId); }

bool ZRCardService::isCommonCard(const std::string& cardId) {
    auto store = db();
    return store && store->objects<ZRCommonCard>().where("cardId == %@", cardId).count() > 0;
}

// Builds the panel from the card catalogue: the run and weight cards first, then the stored common
// cards by their order. An id the catalogue lacks is left out.
std::vector<CardPtr> ZRCardService::commondCardsDataSource() {
    std::map<std::string, CardPtr> catalogue;
    // emplace keeps the first card of an id, so a later duplicate in the configuration is ignored.
    for (const auto& card : allConfigCards()) catalogue.emplace(card->cardId, card);
    // Each entry is a copy with an id of its own, so a card listed twice is two records.
    auto catalogueCard = [&](const std::string& id) -> CardPtr {
        auto it = catalogue.find(id);
        if (it == catalogue.end()) return nullptr;
        auto card = std::make_shared<ZRCalendarCard>(*it->second);
        card->resultId = newObjectUDID();
        return card;
    };
    std::vector<CardPtr> cards;
    for (const char* fixed : {ZRCalendarCard::kRunCardId, ZRCalendarCard::kWeightCardId})
        if (auto c = catalogueCard(fixed)) cards.push_back(c);
    for (const auto& common : commondCards()) {
        CardPtr card;
        if (common->isCustomCard()) {
            auto custom = getCustomCardWithId(common->cardId);
            // A custom card is shown through a copy of the template, with its own id, name, unit
            // and icon written over it; the other fields stay the template's. With the record or
            // the template gone, card stays null and the entry is skipped.
            if (custom && (card = catalogueCard(ZRCalendarCard::kCustomTemplateId))) {
                card->cardId = custom->cardId;
                card->name = custom->name;
                card->unit = custom->unit;
                card->icon = custom->icon;
            }
        } else {
            card = catalogueCard(common->cardId);
        }
        if (card) cards.push_back(card);
    }
    return cards;
}

// What the panel could still take: custom cards, then static ones, whose id is not in the stored
// list. The order 0 is the same for each and says nothing of a place; setCommonCards gives the
// real one.
std::vector<CommonPtr> ZRCardService::backupCards() {
    std::set<std::string> ids;
    for (const auto& c : commondCards()) ids.insert(c->cardId);
    std::vector<CommonPtr> out;
    for (const auto& custom : allCustomCards())
        if (!ids.count(custom->cardId)) out.push_back(commonCardFrom(*custom, 0));
    for (const auto& card : staticCards())
        if (!ids.count(card->cardId)) out.push_back(commonCardFrom(*card, 0));
    return out;
}

void ZRCardService::getCommonCardsWithParams(const phone::Json& params) {
    zrcards::post(
        "systemCommon", params,
        [this](const phone::Json& reply) {
            auto data = DictionaryHelper::zr_dictionaryForKey(reply, "data");
            auto list = data ? DictionaryHelper::zr_arrayForKey(*data, "cards") : std::nullopt;
            auto fetched = phone::JsonMapper::arrayFromJson<ZRCommonCard>(list.value_or(phone::Json::array()));
            // A reply without cards never empties a stored panel: the defaults are set only when
            // nothing is stored yet.
            if (fetched.empty()) {
                setDefaultCommonCards();
                return;
            }
            auto store = db();
            if (!store) return;
            auto& ds = ZRDataService::sharedService();
            auto stored = store->objects<ZRCommonCard>().toVector();
            // The old records go first: they have no key that a fetched one would replace, so
            // adding alone would list cards twice.
            if (!stored.empty()) ds.deleteObjects(stored);
            ds.addObjects(fetched);
        },
        nullptr);
}

void ZRCardService::setDefaultCommonCards() {
    // Both checks are needed, since commondCards() is also empty when no database is open.
    if (!db() || !commondCards().empty()) return;
    std::vector<std::string> ids;
    for (const auto& custom : allCustomCards()) ids.push_back(custom->cardId);
    auto ordinary = staticCards();
    // Stable, because names outside the default list all tie at the last place and keep the order
    // staticCards() gave them.
    std::stable_sort(ordinary.begin(), ordinary.end(), [](const CardPtr& a, const CardPtr& b) {
        return defaultPosition(a->name) < defaultPosition(b->name);
    });
    for (const auto& card : ordinary) ids.push_back(card->cardId);
    setCommonCards(ids);
}

// Works in two steps: what hangs on the removed cards is dropped at once, while the stored list is
// rewritten only after the server accepts. Until then, or on failure, commondCards() still returns
// the old list.
void ZRCardService::setCommonCards(const std::vector<std::string>& cardIds, SuccessBlock success,
                                   FailureBlock failure) {
    if (zrcards::refuseWithoutDatabase(failure)) return;
    const std::vector<std::string> ids = cardIds;  // the callers' cards may be the records deleted below
    std::set<std::string> given(ids.begin(), ids.end());
    std::vector<std::string> cancelled;
    std::set<std::string> cancelledSet;
    // Each removed id is collected once: with 5, 7, 7, 9 stored and 9, 5 given, cancelled is just
    // 7.
    for (const auto& stored : commondCards())
        if (!given.count(stored->cardId) && cancelledSet.insert(stored->cardId).second) cancelled.push_back(stored->cardId);

    auto numbers = [](const std::vector<std::string>& list) {
        phone::Json out = phone::Json::array();
        for (const auto& id : list) out.push_back(static_cast<int64_t>(std::strtoll(id.c_str(), nullptr, 10)));
        return out;
    };
    // A card that leaves the list loses its target, and a custom card its record, whatever the
    // server answers.
    for (const auto& id : cancelled) {
        if (auto target = targetWithCardId(id)) deleteCardTarget(target);
        if (std::strtoll(id.c_str(), nullptr, 10) > 10000)
            if (auto custom = getCustomCardWithId(id)) ZRDataService::sharedService().deleteObject(custom);
    }
    // add_cards carries the whole new list, not only the cards that were not there before.
    setCommonCardsWithParams(
        {{"add_cards", numbers(ids)}, {"cancel_cards", numbers(cancelled)}},
        [this, ids, success] {
            auto store = db();
            if (!store) return;
            auto& ds = ZRDataService::sharedService();
            auto stored = store->objects<ZRCommonCard>().toVector();
            if (!stored.empty()) ds.deleteObjects(stored);
            std::map<std::string, int64_t> place;
            // The first position of a repeated id counts: 7, 7, 3 puts 7 at 0 and 3 at 2. The gap
            // is harmless, as the order is only sorted by.
            for (size_t i = 0; i < ids.size(); ++i) place.emplace(ids[i], static_cast<int64_t>(i));
            std::vector<CommonPtr> list;
            std::set<std::string> taken;
            // Makes one record per wanted id, even if a custom and a static card share it; the
            // custom one, taken first, wins. An id that neither list knows gets no record.
            auto take = [&](const auto& card) {
                auto it = place.find(card->cardId);
                if (it != place.end() && taken.insert(card->cardId).second) list.push_back(commonCardFrom(*card, it->second));
            };
            for (const auto& custom : allCustomCards()) take(custom);
            for (const auto& card : staticCards()) take(card);
            ds.addObjects(list);
            // Posted after the new records are added, so that a listener reading the list again
            // finds them.
            phone::NotificationCenter::defaultCenter().post(kCommonCardDidChangeNotification);
            if (success) success();
        },
        failure);
}

// Only tells the server; the device's records are the caller's to change. Either callback may be
// empty.
void ZRCardService::setCommonCardsWithParams(const phone::Json& params, SuccessBlock success, FailureBlock failure) {
    zrcards::post(
        "setCommon", params, [success](const phone::Json&) {
            if (success) success();
        },
        [failure](const phone::Error& error) {
            if (failure) failure(error);
        });
}
