// The salvage of files a store did not just write: one of an older schema version (read as that
// version laid it out, then migrated as an opening migrates it), one whose declaration of a
// table no longer reads as the store's (each row keeps its own id, as the lists that name it),
// and one that still holds deleted rows on freed pages.
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "StoreFixtures.h"
#include "phone/foundation/Logger.h"
#include "tests/phone/store/StoreDamageTestSupport.h"

using namespace storetest;

namespace {

// A record as two versions declare it: version 2 added `note`, and its migration fills it.
struct LogEntry : phone::Object {
    PHONE_RECORD(LogEntry)
    std::string entryId;
    std::string title;
    int64_t minutes = 0;
    std::string note;

    static const phone::Schema& schema() {
        static const phone::Schema s = phone::SchemaBuilder<LogEntry>("LogEntry")
                                           .primaryKey("entryId", &LogEntry::entryId)
                                           .property("title", &LogEntry::title)
                                           .property("minutes", &LogEntry::minutes)
                                           .property("note", &LogEntry::note)
                                           .addedIn("note", 2)
                                           .build();
        return s;
    }
};

std::string wholeFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void execOnFile(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    const std::string message = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

class SalvageVersionTest : public TempFolder {
protected:
    void SetUp() override {
        TempFolder::SetUp();
        phone::Logger::shared().removeAllSinks();
    }
    void TearDown() override {
        phone::Logger::shared().addConsoleSink();
        TempFolder::TearDown();
    }
    phone::StoreConfiguration entries(const std::string& name, uint64_t version) {
        phone::StoreConfiguration c;
        c.path = path(name);
        c.schemaVersion = version;
        c.types = phone::StoreConfiguration::typesOf<LogEntry>();
        c.migration = [](phone::Migration& m, uint64_t old) {
            if (old < 2)
                m.enumerateObjects<LogEntry>([](const phone::MigrationObject& was, LogEntry& now) {
                    now.note = "v1: " + was["title"].get<std::string>();
                });
        };
        return c;
    }
};

}  // namespace

// A file of version 1 (its records a column shorter), damaged in the ways a phone damages one,
// comes back as a version-1 file: every row on a page that reads, with the column it lacked
// filled by the migration, by salvageInto and the opening, or by a salvage into an open store of
// version 2. Without its schema the version is read off the meta row, or, where that is gone
// too, off the length of the records.
TEST_F(SalvageVersionTest, AFileOfAnOlderVersionIsSalvagedAsThatVersionThenMigrated) {
    enum class Damage { None, MiddleLeaf, SchemaPage, FirstPage, FirstAndMetaPages };
    for (Damage damage : {Damage::None, Damage::MiddleLeaf, Damage::SchemaPage, Damage::FirstPage, Damage::FirstAndMetaPages}) {
        SCOPED_TRACE(static_cast<int>(damage));
        for (const char* f : {"old.store", "made.store", "open.store"})
            for (const char* side : {"", "-wal", "-shm"}) std::filesystem::remove(path(std::string(f) + side));
        {
            auto store = phone::ObjectStore::open(entries("old.store", 1));
            store->write([&] {
                for (int i = 1; i <= 300; ++i) {
                    auto e = std::make_shared<LogEntry>();
                    e->entryId = "e" + std::to_string(i);
                    e->title = "第" + std::to_string(i) + "次, " + std::string(40, char('a' + i % 26));
                    e->minutes = i;
                    e->note = "not stored by version 1";
                    store->add(e);
                }
            });
        }
        const auto [leaves, size] = storedamage::leavesOf(path("old.store"), "LogEntry");
        ASSERT_GE(leaves.size(), 4u);
        std::set<int64_t> gone;
        const std::string ff(static_cast<size_t>(size), '\xFF');
        if (damage == Damage::MiddleLeaf) {
            for (const auto& [rowid, place] : storedamage::cellPlaces(path("old.store"), "LogEntry"))
                if (place.page == leaves[leaves.size() / 2]) gone.insert(rowid);
            storedamage::overwritePage(path("old.store"), leaves[leaves.size() / 2], size, ff);
        } else if (damage == Damage::SchemaPage) {
            storedamage::writeBytes(path("old.store"), 100, ff.substr(100));
        } else if (damage == Damage::FirstPage || damage == Damage::FirstAndMetaPages) {
            storedamage::overwritePage(path("old.store"), 1, size, ff);
            if (damage == Damage::FirstAndMetaPages) storedamage::overwritePage(path("old.store"), 2, size, ff);
        }
        auto check = [&](phone::ObjectStore& store) {
            size_t kept = 0;
            for (int i = 1; i <= 300; ++i) {
                auto e = store.objectForPrimaryKey<LogEntry>("e" + std::to_string(i));
                if (gone.count(i)) {
                    EXPECT_FALSE(e) << i;
                    continue;
                }
                ASSERT_TRUE(e) << "e" << i << " lies on a page that reads";
                EXPECT_EQ(e->minutes, i);
                EXPECT_EQ(e->note, "v1: " + e->title) << "migrated as version 1";
                ++kept;
            }
            EXPECT_EQ(kept, 300 - gone.size());
        };
        auto made = phone::ObjectStore::salvageInto(entries("made.store", 2), path("old.store"));
        EXPECT_EQ(made.schemaVersion, 1u);
        EXPECT_EQ(made.kept, 300 - gone.size());
        check(*phone::ObjectStore::open(entries("made.store", 2)));
        auto open = phone::ObjectStore::open(entries("open.store", 2));
        EXPECT_EQ(open->salvage(path("old.store")), 300 - gone.size());
        check(*open);
    }
}

// A flipped letter in a table's declaration ("gNTEGER PRIMARY KEY", "PRIMARYxKEY") leaves "_id"
// no longer the row id: the column reads as the NULL stored there, and a copy that took it
// numbered the rows anew, so that the lists named other rows. Such a declaration is not trusted:
// its rows are read from the leaves, each with its own id, and every card keeps its own samples.
TEST_F(SalvageVersionTest, ADeclarationThatReadsOtherwiseGivesEveryRowItsOwnId) {
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"\"_id\" INTEGER PRIMARY KEY, \"value\"", "\"_id\" gNTEGER PRIMARY KEY, \"value\""},
                                   {"\"_id\" INTEGER PRIMARY KEY, \"value\"", "\"_id\" INTEGER PRIMARYxKEY, \"value\""}}) {
        SCOPED_TRACE(to);
        for (const char* f : {"sound.store", "fresh.store"})
            for (const char* side : {"", "-wal", "-shm"}) std::filesystem::remove(path(std::string(f) + side));
        std::map<std::string, std::vector<std::string>> samplesOf;
        {
            auto store = openStore("sound.store");
            store->write([&] {
                for (int i = 1; i <= 40; ++i) {
                    auto c = makeCard("c" + std::to_string(i));
                    for (int k = 0; k < 3; ++k) {
                        auto s = std::make_shared<Sample>();
                        s->label = "s" + std::to_string(i) + "-" + std::to_string(k);
                        s->value = i + k / 10.0;
                        c->samples.push_back(s);
                    }
                    store->add(c);
                }
            });
            // Gaps in the row ids: rows numbered anew would no longer match the lists.
            store->write([&] {
                for (int i = 2; i <= 40; i += 3) {
                    auto c = store->objectForPrimaryKey<Card>("c" + std::to_string(i));
                    store->remove(c->samples[0]);
                }
            });
            for (const auto& c : store->objects<Card>())
                for (const auto& s : c->samples) samplesOf[c->cardId].push_back(s->label);
        }
        std::string bytes = wholeFile(path("sound.store"));
        const size_t at = bytes.find(from);
        ASSERT_NE(at, std::string::npos);
        storedamage::writeBytes(path("sound.store"), static_cast<long>(at), to);
        auto fresh = openStore("fresh.store");
        fresh->salvage(path("sound.store"));
        size_t cards = 0;
        for (const auto& c : fresh->objects<Card>()) {
            ++cards;
            std::vector<std::string> labels;
            for (const auto& s : c->samples) labels.push_back(s->label);
            EXPECT_EQ(labels, samplesOf.at(c->cardId)) << c->cardId;
        }
        EXPECT_EQ(cards, 40u);
        EXPECT_EQ(fresh->objects<Sample>().count(), 40u * 3 - 13);
    }
}

// What the store deletes is gone from the file; and a file whose deletions left their rows on
// freed pages (an older store did not clear them) gives none of them back when its first page,
// and with it the header that names the free list, is damaged.
TEST_F(SalvageVersionTest, DeletedRowsDoNotComeBack) {
    auto fill = [&](const std::string& name) {
        auto store = openStore(name);
        store->write([&] {
            for (int i = 1; i <= 2000; ++i) {
                auto s = std::make_shared<Sample>();
                s->label = (i <= 1500 ? "deleted-run-point-" : "kept-point-") + std::to_string(i);
                s->value = i + 0.5;  // not a whole number: a Person's row could be told from it no more
                store->add(s);
            }
        });
        return store;
    };
    {
        auto store = fill("store.store");
        store->write([&] { store->remove(store->objects<Sample>().where("value <= %@", 1501.0)); });
    }
    EXPECT_EQ(wholeFile(path("store.store")).find("deleted-run-point-"), std::string::npos) << "cleared as it was deleted";

    fill("old.store").reset();
    execOnFile(path("old.store"), "PRAGMA secure_delete = 0; DELETE FROM Sample WHERE value <= 1501; PRAGMA wal_checkpoint(TRUNCATE);");
    ASSERT_NE(wholeFile(path("old.store")).find("deleted-run-point-"), std::string::npos) << "the deleted rows are still on their pages";
    const long size = storedamage::leavesOf(path("old.store"), "Sample").second;
    storedamage::overwritePage(path("old.store"), 1, size, std::string(static_cast<size_t>(size), '\xFF'));
    auto fresh = openStore("fresh.store");
    fresh->salvage(path("old.store"));
    EXPECT_EQ(fresh->objects<Sample>().where("label BEGINSWITH %@", std::string("deleted")).count(), 0u);
    EXPECT_EQ(fresh->objects<Sample>().count(), 500u) << "the rows that were not deleted";
}
