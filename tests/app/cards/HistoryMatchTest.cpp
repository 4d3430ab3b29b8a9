// The history's match, tried at random: the phone's check-ins in every upload state beside a
// server history that holds some of them and other check-ins of the same cards, days and values
// (another device's). Whatever the mix, a check-in is linked to a server copy only when its answer
// is not known, none is lost and none is shown twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <tuple>

#include "app/Records/ZRCardResult.h"
#include "app/Records/ZRWeightResult.h"
#include "tests/app/cards/CardFixture.h"

using namespace zestrel::testing;

namespace {

class HistoryMatchTest : public CardTest {};

enum class MatchSent { Uploaded, AnswerUnknown, Refused, NeverSent };

struct MineCheckIn {
    std::string resultId, cardId, day;
    double value = 0;
    MatchSent sent = MatchSent::Uploaded;
    std::string serverId;  // the server's id when it holds this one
};

TEST_F(HistoryMatchTest, ARandomHistoryLinksOnlyCheckInsWhoseAnswerIsUnknownAndLosesOrRepeatsNone) {
    auto& ds = ZRDataService::sharedService();
    auto& helper = ZRDateHelper::sharedHelper();
    const phone::Date now = phone::Date::now();
    const std::string weight = ZRCalendarCard::kWeightCardId;
    const std::vector<std::string> cardIds = {"101", "100", weight};
    size_t linkedInAll = 0, besideInAll = 0;
    for (uint32_t seed = 1; seed <= 80; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
        store()->write([&] {
            store()->removeAll<ZRCalendarCard>();
            store()->removeAll<ZRCardResult>();
            store()->removeAll<ZRWeightResult>();
        });
        // Few cards, days and values, so that copies of the same card, day and value are common.
        auto dayAt = [&](size_t k) { return helper.dayStringWithDate(now.addingTimeInterval(-86400.0 * double(k + 1))); };
        auto valueFor = [&](const std::string& card) { return card == weight ? 60 + 0.5 * double(pick(3)) : 10.0 * double(1 + pick(3)); };
        int serverIds = 0;
        auto newServerId = [&] { return "s" + std::to_string(seed) + "-" + std::to_string(++serverIds); };

        std::vector<MineCheckIn> mine(1 + pick(8));
        std::map<std::string, phone::Json> history;  // card → its check-ins on the server
        auto onTheServer = [&](const std::string& card, const std::string& day, double value, const std::string& id) {
            history[card].push_back({{"card_result_id", id}, {"punch_date", day}, {"card_result", value}});
        };
        for (size_t i = 0; i < mine.size(); ++i) {
            MineCheckIn& m = mine[i];
            m.resultId = "l" + std::to_string(seed) + "-" + std::to_string(i);
            m.cardId = cardIds[pick(cardIds.size())];
            m.day = dayAt(pick(2));
            m.value = valueFor(m.cardId);
            m.sent = static_cast<MatchSent>(pick(4));
            // An upload whose reply was lost may or may not have reached the server.
            if (m.sent == MatchSent::Uploaded || (m.sent == MatchSent::AnswerUnknown && pick(2))) m.serverId = newServerId();
            if (!m.serverId.empty()) onTheServer(m.cardId, m.day, m.value, m.serverId);

            auto card = std::make_shared<ZRCalendarCard>();
            card->resultId = m.resultId;
            card->cardId = m.cardId;
            card->type = ZRCalendarCard::ZRCalendarCardTypePunch;
            card->punchSucceed = true;
            card->setDate(m.day);
            card->uploadAnswerUnknown = m.sent == MatchSent::AnswerUnknown;
            if (m.sent == MatchSent::Uploaded) card->serverResultId = m.serverId;
            ASSERT_TRUE(ds.addObject(card));
            if (m.cardId == weight) {
                auto w = std::make_shared<ZRWeightResult>();
                w->resultId = m.resultId;
                w->currentValue = m.value;
                if (m.sent == MatchSent::Uploaded) w->serverResultId = m.serverId;
                ASSERT_TRUE(ds.addObject(w));
            } else {
                auto r = std::make_shared<ZRCardResult>();
                r->resultId = m.resultId;
                r->value = m.value;
                r->uploadStatus = m.sent == MatchSent::Uploaded ? ZRUploadStatus::kUploaded : ZRUploadStatus::kFailed;
                if (m.sent == MatchSent::Uploaded) r->serverResultId = m.serverId;
                ASSERT_TRUE(ds.addObject(r));
            }
        }
        // Another device's check-ins, of the same cards, days and values as these often.
        for (size_t i = pick(5); i > 0; --i) {
            const std::string card = cardIds[pick(cardIds.size())];
            onTheServer(card, dayAt(pick(2)), valueFor(card), newServerId());
        }
        phone::Json cards = phone::Json::array();
        for (auto& [card, list] : history) {
            std::shuffle(list.begin(), list.end(), random);
            cards.push_back({{"card_id", card}, {"result", list}});
        }
        ASSERT_TRUE(ZRCardService::sharedService().mergeCardRecords({{"cards", cards}}));

        // Every server check-in once, every one of the phone's kept, none beside it twice.
        std::map<std::string, size_t> heldIds;
        std::map<std::tuple<std::string, std::string>, size_t> shown;
        for (const auto& c : store()->objects<ZRCalendarCard>().toVector()) {
            ++shown[{c->cardId, c->date}];
            if (!c->serverResultId.empty()) ++heldIds[c->serverResultId];
        }
        std::map<std::tuple<std::string, std::string>, size_t> expected;
        std::map<std::string, std::tuple<std::string, std::string, double>> serverCheckIn;
        for (const auto& [card, list] : history)
            for (const auto& r : list) {
                ++expected[{card, r["punch_date"].get<std::string>()}];
                serverCheckIn[r["card_result_id"].get<std::string>()] = {card, r["punch_date"].get<std::string>(),
                                                                          r["card_result"].get<double>()};
            }
        for (const auto& [id, place] : serverCheckIn) EXPECT_EQ(heldIds[id], 1u) << "server check-in " << id;
        for (const MineCheckIn& m : mine) {
            SCOPED_TRACE(m.resultId);
            auto card = store()->objectForPrimaryKey<ZRCalendarCard>(m.resultId);
            ASSERT_TRUE(card) << "the phone's own check-in is kept";
            if (m.sent == MatchSent::Uploaded) {
                EXPECT_EQ(card->serverResultId, m.serverId);
                continue;
            }
            if (card->serverResultId.empty()) {
                ++expected[{m.cardId, m.day}];  // shown beside the server's
                ++besideInAll;
                if (m.cardId != weight) {
                    EXPECT_EQ(store()->objectForPrimaryKey<ZRCardResult>(m.resultId)->uploadStatus, ZRUploadStatus::kFailed);
                }
                continue;
            }
            // Linked: only one whose answer is not known, to a server check-in of its card, day and value.
            ++linkedInAll;
            EXPECT_EQ(m.sent, MatchSent::AnswerUnknown) << "linked to " << card->serverResultId;
            ASSERT_TRUE(serverCheckIn.count(card->serverResultId));
            const auto& [serverCard, serverDay, serverValue] = serverCheckIn.at(card->serverResultId);
            EXPECT_EQ(serverCard, m.cardId);
            EXPECT_EQ(serverDay, m.day);
            EXPECT_DOUBLE_EQ(serverValue, m.value);
            EXPECT_FALSE(card->uploadAnswerUnknown);
            if (m.cardId != weight) {
                EXPECT_EQ(store()->objectForPrimaryKey<ZRCardResult>(m.resultId)->uploadStatus, ZRUploadStatus::kUploaded);
            }
        }
        EXPECT_EQ(shown, expected) << "each card and day shows the server's check-ins and the phone's own not yet there";
        // As many of a card, day and value are linked as there are both answer-unknown check-ins and
        // server check-ins the phone does not hold: which one goes with which cannot be told.
        using Group = std::tuple<std::string, std::string, double>;
        std::map<Group, size_t> unknown, unheld, linked;
        for (const MineCheckIn& m : mine) {
            if (m.sent != MatchSent::AnswerUnknown) continue;
            ++unknown[{m.cardId, m.day, m.value}];
            if (!store()->objectForPrimaryKey<ZRCalendarCard>(m.resultId)->serverResultId.empty()) ++linked[{m.cardId, m.day, m.value}];
        }
        std::set<std::string> uploaded;
        for (const MineCheckIn& m : mine)
            if (m.sent == MatchSent::Uploaded) uploaded.insert(m.serverId);
        for (const auto& [id, group] : serverCheckIn)
            if (!uploaded.count(id)) ++unheld[group];
        for (const auto& [group, n] : unknown) {
            EXPECT_EQ(linked[group], std::min(n, unheld[group])) << std::get<0>(group) << " " << std::get<1>(group) << " " << std::get<2>(group);
        }
    }
    // The seeds meet both ways out.
    EXPECT_GT(linkedInAll, 10u);
    EXPECT_GT(besideInAll, 10u);
}

}  // namespace
