// The card service's catalogue (the bundled resource database "database.db") and its queries of
// the user's records, with the results attached.
#include <sys/stat.h>

#include <cmath>
#include <map>

#include "app/Records/ZRRunningGPSInfo.h"
#include "app/Records/ZRRunningInDoorInfo.h"
#include "app/Records/ZRRunningPerKMInfo.h"
#include "app/Records/ZRRunningResult.h"
#include "app/Services/ZRCardService+Internal.h"
#include "app/Services/ZRCardService.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/Records/ZRCardResult.h"
#include "app/Records/ZRCardSchedule.h"
#include "app/Records/ZRCardTarget.h"
#include "app/Records/ZRCardTargetRecord.h"
#include "app/Records/ZRCustomCard.h"
#include "app/Records/ZRWalkResult.h"
#include "app/Records/ZRWeightResult.h"
#include "phone/foundation/AppFolders.h"
#include "phone/foundation/Logger.h"
#include "phone/store/SQLiteDatabase.h"

using zrcards::CardPtr;
using zrcards::db;
using zrcards::today;

namespace {

// The run with its track points (by toStartCostTime) and kilometre splits; nullptr when none.
std::shared_ptr<ZRRunningResult> storedRun(phone::ObjectStore& store, const std::string& resultId) {
    // The run row is read first, so an unknown id returns without querying the two detail tables.
    auto run = store.objectForPrimaryKey<ZRRunningResult>(resultId);
    if (!run) return nullptr;
    run->gpsRecords =
        store.objects<ZRRunningGPSInfo>().where("resultId == %@", resultId).sorted("toStartCostTime", true).toVector();
    // No sort is asked for here, unlike the track points above, so callers should not rely on the
    // order of the splits.
    run->perKMRecords = store.objects<ZRRunningPerKMInfo>().where("resultId == %@", resultId).toVector();
    return run;
}

// A LIKE pattern that finds `text` anywhere, its own wildcards taken literally.
std::string containsPattern(const std::string& text) {
    // The backslash is escaped along with the two wildcards, since it is the escape character
    // itself: 50%_a becomes %50\%\_a%. The pattern works only in a query that declares ESCAPE '\'.
    // Empty text gives %%, which matches each name that is not NULL.
    std::string pattern = "%";
    for (char c : text) {
        if (c == '%' || c == '_' || c == '\\') pattern += '\\';
        pattern += c;
    }
    return pattern + "%";
}

}  // namespace

// ---------------------------------------------------------------- catalogue

std::string ZRCardService::catalogueDatabasePath() const { return phone::AppFolders::pathForResource("database", "db"); }

phone::Json ZRCardService::queryCatalogue(const std::string& sql, const std::vector<phone::Json>& args) {
    auto path = catalogueDatabasePath();
    // A missing resource is logged and answered with an empty array, so callers see it as a query
    // without matches. Values for the ? placeholders belong in args, not in the SQL text.
    if (path.empty()) {
        phone::Logger::shared().error("资源数据库 database.db 不存在");
        return phone::Json::array();
    }
    phone::SQLiteDatabase catalogue(path);
    return catalogue.query(sql, args);
}

std::vector<CardPtr> ZRCardService::allConfigCards() {
    // The whole catalogue's rows are kept for as long as its file is the same one: every window
    // of a synchronisation reads them, and opening the file and reading it each time cost more
    // than the window's own records. A file put in its place (another path, inode, size or
    // modification time) is read again.
    struct Identity {
        std::string path;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = -1;
        int64_t modified = 0;
        bool operator==(const Identity& o) const {
            return path == o.path && device == o.device && inode == o.inode && size == o.size && modified == o.modified;
        }
    };
    // Holds the raw rows, not the cards; both paths below run fromCatalogueRow on the rows at each
    // call.
    static std::optional<std::pair<Identity, phone::Json>> kept;
    // Stays empty when there is no path or stat fails. The rows are then queried again and not
    // kept, because there is nothing to compare them with later.
    std::optional<Identity> identity;
    if (std::string path = catalogueDatabasePath(); !path.empty()) {
        struct stat st {};
        // Seconds and nanoseconds are joined into one number, so 2 s and 5 ns become 2000000005
        // and two writes within the same second can still be told apart.
        if (::stat(path.c_str(), &st) == 0)
            identity = Identity{path, st.st_dev, st.st_ino, st.st_size,
                                int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
    }
    // The file is checked at each call, even when rows are kept; a match saves the query, not the
    // stat.
    if (!identity || !kept || !(kept->first == *identity)) {
        phone::Json rows = queryCatalogue("SELECT * FROM CARD", {});
        // An empty or non-array result is not kept, so a failed read does not stick and the next
        // call tries again. The move happens only in this branch, which leaves rows intact for the
        // loop in the other one.
        if (identity && rows.is_array() && !rows.empty()) kept.emplace(*identity, std::move(rows));
        else {
            // Rows of an earlier file are dropped here, so they cannot be matched by a later call.
            kept.reset();
            std::vector<CardPtr> cards;
            for (const auto& row : rows)
                if (auto c = ZRCalendarCard::fromCatalogueRow(row)) cards.push_back(c);
            return cards;
        }
    }
    std::vector<CardPtr> cards;
    // Rows for which fromCatalogueRow returns null are skipped, so the list can be shorter than
    // the table.
    for (const auto& row : kept->second)
        if (auto c = ZRCalendarCard::fromCatalogueRow(row)) cards.push_back(c);
    return cards;
}

std::vector<CardPtr> ZRCardService::staticCards() {
    std::vector<CardPtr> cards;
    // The style and id conditions are the same as in searchCardsWithName; change them together, or
    // the search will find cards that this list lacks.
    for (const auto& row : queryCatalogue("SELECT * FROM CARD WHERE card_style = 3 AND card_id != 50", {}))
        if (auto c = ZRCalendarCard::fromCatalogueRow(row)) cards.push_back(c);
    return cards;
}

CardPtr ZRCardService::getCardWithId(const std::string& cardId) {
    // The form of the id picks the source: catalogue ids are looked up in the resource database,
    // custom ids in the user's store. An unknown id gives nullptr on both paths, as
    // calendarCardWithCustomCard passes a null custom card through.
    if (!ZRCalendarCard::isCustomCardId(cardId)) {
        auto rows = queryCatalogue("SELECT * FROM CARD WHERE card_id = ?", {cardId});
        if (rows.empty()) return nullptr;
        return ZRCalendarCard::fromCatalogueRow(rows[0]);
    }
    return calendarCardWithCustomCard(getCustomCardWithId(cardId));
}

std::vector<std::shared_ptr<phone::Object>> ZRCardService::searchCardsWithName(const std::string& text) {
    std::vector<std::shared_ptr<phone::Object>> found;
    // Catalogue matches come first and custom cards after them. The result mixes ZRCalendarCard
    // and ZRCustomCard objects, so the caller has to check the type of each element.
    for (const auto& row : queryCatalogue(
             "SELECT * FROM CARD WHERE card_style = 3 AND card_id != 50 AND card_name LIKE ? ESCAPE '\\'",
             {containsPattern(text)}))
        if (auto c = ZRCalendarCard::fromCatalogueRow(row)) found.push_back(c);
    // Without a store the catalogue matches are still returned. The text goes in unescaped here,
    // since containsPattern serves the LIKE query above.
    if (auto store = db()) {
        for (auto custom : store->objects<ZRCustomCard>()
                                .where("name CONTAINS %@ AND enable == %@", text, true)
                                .sorted("cardId", false))
            found.push_back(custom);
    }
    return found;
}

CardPtr ZRCardService::calendarCardWithCustomCard(const std::shared_ptr<ZRCustomCard>& custom) {
    if (!custom) return nullptr;
    // The template supplies the fields that a custom card does not set; the four below are written
    // over it. This needs a separate template object per call, or a second call would rename the
    // card returned by the first.
    auto card = getCustomTemplateCard();
    if (!card) return nullptr;
    card->cardId = custom->cardId;
    card->name = custom->name;
    card->unit = custom->unit;
    card->icon = custom->icon;
    return card;
}

std::shared_ptr<ZRCustomCard> ZRCardService::getCustomCardWithId(const std::string& cardId) {
    auto store = db();
    // The enable flag is not tested, so a disabled custom card is still found by its id, for
    // instance for an old record. allCustomCards and the search leave such cards out.
    return store ? store->objects<ZRCustomCard>().where("cardId == %@", cardId).first() : nullptr;
}

std::vector<std::shared_ptr<ZRCustomCard>> ZRCardService::allCustomCards() {
    auto store = db();
    if (!store) return {};
    return store->objects<ZRCustomCard>().where("enable == %@", true).sorted("cardId", false).toVector();
}

// ---------------------------------------------------------------- records

CardPtr ZRCardService::getCardWithResultId(const std::string& resultId) {
    auto store = db();
    // nullptr stands both for no store and for no matching record.
    return store ? store->objects<ZRCalendarCard>().where("resultId == %@", resultId).first() : nullptr;
}

CardPtr ZRCardService::getCardWithServerResultId(const std::string& serverResultId) {
    auto store = db();
    return store ? store->objects<ZRCalendarCard>().where("serverResultId == %@", serverResultId).first() : nullptr;
}

void ZRCardService::attachResults(const CardPtr& card) {
    auto store = db();
    if (!store || !card) return;
    // The card's kind decides which table its resultId points into and which field is filled;
    // cards of no special kind use ZRCardResult. A missing row leaves that field null, so readers
    // must test it.
    if (card->isWalkCard()) card->walkResult = store->objectForPrimaryKey<ZRWalkResult>(card->resultId);
    else if (card->isWeightCard()) card->weightResult = store->objectForPrimaryKey<ZRWeightResult>(card->resultId);
    else if (card->isRunCard()) card->runResult = storedRun(*store, card->resultId);
    else card->cardResult = store->objectForPrimaryKey<ZRCardResult>(card->resultId);
}

void ZRCardService::attachResults(const std::vector<CardPtr>& cards) {
    auto store = db();
    if (!store || cards.empty()) return;
    // One query per result kind instead of one per card.
    std::vector<std::string> walkIds, weightIds, resultIds;
    // Run cards are left out of the id lists because storedRun loads each one with its details.
    // Ten walk, five weight and two stored run cards take one walk query, one weight query and
    // three reads per run, eight in place of twenty-one.
    for (const auto& c : cards) {
        if (c->isWalkCard()) walkIds.push_back(c->resultId);
        else if (c->isWeightCard()) weightIds.push_back(c->resultId);
        else if (!c->isRunCard()) resultIds.push_back(c->resultId);
    }
    std::map<std::string, std::shared_ptr<ZRWalkResult>> walks;
    std::map<std::string, std::shared_ptr<ZRWeightResult>> weights;
    std::map<std::string, std::shared_ptr<ZRCardResult>> results;
    // A kind that does not occur among the cards costs no query.
    if (!walkIds.empty())
        for (auto r : store->objects<ZRWalkResult>().where("resultId IN %@", walkIds)) walks[r->resultId] = r;
    if (!weightIds.empty())
        for (auto r : store->objects<ZRWeightResult>().where("resultId IN %@", weightIds)) weights[r->resultId] = r;
    if (!resultIds.empty())
        for (auto r : store->objects<ZRCardResult>().where("resultId IN %@", resultIds)) results[r->resultId] = r;
    // The kind tests must follow the same order as in the collecting loop, or a card would be
    // looked up in a map that was not filled for it. Where no row is found the field keeps its
    // earlier value, whereas the single-card overload assigns null.
    for (const auto& c : cards) {
        if (c->isWalkCard()) {
            auto it = walks.find(c->resultId);
            if (it != walks.end()) c->walkResult = it->second;
        } else if (c->isWeightCard()) {
            auto it = weights.find(c->resultId);
            if (it != weights.end()) c->weightResult = it->second;
        } else if (c->isRunCard()) {
            c->runResult = storedRun(*store, c->resultId);
        } else {
            auto it = results.find(c->resultId);
            if (it != results.end()) c->cardResult = it->second;
        }
    }
}

std::vector<CardPtr> ZRCardService::allCalendarCards() {
    auto store = db();
    if (!store) return {};
    // The calorie statistics take the first card of this list as the first check-in, so the sort
    // by time must stay.
    auto cards = store->objects<ZRCalendarCard>().where("type == 0").sorted("timeIntervalSince1970").toVector();
    attachResults(cards);
    return cards;
}

std::vector<CardPtr> ZRCardService::allCalendarPunchedCards() {
    auto store = db();
    if (!store) return {};
    // Results are not attached here; a caller that needs them has to pass the cards to
    // attachResults.
    return store->objects<ZRCalendarCard>()
        .where("type == 0 AND punchSucceed == %@", true)
        .sorted("timeIntervalSince1970")
        .toVector();
}

int64_t ZRCardService::allCalendarPunchedCardsCount() {
    auto store = db();
    if (!store) return 0;
    // Counts in the store without loading the cards. The condition must match the one in
    // allCalendarPunchedCards for the two to agree.
    return static_cast<int64_t>(
        store->objects<ZRCalendarCard>().where("type == 0 AND punchSucceed == %@", true).count());
}

std::vector<CardPtr> ZRCardService::getCardsWithCardId(const std::string& cardId) {
    auto store = db();
    if (!store) return {};
    // There is no condition on type, so scheduled and target cards with this id are returned too,
    // unlike in allRunCards.
    auto cards = store->objects<ZRCalendarCard>().where("cardId == %@", cardId).toVector();
    attachResults(cards);
    return cards;
}

std::vector<CardPtr> ZRCardService::allRunCards() {
    auto store = db();
    if (!store) return {};
    auto cards =
        store->objects<ZRCalendarCard>().where("cardId == %@ AND type == 0", ZRCalendarCard::kRunCardId).toVector();
    // A run card without a stored run stays in the list with a null runResult, whereas
    // allWalkCards drops cards that lack their result.
    attachResults(cards);
    return cards;
}

float ZRCardService::totalCostCalories() {
    auto store = db();
    if (!store) return 0;
    float total = 0;
    // Neither punchSucceed nor the card's kind is tested, so custom and weight cards count here
    // although the calorie statistics leave them out.
    for (auto c : store->objects<ZRCalendarCard>().where("type == 0")) total += static_cast<float>(c->calories);
    return total;
}

std::vector<CardPtr> ZRCardService::allWalkCards() {
    std::vector<CardPtr> out;
    auto store = db();
    if (!store) return out;
    for (auto c : store->objects<ZRCalendarCard>().where("cardId == %@ AND type == 0", ZRCalendarCard::kWalkCardId)) {
        // The result has to be attached before the test below, which keeps only cards whose walk
        // result was found.
        attachResults(c);
        if (c->walkResult) out.push_back(c);
    }
    return out;
}

std::vector<CardPtr> ZRCardService::allWeightCards() {
    std::vector<CardPtr> out;
    auto store = db();
    if (!store) return out;
    // Sorted by time and without a condition on type, while the walk query above has the type
    // condition and no sort.
    for (auto c : store->objects<ZRCalendarCard>().where("cardId == %@", ZRCalendarCard::kWeightCardId).sorted("timeIntervalSince1970")) {
        attachResults(c);
        if (c->weightResult) out.push_back(c);
    }
    return out;
}

std::vector<CardPtr> ZRCardService::todayCalendarCards() {
    auto store = db();
    if (!store) return {};
    // Compares date texts, so card->date and today() must be written in the same form. Cards of
    // each type are included, and their results are not attached.
    return store->objects<ZRCalendarCard>().where("date == %@", today()).toVector();
}

int64_t ZRCardService::todayCalendarCardsCount() {
    auto store = db();
    if (!store) return 0;
    // Same condition as todayCalendarCards, so the number matches that list.
    return static_cast<int64_t>(store->objects<ZRCalendarCard>().where("date == %@", today()).count());
}

std::shared_ptr<ZRCardTarget> ZRCardService::targetWithCardId(const std::string& cardId) {
    auto store = db();
    return store ? store->objects<ZRCardTarget>().where("cardId == %@", cardId).first() : nullptr;
}

std::vector<CardPtr> ZRCardService::queryCarsRecordsFromStartDate(phone::Date start, phone::Date end) {
    auto store = db();
    if (!store) return {};
    // Both bounds are inclusive: a record stamped exactly 2000 is returned for 1000 to 2000 and
    // again for 2000 to 3000, which matters to callers that read adjoining windows.
    auto cards = store->objects<ZRCalendarCard>()
                     .where("timeIntervalSince1970 >= %@ AND timeIntervalSince1970 <= %@", start.timeIntervalSince1970(),
                            end.timeIntervalSince1970())
                     .sorted("timeIntervalSince1970")
                     .toVector();
    // The current week starts on Monday at 00:00 and ends now.
    auto now = phone::Date::now();
    // Taken once before the loop, so the target cards are measured against the same week. It does
    // not depend on start and end: cards from a past month also get the count of the present week.
    auto weekStart = currentWeekStart(now);
    // Has to run before the loop, which reads runResult to decide whether indoor records are
    // needed.
    attachResults(cards);
    for (auto& c : cards) {
        // For a schedule card the resultId serves as the primary key of its ZRCardSchedule.
        if (c->type == ZRCalendarCard::ZRCalendarCardTypeSchedule) c->schedule = store->objectForPrimaryKey<ZRCardSchedule>(c->resultId);
        // storedRun fills track points and splits but not indoorRecords, so they are added here.
        if (c->runResult)
            c->runResult->indoorRecords =
                store->objects<ZRRunningInDoorInfo>().where("resultId == %@", c->resultId).toVector();
        if (c->type == ZRCalendarCard::ZRCalendarCardTypeTarget) {
            // Targets are found by card id, not by resultId. Without a target the weekly count is
            // left as it was.
            c->target = targetWithCardId(c->cardId);
            if (c->target) {
                // Both bounds are rounded up to whole seconds: a present time of 1000.3 gives
                // 1001, so a record stamped 1001 still counts and one stamped 1002 does not. A
                // week start on a whole second is unchanged. This runs one count query per target
                // card.
                c->punchTimeCurrentWeek = static_cast<int64_t>(
                    store->objects<ZRCardTargetRecord>()
                        .where("cardId == %@ AND timeIntervalSince1970 >= %@ AND timeIntervalSince1970 <= %@",
                               c->target->cardId, std::ceil(weekStart.timeIntervalSince1970()),
                               std::ceil(now.timeIntervalSince1970()))
                        .count());
            }
        }
    }
    return cards;
}
