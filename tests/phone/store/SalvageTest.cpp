// The salvage of a damaged store file ends whatever the damage: a row whose record does not read
// is skipped, counted and logged, random damage of every kind gives no row that was not there,
// a crafted file is read in one pass, a file whose schema or end is lost gives back the rows of
// its intact pages, and an empty blob comes over empty.
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include "StoreFixtures.h"
#include "tests/phone/store/StoreDamageTestSupport.h"
#include "phone/foundation/Logger.h"
#include "phone/store/SQLiteDatabase.h"

using namespace storetest;
using phone::Date;
using phone::Json;
using storedamage::leavesOf;
using storedamage::recordOffsets;
using storedamage::setByte;
using storedamage::damageRecordHeader;
using storedamage::CellPlace;
using storedamage::Damaged;
using storedamage::Judged;
using storedamage::judge;
using storedamage::rowsOf;
using storedamage::TableRows;

namespace {

// Runs `work` on a thread of its own and answers what it answers. A salvage that never ends
// would hang the test program: far past any salvage's time, it ends the program as a failure.
template <class Work>
auto endsInTime(const std::string& what, Work work) {
    std::packaged_task<decltype(work())()> task(std::move(work));
    auto done = task.get_future();
    std::thread worker(std::move(task));
    if (done.wait_for(std::chrono::minutes(2)) != std::future_status::ready) {
        std::fprintf(stderr, "FAILED: %s did not end within 2 minutes\n", what.c_str());
        std::fflush(stderr);
        std::_Exit(1);
    }
    worker.join();
    return done.get();
}

// A card of every column kind; names of 100 characters, so that a few hundred fill many leaves.
std::shared_ptr<Card> damageCard(int i) {
    auto c = makeCard("c" + std::to_string(i), std::string(100, char('a' + i % 26)), i * 1000003LL);
    c->enabled = i % 2;
    c->score = i + 0.25;
    c->date = Date(1.7e9 + i);
    if (i % 3 == 0) c->comment = "备注 " + std::to_string(i);
    if (i % 4 == 0) c->picture = phone::Data{};
    if (i % 4 == 1) c->picture = phone::Data{1, 2, uint8_t(i)};
    c->extra = Json{{"n", i}};
    return c;
}

class SalvageTest : public TempFolder {
protected:
    void SetUp() override {
        TempFolder::SetUp();
        phone::Logger::shared().removeAllSinks();
        phone::Logger::shared().addCallbackSink([this](phone::Logger::Level, const std::string& m) {
            std::lock_guard<std::mutex> lock(linesLock);
            lines.push_back(m);
        });
    }
    void TearDown() override {
        phone::Logger::shared().removeAllSinks();
        phone::Logger::shared().addConsoleSink();
        TempFolder::TearDown();
    }

    // A closed file of `count` cards, row ids 1 to count.
    void writeCards(const std::string& name, int count) {
        auto store = openStore(name);
        store->write([&] {
            for (int i = 1; i <= count; ++i) store->add(damageCard(i));
        });
    }

    struct Salvaged {
        size_t copied = 0;
        std::map<std::string, size_t> unread;
        std::set<std::string> uncounted;
    };
    // Salvages `damaged` into a new file `into` on a thread of its own, then closes it.
    Salvaged salvageInto(const std::string& damaged, const std::string& into) {
        return endsInTime("the salvage of " + damaged, [this, damaged, into] {
            Salvaged out;
            auto fresh = openStore(into);
            out.copied = fresh->salvage(path(damaged), {}, &out.unread, &out.uncounted);
            return out;
        });
    }

    std::mutex linesLock;
    std::vector<std::string> lines;
};

}  // namespace

// A row whose id still seeks but whose record header is damaged: the salvage skips it, counts
// and logs it, and keeps every other row, wherever it lies and however many follow each other.
TEST_F(SalvageTest, ARowWhoseRecordDoesNotReadIsSkippedCountedAndTheRestKept) {
    constexpr int kCards = 200;
    writeCards("sound.store", kCards);
    const auto records = recordOffsets(path("sound.store"), "Card");
    ASSERT_EQ(records.size(), size_t(kCards));
    ASSERT_GE(leavesOf(path("sound.store"), "Card").first.size(), 4u);
    const std::vector<std::vector<int64_t>> cases = {{1}, {kCards / 2}, {kCards}, {kCards / 2, kCards / 2 + 1}, {2, 3, 4, 90}};
    for (const auto& damaged : cases) {
        const std::string name = "damaged-" + std::to_string(damaged.front()) + "-" + std::to_string(damaged.size());
        SCOPED_TRACE(name);
        std::filesystem::copy_file(path("sound.store"), path(name + ".store"));
        // A header size past the record's length: the row is found by its id, its columns do not read.
        for (int64_t row : damaged) damageRecordHeader(path(name + ".store"), records.at(row));
        lines.clear();
        const Salvaged got = salvageInto(name + ".store", name + ".fresh");
        EXPECT_EQ(got.copied, kCards - damaged.size());
        EXPECT_EQ(got.unread, (std::map<std::string, size_t>{{"Card", damaged.size()}}));
        const std::string told = "store salvage: " + std::to_string(damaged.size()) + " rows of Card did not read";
        EXPECT_NE(std::find(lines.begin(), lines.end(), told), lines.end()) << told;

        auto fresh = openStore(name + ".fresh");
        EXPECT_EQ(fresh->objects<Card>().count(), kCards - damaged.size());
        for (int i = 1; i <= kCards; ++i) {
            auto c = fresh->objectForPrimaryKey<Card>("c" + std::to_string(i));
            const bool lost = std::find(damaged.begin(), damaged.end(), i) != damaged.end();
            ASSERT_EQ(c == nullptr, lost) << i;
            if (lost) continue;
            const auto want = damageCard(i);
            EXPECT_EQ(c->name, want->name);
            EXPECT_EQ(c->type, want->type);
            EXPECT_EQ(c->comment, want->comment);
            EXPECT_EQ(c->picture, want->picture) << i;
        }
    }
}

// Bytes flipped at random in a leaf of the table, a few hundred times over: every salvage ends,
// and every row it gives is one of the file's rows (damaged, maybe), never a row put together
// from pieces of others, nor one row twice.
TEST_F(SalvageTest, RandomDamageInALeafAlwaysEndsAndGivesNoRowThatWasNotThere) {
    constexpr int kCards = 300, kSeeds = 300, kFlips = 8;
    writeCards("sound.store", kCards);
    const auto original = rowsOf(path("sound.store"), "Card");
    ASSERT_EQ(original.size(), size_t(kCards));
    const auto [leaves, size] = leavesOf(path("sound.store"), "Card");
    ASSERT_GE(leaves.size(), 8u);
    // The columns whose value no two cards share (row id, key, type, score, date, extra), each
    // value to its row.
    const std::vector<size_t> own = {0, 1, 3, 6, 7, 11};
    std::vector<std::map<std::string, size_t>> whose(own.size());
    for (size_t o = 0; o < original.size(); ++o)
        for (size_t k = 0; k < own.size(); ++k) whose[k][original[o][own[k]]] = o;
    size_t kept = 0;
    for (int seed = 1; seed <= kSeeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(static_cast<uint32_t>(seed));
        const std::string damaged = "damaged.store", fresh = "fresh-" + std::to_string(seed) + ".store";
        std::filesystem::copy_file(path("sound.store"), path(damaged), std::filesystem::copy_options::overwrite_existing);
        const long page = leaves[random() % leaves.size()];
        for (int i = 0; i < kFlips; ++i) {
            const long at = (page - 1) * size + static_cast<long>(random() % static_cast<uint32_t>(size));
            std::ifstream in(path(damaged), std::ios::binary);
            in.seekg(at);
            const char was = static_cast<char>(in.get());
            in.close();
            setByte(path(damaged), at, static_cast<char>(was ^ static_cast<char>(1 + random() % 255)));
        }
        const Salvaged got = salvageInto(damaged, fresh);
        kept += got.copied;
        const auto rows = rowsOf(path(fresh), "Card");
        EXPECT_LE(rows.size() + (got.unread.count("Card") ? got.unread.at("Card") : 0), size_t(kCards));
        std::vector<bool> matched(original.size());
        for (const auto& row : rows) {
            // The original this row is: the one it shares most of those columns with, its id and
            // key or three others at least (a damaged row keeps most of them; a flipped bit in its
            // header may shift all its values, but keeps its id and key).
            std::map<size_t, size_t> votes;
            for (size_t k = 0; k < own.size(); ++k) {
                auto at = whose[k].find(row[own[k]]);
                if (at != whose[k].end()) votes[at->second] += k < 2 ? 3 : 2;
            }
            size_t best = 0, most = 0;
            for (const auto& [o, n] : votes)
                if (n > most) {
                    best = o;
                    most = n;
                }
            ASSERT_GE(most, 6u) << "a row that was not in the file:" << [&] {
                std::string o;
                for (size_t c = 0; c < row.size(); ++c) o += "\n  [" + row[c] + "] vs [" + original[best][c] + "]";
                return o;
            }();
            EXPECT_FALSE(matched[best]) << "row " << best << " twice" << [&] {
                std::string o;
                for (size_t c = 0; c < row.size(); ++c) o += "\n  [" + row[c] + "] vs [" + original[best][c] + "]";
                return o;
            }();
            matched[best] = true;
        }
        std::filesystem::remove(path(fresh));
    }
    // The damage spares most rows: the salvage does not give up at the first one.
    EXPECT_GT(kept, size_t(kSeeds) * (kCards - kCards / 4));
}

// An empty blob is a value, not NULL: it comes over empty whether the salvage reads the row
// through the table or from its leaf page, and binds as one in a query of a bundled database.
TEST_F(SalvageTest, AnEmptyBlobComesOverEmpty) {
    constexpr int kCards = 120;
    writeCards("sound.store", kCards);
    EXPECT_EQ(openStore("sound.store")->objectForPrimaryKey<Card>(std::string("c4"))->picture, phone::Data{})
        << "the store keeps it";
    const auto [leaves, size] = leavesOf(path("sound.store"), "Card");
    ASSERT_GE(leaves.size(), 2u);
    std::filesystem::copy_file(path("sound.store"), path("rootless.store"));
    {
        // The top page: every row is read from the leaves.
        phone::SQLiteDatabase raw(path("sound.store"));
        const long root = raw.query("SELECT rootpage FROM sqlite_master WHERE name = 'Card'")[0]["rootpage"].get<long>();
        std::fstream f(path("rootless.store"), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp((root - 1) * size);
        f << std::string(static_cast<size_t>(size), '\xFF');
    }
    for (const char* damaged : {"sound.store", "rootless.store"}) {
        SCOPED_TRACE(damaged);
        const std::string fresh = std::string(damaged) + ".fresh";
        EXPECT_EQ(salvageInto(damaged, fresh).copied, size_t(kCards));
        auto store = openStore(fresh);
        for (int i : {4, 8, kCards}) {
            auto c = store->objectForPrimaryKey<Card>("c" + std::to_string(i));
            ASSERT_TRUE(c);
            EXPECT_EQ(c->picture, phone::Data{}) << i;
        }
        EXPECT_EQ(store->objectForPrimaryKey<Card>(std::string("c5"))->picture, (phone::Data{1, 2, 5}));
        EXPECT_EQ(store->objectForPrimaryKey<Card>(std::string("c6"))->picture, std::nullopt);
    }
    phone::SQLiteDatabase bundled(path("sound.store"));
    EXPECT_EQ(bundled.query("SELECT typeof(?) AS t", {Json::binary({})}), (Json{{{"t", "blob"}}}));
}

namespace {

// A day of a card's history, as a calendar shows it: rows of about 180 bytes, 22 or so a leaf.
struct PlanDay : phone::Object {
    PHONE_RECORD(PlanDay)
    std::string resultId;
    int64_t serverId = 0;
    std::string name;
    std::string desc;
    std::string icon;
    std::string detailIcon;
    phone::Date date;
    int64_t minutes = 0;

    static const phone::Schema& schema() {
        static const phone::Schema s = phone::SchemaBuilder<PlanDay>("PlanDay")
                                           .primaryKey("resultId", &PlanDay::resultId)
                                           .property("serverId", &PlanDay::serverId)
                                           .property("name", &PlanDay::name)
                                           .property("desc", &PlanDay::desc)
                                           .property("icon", &PlanDay::icon)
                                           .property("detailIcon", &PlanDay::detailIcon)
                                           .property("date", &PlanDay::date)
                                           .property("minutes", &PlanDay::minutes)
                                           .build();
        return s;
    }
};

// A check-in's result: its first columns read as a day's (text, integer, text) would.
struct DayResult : phone::Object {
    PHONE_RECORD(DayResult)
    std::string resultId;
    int64_t value = 0;
    std::string unit;
    int32_t uploadStatus = 0;
    phone::Date date;

    static const phone::Schema& schema() {
        static const phone::Schema s = phone::SchemaBuilder<DayResult>("DayResult")
                                           .primaryKey("resultId", &DayResult::resultId)
                                           .property("value", &DayResult::value)
                                           .property("unit", &DayResult::unit)
                                           .property("uploadStatus", &DayResult::uploadStatus)
                                           .property("date", &DayResult::date)
                                           .build();
        return s;
    }
};

const std::vector<std::string> kHistoryTables = {"PlanDay", "DayResult", "Card", "Person", "Sample", "_list_Card_samples"};

// Every row of every table of the history store in a closed file; the rows of a list table
// without their row ids (the salvage numbers them anew).
TableRows historyRows(const std::string& file) {
    TableRows out;
    for (const auto& t : kHistoryTables) out[t] = rowsOf(file, t);
    return out;
}

// The bytes this process has read from files so far (its reads of the damaged file among them).
uint64_t bytesReadByThisProcess() {
    std::ifstream io("/proc/self/io");
    std::string key;
    uint64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return 0;
}

class SalvageHistoryTest : public SalvageTest {
protected:
    std::shared_ptr<phone::ObjectStore> openHistory(const std::string& name) {
        phone::StoreConfiguration c;
        c.path = path(name);
        c.schemaVersion = 1;
        c.types = phone::StoreConfiguration::typesOf<PlanDay, DayResult, Card, Person, Sample>();
        return phone::ObjectStore::open(c);
    }

    static std::shared_ptr<PlanDay> day(int i) {
        static const char* kNames[] = {"健身", "跑步", "读书", "早起"};
        auto d = std::make_shared<PlanDay>();
        d->resultId = "r" + std::to_string(i);
        d->serverId = 40 + 8 * i;
        d->name = kNames[i % 4];
        d->desc = std::to_string(10 + i % 5 * 10) + " 分钟, 每天坚持就是胜利";
        d->icon = "https://img.example.cn/card/icon_" + std::to_string(i % 7) + "_list_normal@2x.png";
        d->detailIcon = "https://img.example.cn/card/icon_" + std::to_string(i % 7) + "_detail_large@2x.png";
        d->date = Date(1.7e9 + 86400.0 * i);
        d->minutes = 30;
        return d;
    }

    // Days and results first (closed: in the file), then cards with samples and people; with
    // `logged`, the second part is left in the log of a store that was never closed.
    void writeHistory(const std::string& name, bool logged = false) {
        {
            auto store = openHistory(name);
            store->write([&] {
                for (int i = 1; i <= 200; ++i) store->add(day(i));
            });
            store->write([&] {
                for (int i = 1; i <= 400; ++i) {
                    auto r = std::make_shared<DayResult>();
                    r->resultId = "r" + std::to_string(i);
                    r->value = 3 * i;
                    r->unit = "分钟";
                    r->uploadStatus = i % 3;
                    r->date = Date(1.7e9 + 86400.0 * i + 0.5);
                    store->add(r);
                }
            });
        }
        auto store = openHistory(name);
        store->write([&] {
            for (int i = 1; i <= 100; ++i) {
                auto c = damageCard(i);
                if (i == 7) c->name = std::string(60000, 'n');  // over 15 overflow pages
                for (int k = 0; k < 2; ++k) {
                    auto s = std::make_shared<Sample>();
                    s->value = i + k + 0.5;
                    s->label = "s" + std::to_string(i) + "-" + std::to_string(k);
                    s->kind = storetest::SampleKind::Special;
                    c->samples.push_back(s);
                }
                store->add(c);
            }
        });
        store->write([&] {
            for (int i = 1; i <= 20; ++i) {
                auto p = std::make_shared<Person>();
                p->personId = 500 + i;
                p->name = "人 " + std::to_string(i);
                store->add(p);
            }
        });
        if (!logged) return;
        // What a phone that stops here leaves: the file and its log, no index of the log.
        std::filesystem::copy_file(path(name), path(name + ".logged"));
        std::filesystem::copy_file(path(name + "-wal"), path(name + ".logged-wal"));
    }

    Salvaged salvageHistory(const std::string& damaged, const std::string& into) {
        return endsInTime("the salvage of " + damaged, [this, damaged, into] {
            Salvaged out;
            auto fresh = openHistory(into);
            out.copied = fresh->salvage(path(damaged), {}, &out.unread, &out.uncounted);
            return out;
        });
    }

    static size_t unreadIn(const Salvaged& s) {
        size_t n = 0;
        for (const auto& [table, rows] : s.unread) n += rows;
        return n;
    }

    // The undamaged history: its rows and where each lies.
    void SetUp() override {
        SalvageTest::SetUp();
        writeHistory("history.store");
        original = historyRows(path("history.store"));
        for (const auto& t : kHistoryTables) places[t] = storedamage::cellPlaces(path("history.store"), t);
        pageSize = storedamage::leavesOf(path("history.store"), "PlanDay").second;
    }

    std::string copyOfHistory(const std::string& name) {
        std::filesystem::copy_file(path("history.store"), path(name), std::filesystem::copy_options::overwrite_existing);
        return path(name);
    }

    std::vector<long> leavesOf(const std::string& table) { return storedamage::leavesOf(path("history.store"), table).first; }

    TableRows original;
    std::map<std::string, std::map<int64_t, CellPlace>> places;
    long pageSize = 0;
};

}  // namespace

// Cell pointers of a leaf set past the page's end: SQLite's seeks land on garbage cells whose row
// ids go back before what was read. Every salvage ends, and keeps only rows as they were.
TEST_F(SalvageHistoryTest, CellPointersPastALeafsEndEndTheSalvageAndGiveNoRowThatWasNotThere) {
    const auto leaves = leavesOf("PlanDay");
    ASSERT_GE(leaves.size(), 6u);
    size_t kept = 0;
    for (size_t leaf = 0; leaf < leaves.size(); ++leaf) {
        for (uint32_t seed = 1; seed <= 10; ++seed) {
            SCOPED_TRACE("leaf " + std::to_string(leaves[leaf]) + ", seed " + std::to_string(seed));
            std::mt19937 random(seed);
            const std::string file = copyOfHistory("damaged.store");
            const Damaged damage = storedamage::pointersPastTheEnd(file, leaves[leaf], pageSize, 7, random);
            const Salvaged got = salvageHistory("damaged.store", "fresh.store");
            const Judged j = judge(original, places, damage, pageSize, historyRows(path("fresh.store")));
            EXPECT_EQ(j.notInTheFile, 0u) << j.firstWrong;
            EXPECT_EQ(j.damagedKept, 0u) << "the rows whose pointers are gone are lost";
            kept += j.asTheyWere;
            std::filesystem::remove(path("fresh.store"));
        }
    }
    // Seven pointers of one leaf take seven rows; the salvage does not stop at them.
    EXPECT_GT(kept, leaves.size() * 10 * (original.at("PlanDay").size() + original.at("DayResult").size()));
}

// A leaf's first cell pointer set past the page's end, where SQLite reads it masked to the page:
// it lands on a well-formed cell in the leaf's free space, of the row id the leaf holds last and
// with another value. SQLite gives that cell's row first; the salvage keeps the row as it was.
TEST_F(SalvageHistoryTest, APointerReadMaskedOntoAForgedCellKeepsTheTrueRowOfItsId) {
    const long leaf = leavesOf("PlanDay").back();
    const std::string file = copyOfHistory("damaged.store");
    const long base = (leaf - 1) * pageSize;
    const std::string header = storedamage::readBytes(file, base, 8);
    const long cells = long(uint8_t(header[3])) << 8 | uint8_t(header[4]);
    const long contentStart = long(uint8_t(header[5])) << 8 | uint8_t(header[6]);
    const CellPlace* last = nullptr;
    int64_t lastId = 0;
    for (const auto& [id, place] : places.at("PlanDay"))
        if (place.page == leaf && id > lastId) last = &place, lastId = id;
    ASSERT_NE(last, nullptr);
    std::string forged = storedamage::readBytes(file, last->start, last->end - last->start);
    ASSERT_EQ(forged.back(), char(30)) << "its last value is the minutes";
    forged.back() = char(31);
    const long at = 8 + 2 * cells + 16;
    ASSERT_LE(at + long(forged.size()), contentStart) << "the leaf's free space holds the forged cell";
    storedamage::writeBytes(file, base + at, forged);
    const long pointer = pageSize + at;
    storedamage::writeBytes(file, base + 8, std::string{char(pointer >> 8), char(pointer & 0xff)});
    Damaged damage;
    damage.add(base + 8, base + 10);
    damage.add(base + at, base + at + long(forged.size()));

    salvageHistory("damaged.store", "fresh.store");
    const TableRows got = historyRows(path("fresh.store"));
    const Judged j = judge(original, places, damage, pageSize, got);
    EXPECT_EQ(j.notInTheFile, 0u) << j.firstWrong;
    auto asItWas = std::find_if(original.at("PlanDay").begin(), original.at("PlanDay").end(),
                                [&](const auto& row) { return row[0] == "1:" + std::to_string(lastId); });
    ASSERT_NE(asItWas, original.at("PlanDay").end());
    EXPECT_EQ(std::count(got.at("PlanDay").begin(), got.at("PlanDay").end(), *asItWas), 1);
}

// A leaf of results with a day's leaf written over it (a write that went to the wrong page): the
// days read through the results' tree have a text where a result holds its upload status. None of
// them comes over as a result, nor is counted as one: the results' index names the results that
// were on the page, and those are counted lost. The days' row ids go on where the results before
// them end, as they did in the case found, so that the reading through the tree meets each of
// them.
TEST_F(SalvageHistoryTest, ALeafOfAnotherTableWrittenOverOneKeepsNoneOfItsRowsAndCountsThem) {
    // The row ids of each leaf, lowest and highest.
    auto spans = [&](const std::string& table) {
        std::map<long, std::pair<int64_t, int64_t>> out;
        for (const auto& [id, place] : places.at(table)) {
            auto [at, added] = out.emplace(place.page, std::make_pair(id, id));
            if (!added) at->second = {std::min(at->second.first, id), std::max(at->second.second, id)};
        }
        return out;
    };
    const auto days = spans("PlanDay"), results = spans("DayResult");
    std::vector<std::pair<long, long>> overwrites;  // a day's leaf, the results' leaf it goes over
    for (auto r = results.begin(); r != results.end(); ++r) {
        const int64_t end = std::next(r) == results.end() ? INT64_MAX : std::next(r)->second.first;
        for (const auto& [page, span] : days)
            if (span.first >= r->second.first && span.second < end) {
                overwrites.emplace_back(page, r->first);
                break;
            }
    }
    ASSERT_GE(overwrites.size(), 2u);
    for (const auto& [from, to] : overwrites) {
        SCOPED_TRACE("day leaf " + std::to_string(from) + " over results leaf " + std::to_string(to));
        const std::string file = copyOfHistory("damaged.store");
        const Damaged damage = storedamage::copyPage(file, from, to, pageSize);
        const Salvaged got = salvageHistory("damaged.store", "fresh.store");
        const Judged j = judge(original, places, damage, pageSize, historyRows(path("fresh.store")));
        EXPECT_EQ(j.notInTheFile + j.damagedKept, 0u) << j.firstWrong;
        EXPECT_EQ(j.lost, j.touched) << "every other row is kept";
        size_t gone = 0;
        for (const auto& [id, place] : places.at("DayResult")) gone += place.page == to;
        EXPECT_EQ(got.unread.count("DayResult") ? got.unread.at("DayResult") : 0, gone) << "each result of the page is counted lost";
        std::filesystem::remove(path("fresh.store"));
    }
}

// The page of the file's schema (the first, with the file's header) set to 0xFF, the file cut
// short (a write that never reached the disk), or a letter of a table's declaration changed (it
// then declares other columns than the store's): SQLite reads nothing of that table, or of the
// file. The store knows its own tables, so every row on a page that is still there comes back,
// as it was. The fixture's tables differ in shape, so none of its rows could belong to two.
TEST_F(SalvageHistoryTest, TheSchemaPageLostOrTheFileCutTheIntactPagesGiveTheirRowsBack) {
    const auto bytes = static_cast<long>(std::filesystem::file_size(path("history.store")));
    struct Case {
        const char* name;
        double cutAt;  // of the file's length; 0: the schema page set to 0xFF, -1: a letter changed
    };
    for (const Case& c : {Case{"the schema page", 0}, Case{"cut at 18 %", 0.18}, Case{"cut at 30 %", 0.30}, Case{"cut at 50 %", 0.5},
                          Case{"cut at 84 %", 0.84}, Case{"a letter of the cards' declaration", -1}}) {
        SCOPED_TRACE(c.name);
        const std::string file = copyOfHistory("damaged.store");
        Damaged damage;
        if (c.cutAt > 0) {
            damage = storedamage::cutAt(file, static_cast<long>(bytes * c.cutAt), pageSize);
        } else if (c.cutAt == 0) {
            damage = storedamage::overwritePage(file, 1, pageSize, std::string(static_cast<size_t>(pageSize), '\xFF'));
        } else {
            const std::string schema = storedamage::readBytes(file, 0, pageSize), column = "\"comment\" TEXT";
            const auto at = schema.find(column);
            ASSERT_NE(at, std::string::npos);
            storedamage::writeBytes(file, static_cast<long>(at) + 1, "k");  // "komment"
            ASSERT_EQ(schema.find(column, at + 1), std::string::npos) << "one declaration holds it";
        }
        salvageHistory("damaged.store", "fresh.store");
        const Judged j = judge(original, places, damage, pageSize, historyRows(path("fresh.store")));
        EXPECT_EQ(j.notInTheFile + j.damagedKept, 0u) << j.firstWrong;
        EXPECT_EQ(j.lost, j.touched) << "every row on an intact page is kept";
        EXPECT_GT(j.asTheyWere, 0u);
        std::filesystem::remove(path("fresh.store"));
    }
}

// Rows lost that no reading meets are told by their table: a file cut short (the tables with a
// page past the cut, but for those whose index of their primary key lies before it), the schema page lost (nothing more when every other page reads; the table of a
// leaf that is gone besides; every table when the file is also cut, as nothing tells what the
// lost pages held). A table whose every page read is not told; nor is one whose index still
// reads whole, which names every row it held: the rows of a page an interior page names that is
// gone (0xFF, or the pointer to it past the file's end) are counted.
TEST_F(SalvageHistoryTest, TheTablesThatMayHaveLostRowsNoReadingMetAreTold) {
    const std::set<std::string> all(kHistoryTables.begin(), kHistoryTables.end());
    const long pages = static_cast<long>(std::filesystem::file_size(path("history.store"))) / pageSize;
    // The tables with a page from `first` on; with `counted`, not those whose index of their
    // primary key has none, as that index then names every row they held.
    auto pagesFrom = [&](long first, bool counted = false) {
        std::set<std::string> out;
        phone::SQLiteDatabase raw(path("history.store"));
        for (const auto& row : raw.query("SELECT DISTINCT name FROM dbstat WHERE pageno >= ?", {first}))
            if (all.count(row["name"].get<std::string>())) out.insert(row["name"].get<std::string>());
        if (counted)
            for (const auto& index : raw.query("SELECT name, tbl_name FROM sqlite_master WHERE type = 'index' AND name LIKE '%\\_pk\\_%' ESCAPE '\\'"))
                if (raw.query("SELECT 1 FROM dbstat WHERE name = ? AND pageno >= ?", {index["name"].get<std::string>(), first}).empty())
                    out.erase(index["tbl_name"].get<std::string>());
        return out;
    };
    long dayRoot = 0;
    {
        phone::SQLiteDatabase raw(path("history.store"));
        dayRoot = raw.query("SELECT rootpage FROM sqlite_master WHERE name = 'PlanDay'")[0]["rootpage"].get<long>();
    }
    const std::string top = storedamage::readBytes(path("history.store"), (dayRoot - 1) * pageSize, pageSize);
    ASSERT_EQ(top[0], '\x05') << "the days' top page is an interior page";
    const long firstCell = (dayRoot - 1) * pageSize + (uint8_t(top[12]) << 8 | uint8_t(top[13]));
    const std::string child = storedamage::readBytes(path("history.store"), firstCell, 4);
    const long firstChild = long(uint8_t(child[0])) << 24 | long(uint8_t(child[1])) << 16 | long(uint8_t(child[2])) << 8 | uint8_t(child[3]);
    const std::string ff(static_cast<size_t>(pageSize), '\xFF');
    auto cut = [&](const std::string& f, double at) { storedamage::cutAt(f, static_cast<long>(pages * at) * pageSize + 100, pageSize); };

    struct Case {
        const char* name;
        std::function<std::set<std::string>(const std::string& file)> damage;  // answers the tables to tell
    };
    const std::vector<Case> cases = {
        {"cut at 30 %", [&](auto& f) { cut(f, 0.3); return pagesFrom(static_cast<long>(pages * 0.3) + 1, true); }},
        {"cut at 60 %", [&](auto& f) { cut(f, 0.6); return pagesFrom(static_cast<long>(pages * 0.6) + 1, true); }},
        {"cut at 90 %", [&](auto& f) { cut(f, 0.9); return pagesFrom(static_cast<long>(pages * 0.9) + 1, true); }},
        {"a child of the days' top page set to 0xFF",
         [&](auto& f) {
             storedamage::overwritePage(f, firstChild, pageSize, ff);
             return std::set<std::string>{};
         }},
        {"a child of the days' top page named past the file's end",
         [&](auto& f) {
             const long past = pages + 7;
             storedamage::writeBytes(f, firstCell, std::string{char(past >> 24), char(past >> 16), char(past >> 8), char(past)});
             return std::set<std::string>{};
         }},
        {"the schema page set to 0xFF",
         [&](auto& f) {
             storedamage::overwritePage(f, 1, pageSize, ff);
             return std::set<std::string>{};
         }},
        {"the schema page and a child of the days' top page set to 0xFF",
         [&](auto& f) {
             storedamage::overwritePage(f, 1, pageSize, ff);
             storedamage::overwritePage(f, firstChild, pageSize, ff);
             return std::set<std::string>{"PlanDay"};
         }},
        {"the schema page set to 0xFF, the file cut at 90 %",
         [&](auto& f) {
             storedamage::overwritePage(f, 1, pageSize, ff);
             cut(f, 0.9);
             return all;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::set<std::string> told = c.damage(copyOfHistory("damaged.store"));
        const Salvaged got = salvageHistory("damaged.store", "fresh.store");
        EXPECT_EQ(got.uncounted, told);
        // What was not told is as it was.
        const TableRows salvaged = historyRows(path("fresh.store"));
        for (const auto& table : kHistoryTables) {
            if (told.count(table)) continue;
            const auto unread = got.unread.find(table);
            EXPECT_EQ(salvaged.at(table).size() + (unread == got.unread.end() ? 0 : unread->second), original.at(table).size())
                << table << ": every row kept or counted";
        }
        std::filesystem::remove(path("fresh.store"));
    }
}

// A crafted leaf whose hundreds of cells all name one cell, its overflow chain one page short of
// the size it claims: each page is followed once, not once a cell, so the salvage reads the
// file a few times over, not once a cell.
TEST_F(SalvageHistoryTest, ACraftedLeafIsReadInOnePass) {
    const std::string file = copyOfHistory("crafted.store");
    const CellPlace& longCard = places.at("Card").at(7);
    ASSERT_GE(longCard.overflow.size(), 2u);
    // The long card's table does not walk (its top page is damaged), so its leaves are read.
    {
        phone::SQLiteDatabase raw(file);
        const long root = raw.query("SELECT rootpage FROM sqlite_master WHERE name = 'Card'")[0]["rootpage"].get<long>();
        storedamage::overwritePage(file, root, pageSize, std::string(static_cast<size_t>(pageSize), '\xFF'));
    }
    // The crafted leaf, over the long card's own: its cell with a name one page longer than its
    // chain holds, so that no cell reads the chain whole.
    ASSERT_GT(storedamage::craftLeafOfOneCell(file, longCard.page, pageSize, longCard, 2), 500u);

    const uint64_t before = bytesReadByThisProcess();
    salvageHistory("crafted.store", "fresh.store");
    const uint64_t read = bytesReadByThisProcess() - before;
    const auto fileBytes = static_cast<uint64_t>(std::filesystem::file_size(file));
    EXPECT_LT(read, 8 * fileBytes + (uint64_t(1) << 20)) << "bytes read from a file of " << fileBytes;
    const Judged j = judge(original, places, Damaged{}, pageSize, historyRows(path("fresh.store")));
    EXPECT_EQ(j.notInTheFile, 0u) << j.firstWrong;
}

// Damage of every kind a phone meets, at random, a few hundred times over: random pages, pages of
// 0xFF, cuts, cell pointers past a leaf's end, 16 flipped bytes, another page written over a
// leaf, the schema page and the write-ahead log. Every salvage ends and keeps only rows that were
// in the file: as they were, or, where the damage changed the row's own bytes, as changed (no
// salvage can tell a changed letter in a name, or a changed row id). Rows the reading met and
// refused are counted.
TEST_F(SalvageHistoryTest, RandomDamageOfEveryKindEndsAndKeepsOnlyRowsThatWereThere) {
    constexpr uint32_t kSeeds = 20;
    writeHistory("logged.store", true);
    const auto pages = static_cast<long>(std::filesystem::file_size(path("history.store"))) / pageSize;
    std::vector<long> leaves;
    for (const auto& t : kHistoryTables) {
        const auto l = leavesOf(t);
        leaves.insert(leaves.end(), l.begin(), l.end());
    }
    auto anyPage = [&](std::mt19937& random) { return 1 + static_cast<long>(random() % static_cast<uint32_t>(pages)); };
    auto anyLeaf = [&](std::mt19937& random) { return leaves[random() % leaves.size()]; };
    const std::string ff(static_cast<size_t>(pageSize), '\xFF');
    struct Kind {
        const char* name;
        bool inTheLog;  // the damage goes into the log of a store that was never closed
        std::function<Damaged(const std::string& file, std::mt19937& random)> damage;
    };
    const std::vector<Kind> kinds = {
        {"a random page", false, [&](auto& f, auto& r) { return storedamage::randomPage(f, anyPage(r), pageSize, r); }},
        {"a page of 0xFF", false, [&](auto& f, auto& r) { return storedamage::overwritePage(f, anyPage(r), pageSize, ff); }},
        {"a cut", false,
         [&](auto& f, auto& r) { return storedamage::cutAt(f, pageSize + static_cast<long>(r() % static_cast<uint32_t>((pages - 1) * pageSize)), pageSize); }},
        {"cell pointers past a leaf's end", false,
         [&](auto& f, auto& r) { return storedamage::pointersPastTheEnd(f, anyLeaf(r), pageSize, 1 + r() % 12, r); }},
        {"16 flipped bytes", false, [&](auto& f, auto& r) { return storedamage::flipBytes(f, 16, 0, pages * pageSize, r); }},
        {"16 flipped bytes in a leaf", false,
         [&](auto& f, auto& r) {
             const long leaf = anyLeaf(r);
             return storedamage::flipBytes(f, 16, (leaf - 1) * pageSize, leaf * pageSize, r);
         }},
        {"another page over a leaf", false, [&](auto& f, auto& r) { return storedamage::copyPage(f, anyPage(r), anyLeaf(r), pageSize); }},
        {"the schema page: random", false, [&](auto& f, auto& r) { return storedamage::randomPage(f, 1, pageSize, r); }},
        {"the schema page: 16 flipped bytes", false, [&](auto& f, auto& r) { return storedamage::flipBytes(f, 16, 0, pageSize, r); }},
        {"the log: 16 flipped bytes", true,
         [&](auto& f, auto& r) { return storedamage::flipBytes(f + "-wal", 16, 0, static_cast<long>(std::filesystem::file_size(f + "-wal")), r); }},
        {"the log: cut", true,
         [&](auto& f, auto& r) {
             return storedamage::cutAt(f + "-wal", static_cast<long>(r() % std::filesystem::file_size(f + "-wal")), 1);
         }},
        {"the log: a frame of 0xFF", true,
         [&](auto& f, auto& r) {
             const long frames = (static_cast<long>(std::filesystem::file_size(f + "-wal")) - 32) / (pageSize + 24);
             const long at = 32 + static_cast<long>(r() % static_cast<uint32_t>(frames)) * (pageSize + 24);
             storedamage::writeBytes(f + "-wal", at, std::string(static_cast<size_t>(pageSize + 24), '\xFF'));
             Damaged d;
             d.add(at, at + pageSize + 24);
             return d;
         }},
    };
    const std::map<std::string, std::map<int64_t, CellPlace>> nowhere;
    size_t all = 0, kept = 0;
    for (const Kind& kind : kinds) {
        size_t asTheyWere = 0, damagedKept = 0, lost = 0, lostUntouched = 0, counted = 0, untold = 0, uncounted = 0, uncountedIntact = 0;
        for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
            SCOPED_TRACE(std::string(kind.name) + ", seed " + std::to_string(seed));
            std::mt19937 random(seed * 7919u + static_cast<uint32_t>(&kind - kinds.data()));
            const std::string file = path("damaged.store");
            std::filesystem::remove(file + "-wal");
            std::filesystem::copy_file(kind.inTheLog ? path("logged.store.logged") : path("history.store"), file,
                                       std::filesystem::copy_options::overwrite_existing);
            if (kind.inTheLog) std::filesystem::copy_file(path("logged.store.logged-wal"), file + "-wal");
            const Damaged damage = kind.damage(file, random);
            const Salvaged got = salvageHistory("damaged.store", "fresh.store");
            // A log's frames carry checksums: damage there loses whole commits, never a row's bytes.
            const TableRows salvaged = historyRows(path("fresh.store"));
            const Judged j = judge(original, kind.inTheLog ? nowhere : places, damage, pageSize, salvaged);
            EXPECT_EQ(j.notInTheFile, 0u) << j.firstWrong;
            // Every loss is told: counted, or its table named as one whose loss cannot be counted.
            for (const auto& [table, rows] : original) {
                const size_t gone = rows.size() - std::min(rows.size(), salvaged.at(table).size());
                const size_t told = got.unread.count(table) ? got.unread.at(table) : 0;
                uncounted += got.uncounted.count(table);
                uncountedIntact += got.uncounted.count(table) && gone == 0;
                if (gone > told && !got.uncounted.count(table)) {
                    ++untold;
                    ADD_FAILURE() << gone << " rows of " << table << " lost, " << told << " counted, and not told uncounted";
                }
            }
            asTheyWere += j.asTheyWere;
            damagedKept += j.damagedKept;
            lost += j.lost;
            lostUntouched += j.lostUntouched;
            counted += unreadIn(got);
            std::filesystem::remove(path("fresh.store"));
            std::filesystem::remove(path("damaged.store-shm"));
        }
        size_t total = 0;
        for (const auto& [table, r] : original) total += r.size();
        all += kSeeds * total;
        kept += asTheyWere + damagedKept;
        std::printf("%-36s kept %5zu of %5zu as they were, %3zu with damaged bytes; lost %5zu (%4zu of them intact), %4zu counted, "
                    "%2zu losses untold; %3zu tables told uncounted, %3zu of them whole\n",
                    kind.name, asTheyWere, kSeeds * total, damagedKept, lost, lostUntouched, counted, untold, uncounted, uncountedIntact);
    }
    // The damage spares most rows: the salvage does not give up at the first damage it meets.
    EXPECT_GT(kept, all * 3 / 4);
}

// A file whose table holds the same columns in another order (a migration adds a column at the
// end of the table, wherever the record declares it) comes over whole, through its tree or, with
// its top page damaged, from its leaves: each value into its own column.
TEST_F(SalvageHistoryTest, ATableWithItsColumnsInAnotherOrderComesOver) {
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open_v2(path("history.store").c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        auto exec = [&](const char* sql) { EXPECT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw); };
        exec("CREATE TABLE moved (\"_id\" INTEGER PRIMARY KEY, \"resultId\" TEXT, \"minutes\" INTEGER, \"date\" REAL, \"name\" TEXT, "
             "\"desc\" TEXT, \"detailIcon\" TEXT, \"serverId\" INTEGER, \"icon\" TEXT)");
        exec("INSERT INTO moved SELECT \"_id\", \"resultId\", \"minutes\", \"date\", \"name\", \"desc\", \"detailIcon\", \"serverId\", \"icon\" "
             "FROM PlanDay");
        exec("DROP TABLE PlanDay");
        exec("ALTER TABLE moved RENAME TO PlanDay");
        exec("PRAGMA wal_checkpoint(TRUNCATE)");
        sqlite3_close(raw);
    }
    const std::string root = "SELECT rootpage FROM sqlite_master WHERE name = 'PlanDay'";
    for (bool rootDamaged : {false, true}) {
        SCOPED_TRACE(rootDamaged ? "its top page damaged" : "sound");
        const std::string file = copyOfHistory("damaged.store");
        if (rootDamaged) {
            const long page = phone::SQLiteDatabase(file).query(root)[0]["rootpage"].get<long>();
            storedamage::overwritePage(file, page, pageSize, std::string(static_cast<size_t>(pageSize), '\xFF'));
        }
        salvageHistory("damaged.store", "fresh.store");
        auto store = openHistory("fresh.store");
        ASSERT_EQ(store->objects<PlanDay>().count(), 200u);
        for (int i : {1, 77, 200}) {
            auto got = store->objectForPrimaryKey<PlanDay>("r" + std::to_string(i));
            ASSERT_TRUE(got) << i;
            const auto want = day(i);
            EXPECT_EQ(got->serverId, want->serverId);
            EXPECT_EQ(got->name, want->name);
            EXPECT_EQ(got->desc, want->desc);
            EXPECT_EQ(got->icon, want->icon);
            EXPECT_EQ(got->detailIcon, want->detailIcon);
            EXPECT_EQ(got->date, want->date);
            EXPECT_EQ(got->minutes, want->minutes);
        }
        store.reset();
        std::filesystem::remove(path("fresh.store"));
    }
}

// The last overflow page of a long row written over (0xFF, or another table's leaf): SQLite reads
// the row through the tree with that page's bytes in its name and in the columns after it. The
// chain no longer ends where it should, so the row is refused and counted, not kept so.
TEST_F(SalvageHistoryTest, ARowWhoseOverflowPageIsWrittenOverIsRefused) {
    const CellPlace& longCard = places.at("Card").at(7);
    ASSERT_GE(longCard.overflow.size(), 2u);
    const long last = longCard.overflow.back();
    for (bool ff : {true, false}) {
        SCOPED_TRACE(ff ? "0xFF" : "a leaf");
        const std::string file = copyOfHistory("damaged.store");
        const Damaged damage = ff ? storedamage::overwritePage(file, last, pageSize, std::string(static_cast<size_t>(pageSize), '\xFF'))
                                  : storedamage::copyPage(file, leavesOf("PlanDay").front(), last, pageSize);
        const Salvaged got = salvageHistory("damaged.store", "fresh.store");
        const Judged j = judge(original, places, damage, pageSize, historyRows(path("fresh.store")));
        EXPECT_EQ(j.notInTheFile + j.damagedKept, 0u) << j.firstWrong.substr(0, 200);
        EXPECT_EQ(j.lost, 1u) << "the long card alone";
        EXPECT_EQ(got.unread.count("Card") ? got.unread.at("Card") : 0, 1u);
        std::filesystem::remove(path("fresh.store"));
    }
}

// A flipped bit in a day's name ("健身", three bytes a character) leaves a text that is no UTF-8:
// no value the store wrote. The row is refused and counted, read through the table's tree or,
// its top page damaged, from its leaf.
TEST_F(SalvageHistoryTest, ATextThatIsNoLongerUtf8IsRefused) {
    const CellPlace& day = places.at("PlanDay").at(4);
    ASSERT_EQ(original.at("PlanDay")[3][3], "3:健身");
    for (bool rootDamaged : {false, true}) {
        SCOPED_TRACE(rootDamaged ? "from its leaf" : "through its tree");
        const std::string file = copyOfHistory("damaged.store");
        Damaged damage;
        std::mt19937 random(1);
        damage.add(storedamage::flipBytes(file, 1, day.values[3].first + 1, day.values[3].first + 2, random));
        if (rootDamaged) {
            const long root = phone::SQLiteDatabase(file).query("SELECT rootpage FROM sqlite_master WHERE name = 'PlanDay'")[0]["rootpage"].get<long>();
            damage.add(storedamage::overwritePage(file, root, pageSize, std::string(static_cast<size_t>(pageSize), '\xFF')));
        }
        const Salvaged got = salvageHistory("damaged.store", "fresh.store");
        const Judged j = judge(original, places, damage, pageSize, historyRows(path("fresh.store")));
        EXPECT_EQ(j.notInTheFile + j.damagedKept, 0u) << j.firstWrong;
        EXPECT_EQ(j.lost, 1u);
        if (!rootDamaged) {
            EXPECT_EQ(got.unread.count("PlanDay") ? got.unread.at("PlanDay") : 0, 1u) << "met and refused";
        }
        std::filesystem::remove(path("fresh.store"));
    }
}
