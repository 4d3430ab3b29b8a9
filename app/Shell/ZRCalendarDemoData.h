#pragma once
// Demo records of the home calendar and the timeline for the gallery, the benchmarks and the
// tests: a logged-in user and check-ins of the catalogue cards stored as the card service
// stores them (a calendar card with its result record). Days are offsets from today.
#include <cstdint>
#include <memory>
#include <string>

class ZRCalendarCard;

class ZRCalendarDemoData {
public:
    // Installs the card records and logs in a user with a complete profile who registered
    // `daysAgo` days ago, whose history counts as synchronised. False when the database could
    // not be opened.
    static bool logInDemoUser(int daysAgo, const std::string& accountId = "demo01");
    // For the open database: the history since `daysAgo` days counts as fetched, five common
    // cards and a weight target are stored, so the home screen sends nothing of its own.
    static bool markSynchronized(int daysAgo);
    static std::shared_ptr<ZRCalendarCard> addCheckIn(const std::string& cardId, int dayOffset, double hour, double value,
                                                      int64_t uploadStatus = 2);
    static std::shared_ptr<ZRCalendarCard> addWalk(int dayOffset, int64_t steps, int64_t target);
    static std::shared_ptr<ZRCalendarCard> addRun(int dayOffset, double hour, double km, bool indoor,
                                                  int64_t uploadStatus = 2);
    static std::shared_ptr<ZRCalendarCard> addWeight(int dayOffset, double hour, double kg);
    // About `perDay` check-ins a day over `days` days before today (walk, run, weight and
    // ordinary cards in turn), written in one transaction.
    static size_t addHistory(int days, int perDay);
};
