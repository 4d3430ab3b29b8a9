// The salvage of a damaged store file ends whatever the damage: a row whose record does not read
// is skipped, counted and logged, random damage gives no row that was not there, and an empty
// blob comes over empty.
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <map>
#include <mutex>
#include <random>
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

// Every row of a table of a closed file, each value as its type and bytes.
std::vector<std::vector<std::string>> rowsOf(const std::string& file, const std::string& table) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, ("SELECT * FROM " + table).c_str(), -1, &s, nullptr), SQLITE_OK);
    std::vector<std::vector<std::string>> rows;
    while (sqlite3_step(s) == SQLITE_ROW) {
        auto& row = rows.emplace_back();
        for (int i = 0; i < sqlite3_column_count(s); ++i) {
            const std::string type = std::to_string(sqlite3_column_type(s, i)) + ":";  // before the blob converts it
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(s, i));
            row.push_back(type + std::string(bytes ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(s, i))));
        }
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return rows;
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
    };
    // Salvages `damaged` into a new file `into` on a thread of its own, then closes it.
    Salvaged salvageInto(const std::string& damaged, const std::string& into) {
        return endsInTime("the salvage of " + damaged, [this, damaged, into] {
            Salvaged out;
            auto fresh = openStore(into);
            out.copied = fresh->salvage(path(damaged), {}, &out.unread);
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
