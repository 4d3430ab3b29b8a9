// The card service's weekly targets and to-dos: on the server, and as the day's entries and
// target records on the device.
#include <cmath>

#include "app/Category/DictionaryHelper.h"
#include "app/Category/ZRDateHelper.h"
#include "app/Services/ZRCardService+Internal.h"
#include "app/Services/ZRCardService.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/Records/ZRCardSchedule.h"
#include "app/Records/ZRCardTarget.h"
#include "app/Records/ZRCardTargetRecord.h"
#include "phone/foundation/NotificationCenter.h"

using zrcards::db;

namespace {

using CardPtr = std::shared_ptr<ZRCalendarCard>;

std::string dayString(phone::Date d) { return ZRDateHelper::sharedHelper().dayStringWithDate(d); }

// Target records of the card from `weekStart` to `now`, both rounded up to whole seconds.
int64_t weekRecordCount(phone::ObjectStore& store, const std::string& cardId, phone::Date weekStart, phone::Date now) {
    // Both bounds are inclusive. With `now` at 1000.4 the upper bound is 1001, so a record stamped
    // 1000.4 or 1001 still counts.
    return static_cast<int64_t>(store.objects<ZRCardTargetRecord>()
                                    .where("cardId == %@ AND timeIntervalSince1970 >= %@ AND timeIntervalSince1970 <= %@",
                                           cardId, std::ceil(weekStart.timeIntervalSince1970()),
                                           std::ceil(now.timeIntervalSince1970()))
                                    .count());
}

// Entries carry their kind in `type`: 0 is a check-in, 1 a target entry, 2 a to-do entry. The
// query names no order, so a caller that takes `front()` gets whichever match the store lists
// first. `day` must be in the form `dayString` gives, since the match is on text.
std::vector<CardPtr> entriesOfDay(phone::ObjectStore& store, int64_t type, const std::string& cardId,
                                  const std::string& day) {
    return store.objects<ZRCalendarCard>()
        .where("type == %@ AND cardId == %@ AND date == %@", type, cardId, day)
        .toVector();
}

void notify(const char* name) { phone::NotificationCenter::defaultCenter().post(name); }

// What a caller hears of a change the server took that the phone could not store (yet).
phone::Error notSavedError(const char* text) { return phone::Error(ZRHTTPManager::kAPIErrorDomain, -1, text); }

}  // namespace

// The week runs from Monday to Sunday. The step back is made first and the helper is applied to
// the shifted date, so the result lies on that Monday and not on the day of `now`.
phone::Date ZRCardService::currentWeekStart(phone::Date now) {
    auto& helper = ZRDateHelper::sharedHelper();
    // A missing weekday is read as 2, Monday, which makes the step back zero: the week then starts
    // on the day of `now` itself.
    int weekday = helper.calendar().components(now).weekday.value_or(2);  // 1 Sunday ... 7 Saturday
    // Sunday closes the week, so it needs its own case: 1 goes back 6 days, where the plain
    // formula would give -1 and land on the following Monday. The others follow the formula:
    // Monday 2 gives 0, Wednesday 4 gives 2, Saturday 7 gives 5.
    int back = weekday == 1 ? 6 : weekday - 2;
    return helper.beginTimeCurrentDate(helper.calendar().dateByAdding(phone::Calendar::Unit::Day, -back, now));
}

// ---------------------------------------------------------------- targets

std::vector<CardPtr> ZRCardService::targetCards() {
    auto store = db();
    if (!store) return {};
    std::vector<CardPtr> cards;
    // The cards are returned in the order of this sorted query.
    for (auto& target : store->objects<ZRCardTarget>().sorted("timeIntervalSince1970", false).toVector()) {
        // A target whose card is not found is left out, so the list can be shorter than the list
        // of stored targets.
        auto card = getCardWithId(target->cardId);
        if (!card) continue;
        card->target = target;
        cards.push_back(card);
    }
    return cards;
}

// Counts target records, not check-in entries. A check-in therefore shows here only once it has a
// record, which `synchronizeTargetCard` writes. Without a database or a target the answer is 0.
int64_t ZRCardService::currentWeekPunchCardCountWithTarget(const std::shared_ptr<ZRCardTarget>& target) {
    auto store = db();
    if (!store || !target) return 0;
    auto now = phone::Date::now();
    return weekRecordCount(*store, target->cardId, currentWeekStart(now), now);
}

// Met means at least the goal: with a goal of 3, both 3 and 4 records are enough. A null target is
// never complete.
bool ZRCardService::currentWeekTargetComplete(const std::shared_ptr<ZRCardTarget>& target) {
    return target && currentWeekPunchCardCountWithTarget(target) >= target->numberOfWeekDays;
}

// Brings the day's entries and the target records in line with the stored targets. It can run
// again at any time: each step first looks at what is stored, so a second pass on the same day
// adds no second target entry and no second record for a day already marked.
void ZRCardService::synchronizeTargetCard() {
    auto store = db();
    if (!store) return;
    storeHeldChanges();  // a target the disk refused before counts here once it is stored
    // Read after the held changes, so that a target stored by the call above is part of this pass.
    auto targets = store->objects<ZRCardTarget>().toVector();
    if (targets.empty()) return;
    auto& ds = ZRDataService::sharedService();
    // One moment serves the whole pass, so the day text, the week start and the upper bounds agree
    // even if midnight passes while the loop runs.
    auto now = phone::Date::now();
    auto today = dayString(now);
    auto weekStart = currentWeekStart(now);
    for (auto& target : targets) {
        // The list was taken before the loop began to write, so each target is checked before its
        // fields are read.
        if (target->isInvalidated()) continue;
        const std::string cardId = target->cardId;
        // 1. Today's entry, while the card is not punched today and the week is still open.
        bool onToday = store->objects<ZRCalendarCard>()
                           .where("type IN %@ AND cardId == %@ AND date == %@", std::vector<int64_t>{0, 1}, cardId, today)
                           .count() > 0;
        // Type 0 or 1 today means the card is already checked in or already shown as a target.
        // With a goal of 3, two records this week still bring up an entry, three do not.
        if (!onToday && weekRecordCount(*store, cardId, weekStart, now) < target->numberOfWeekDays) {
            // The card found by id is turned into today's entry by the fields set below; if there
            // is none, no entry is made and the later steps still run.
            if (auto entry = getCardWithId(cardId)) {
                entry->type = ZRCalendarCard::ZRCalendarCardTypeTarget;
                entry->setDate(today);
                entry->timeIntervalSince1970 = now.timeIntervalSince1970();
                // The target entry takes the place of the day's to-do entry (its to-do stays); a
                // refused entry leaves the to-do's, and the next pass tries again.
                if (ds.addObject(entry)) {
                    auto todo = entriesOfDay(*store, 2, cardId, today);
                    if (!todo.empty()) ds.deleteObject(todo.front());
                }
            }
        }
        // 2. Entries of other days.
        ds.deleteObjects(store->objects<ZRCalendarCard>()
                             .where("type == 1 AND cardId == %@ AND date != %@", cardId, today)
                             .toVector());
        // 3. This week's check-ins that have no target record yet.
        for (auto& punched : store->objects<ZRCalendarCard>()
                                 .where("type == 0 AND cardId == %@ AND timeIntervalSince1970 >= %@ AND "
                                        "timeIntervalSince1970 <= %@",
                                        cardId, weekStart.timeIntervalSince1970(), now.timeIntervalSince1970())
                                 .toVector()) {
            // One record per card and day: a second check-in on the same day finds the record of
            // the first and is skipped. A goal of 3 thus asks for three different days, not three
            // check-ins.
            bool marked = store->objects<ZRCardTargetRecord>()
                              .where("cardId == %@ AND dayString == %@", cardId, punched->date)
                              .count() > 0;
            if (marked) continue;
            auto mark = std::make_shared<ZRCardTargetRecord>();
            mark->cardId = cardId;
            mark->targetId = target->targetId;
            // The record takes the time of the check-in, not of this pass: a Tuesday check-in
            // first seen on Thursday is marked for Tuesday.
            mark->setDate(phone::Date(punched->timeIntervalSince1970));
            // If this write is refused, the check-in still has no record, and a later pass in the
            // same week finds it again.
            ds.addObject(mark);
        }
    }
}

// The server is asked first and the phone stores the target only after the reply, because the plan
// id comes from there. A null target returns at once and calls neither block.
void ZRCardService::addCardTarget(const std::shared_ptr<ZRCardTarget>& target, SuccessBlock success,
                                  FailureBlock failure) {
    if (!target) return;
    // Both checks come before the request, so a refused change never reaches the server.
    if (zrcards::refuseWithoutDatabase(failure) || refuseWhileHeld(failure, kTargetNotSavedText)) return;
    zrcards::post(
        "setPlanCard", target->uploadParams().value_or(phone::Json::object()),
        [this, target, success, failure](const phone::Json& reply) {
            auto planId = zrcards::replyDataString(reply, "plan_id");
            // Without the plan id the target cannot be changed or deleted later: the caller
            // hears of a failure instead of waiting for ever.
            if (!planId) {
                if (failure) failure(zrcards::missingIdError(kMissingPlanIdMessage));
                return;
            }
            // The server has the plan now: what the disk refuses is held and stored later.
            auto added = [this] {
                // Run before the notification, so listeners that read the store find today's entry
                // and the week's records already worked out.
                synchronizeTargetCard();
                notify(kAddTargetNotification);
            };
            // A copy of its own, because the write below may run long after the reply is gone.
            const std::string id = *planId;
            // The write and `added` are handed over together, since a held write is finished
            // outside this block. On false this block must not call `added` itself: the target is
            // not stored yet. The caller's failure then speaks of the phone's storage only; the
            // server has already taken the plan.
            if (!storeOrHold(
                    [target, id](phone::ObjectStore& store) {
                        // Set before the object is stored: `deleteCardTarget` looks the target up
                        // by this id as its primary key.
                        target->targetId = id;
                        store.addOrUpdate(target);
                    },
                    added, kChangeNotSavedLog, kTargetNotSavedText)) {
                if (failure) failure(notSavedError(kTargetNotSavedText));
                return;
            }
            added();
            if (success) success();
        },
        [failure](const phone::Error& error) {
            if (failure) failure(error);
        });
}

// Same course as `addCardTarget`, but the reply is not read, as the target already has its id.
void ZRCardService::updateCardTarget(const std::shared_ptr<ZRCardTarget>& target, SuccessBlock success,
                                     FailureBlock failure) {
    if (!target) return;
    if (zrcards::refuseWithoutDatabase(failure) || refuseWhileHeld(failure, kTargetNotSavedText)) return;
    zrcards::post(
        "updPlanCard", target->uploadParams().value_or(phone::Json::object()),
        [this, target, success, failure](const phone::Json&) {
            // Posts the target itself along with the notification, and holds it by shared pointer
            // so that it is still there if the write is finished later.
            auto changed = [target] { kTargetDidChangeNotification.post(target); };
            if (!storeOrHold(
                    [target](phone::ObjectStore& store) {
                        store.addOrUpdate(target);
                        // Taken inside the write, so a change that was held is judged by the day
                        // and week in which it is stored, not those in which it was sent.
                        auto now = phone::Date::now();
                        // Only a target entry of today can go here; check-ins have another type
                        // and stay. With 3 records this week, lowering the goal from 5 to 3
                        // removes the entry, lowering it to 4 keeps it. Raising the goal adds
                        // nothing here: that is left to `synchronizeTargetCard`.
                        auto entries = entriesOfDay(store, 1, target->cardId, dayString(now));
                        // A target lowered to what the week holds already is met today.
                        if (!entries.empty() &&
                            weekRecordCount(store, target->cardId, currentWeekStart(now), now) >= target->numberOfWeekDays)
                            store.remove(entries.front());
                    },
                    changed, kChangeNotSavedLog, kTargetNotSavedText)) {
                if (failure) failure(notSavedError(kTargetNotSavedText));
                return;
            }
            changed();
            if (success) success();
        },
        [failure](const phone::Error& error) {
            if (failure) failure(error);
        });
}

void ZRCardService::deleteCardTarget(const std::shared_ptr<ZRCardTarget>& target, SuccessBlock success,
                                     FailureBlock failure) {
    if (!target) return;
    if (zrcards::refuseWithoutDatabase(failure) || refuseWhileHeld(failure, kTargetNotSavedText)) return;
    // Both ids are copied before the request, so the reply block does not depend on the target
    // object still being usable.
    const std::string cardId = target->cardId;
    const std::string targetId = target->targetId;
    zrcards::post(
        "delPlanCard", {{"plan_id", targetId}},
        [this, cardId, targetId, success, failure](const phone::Json&) {
            auto deleted = [] { notify(kTargetDeleteNotification); };
            // By its id: a held deletion may run on the database opened again.
            if (!storeOrHold(
                    [cardId, targetId](phone::ObjectStore& store) {
                        // Removes today's target entry, then the card's target records of all
                        // weeks, then the target. Check-in entries are not touched, so the card's
                        // history stays.
                        store.remove(entriesOfDay(store, 1, cardId, dayString(phone::Date::now())));
                        store.remove(store.objects<ZRCardTargetRecord>().where("cardId == %@", cardId).toVector());
                        // The target may already be gone by the time this runs; the lookup then
                        // gives nothing and the rest of the deletion still counts.
                        if (auto stored = store.objectForPrimaryKey<ZRCardTarget>(targetId)) store.remove(stored);
                    },
                    deleted, kChangeNotSavedLog, kTargetNotSavedText)) {
                if (failure) failure(notSavedError(kTargetNotSavedText));
                return;
            }
            deleted();
            if (success) success();
        },
        [failure](const phone::Error& error) {
            if (failure) failure(error);
        });
}

// ---------------------------------------------------------------- to-dos

std::vector<CardPtr> ZRCardService::scheduleCardsWithDate(std::optional<phone::Date> date) {
    // Without a database or a date the list is empty. A to-do whose entry gave way to a target
    // entry in `synchronizeTargetCard` is not listed either, though the to-do itself is still
    // stored.
    auto store = db();
    if (!store || !date) return {};
    return store->objects<ZRCalendarCard>().where("type == 2 AND date == %@", dayString(*date)).toVector();
}

void ZRCardService::addCardSchedule(const std::shared_ptr<ZRCardSchedule>& schedule, SuccessBlock success,
                                    FailureBlock failure) {
    if (!schedule) return;
    if (zrcards::refuseWithoutDatabase(failure) || refuseWhileHeld(failure, kScheduleNotSavedText)) return;
    zrcards::post(
        "setUpcomingCard", schedule->uploadParams().value_or(phone::Json::object()),
        [this, schedule, success, failure](const phone::Json& reply) {
            auto upcomingId = zrcards::replyDataString(reply, "upcoming_id");
            // The card is looked up only when the server sent an id. A missing id and an unknown
            // card end in the same failure below, with nothing stored on the phone.
            auto entry = upcomingId ? getCardWithId(schedule->cardId) : nullptr;
            if (!entry) {
                if (failure) failure(zrcards::missingIdError(kMissingUpcomingIdMessage));
                return;
            }
            // Goes through the setter before `dayString` is read below; keep this order, as the
            // entry's day is taken from that text.
            schedule->setDate(schedule->date);
            entry->type = ZRCalendarCard::ZRCalendarCardTypeSchedule;
            entry->setDate(schedule->dayString);
            entry->timeIntervalSince1970 = schedule->date.timeIntervalSince1970();
            // This shared id ties the to-do to its entry, and `deleteCardSchedule` finds both by
            // it. It must be set before the write, since the to-do is stored under it as its key.
            schedule->resultId = entry->resultId;
            schedule->scheduleId = *upcomingId;
            // The entry with its to-do, in one write: neither shows without the other.
            auto added = [] { notify(kAddScheduleNotification); };
            if (!storeOrHold(
                    [entry, schedule](phone::ObjectStore& store) {
                        store.add(entry);
                        store.add(schedule);
                    },
                    added, kChangeNotSavedLog, kScheduleNotSavedText)) {
                if (failure) failure(notSavedError(kScheduleNotSavedText));
                return;
            }
            // Here the caller's block runs before the notification, the reverse of the other
            // methods in this group.
            if (success) success();
            added();
        },
        [failure](const phone::Error& error) {
            if (failure) failure(error);
        });
}

// Stores the to-do under its `resultId`, so that id must be the one given by `addCardSchedule` for
// the stored to-do to be replaced.
void ZRCardService::updateCardSchedule(const std::shared_ptr<ZRCardSchedule>& schedule, SuccessBlock success,
                                       FailureBlock failure) {
    if (!schedule) return;
    if (zrcards::refuseWithoutDatabase(failure) || refuseWhileHeld(failure, kScheduleNotSavedText)) return;
    zrcards::post(
        "updUpcomingCard", schedule->uploadParams().value_or(phone::Json::object()),
        [this, schedule, success, failure](const phone::Json&) {
            auto changed = [] { notify(kScheduleDidChangeNotification); };
            if (!storeOrHold([schedule](phone::ObjectStore& store) { store.addOrUpdate(schedule); }, changed,
                             kChangeNotSavedLog, kScheduleNotSavedText)) {
                if (failure) failure(notSavedError(kScheduleNotSavedText));
                return;
            }
            changed();
            if (success) success();
        },
        [failure](const phone::Error& error) {
            if (failure) failure(error);
        });
}

void ZRCardService::deleteCardSchedule(const std::shared_ptr<ZRCardSchedule>& schedule, SuccessBlock success,
                                       FailureBlock failure) {
    if (!schedule) return;
    if (zrcards::refuseWithoutDatabase(failure) || refuseWhileHeld(failure, kScheduleNotSavedText)) return;
    // Two ids are in play: the server knows the to-do by `scheduleId`, the phone by `resultId`.
    // The second is copied for the write, which may run later.
    const std::string resultId = schedule->resultId;
    zrcards::post(
        "delUpcomingCard", {{"upcoming_id", schedule->scheduleId}},
        [this, resultId, success, failure](const phone::Json&) {
            auto deleted = [] { notify(kScheduleDeleteNotification); };
            if (!storeOrHold(
                    [resultId](phone::ObjectStore& store) {
                        // The entry can be missing, for example when a target entry took its place
                        // that day. Each removal is therefore checked on its own, and the to-do
                        // goes even without an entry.
                        if (auto entry = store.objects<ZRCalendarCard>().where("resultId == %@", resultId).first())
                            store.remove(entry);
                        if (auto stored = store.objectForPrimaryKey<ZRCardSchedule>(resultId)) store.remove(stored);
                    },
                    deleted, kChangeNotSavedLog, kScheduleNotSavedText)) {
                if (failure) failure(notSavedError(kScheduleNotSavedText));
                return;
            }
            deleted();
            if (success) success();
        },
        [failure](const phone::Error& error) {
            if (failure) failure(error);
        });
}
