// How the store finds changed records (their fingerprints) and keeps one object per row (its
// identity map) over many rows.
#include <sqlite3.h>

#include <functional>
#include <optional>

#include "StoreFixtures.h"
#include "phone/foundation/RunLoop.h"

using namespace storetest;
using phone::Date;
using phone::Json;
using phone::StoreError;

namespace {

// A record without links, of every scalar kind: its rows are fingerprinted as they are read.
struct Reading : phone::Object {
    PHONE_RECORD(Reading)
    int64_t count = 0;
    int32_t small = 0;
    bool flag = false;
    std::optional<bool> maybe;
    double exact = 0;
    float rough = 0;
    std::string text;
    std::optional<std::string> note;
    Date when;
    phone::Data bytes;
    Json extra;
    SampleKind kind = SampleKind::Plain;

    static const phone::Schema& schema() {
        static const phone::Schema s = phone::SchemaBuilder<Reading>("Reading")
                                           .property("count", &Reading::count)
                                           .property("small", &Reading::small)
                                           .property("flag", &Reading::flag)
                                           .property("maybe", &Reading::maybe)
                                           .property("exact", &Reading::exact)
                                           .property("rough", &Reading::rough)
                                           .property("text", &Reading::text)
                                           .property("note", &Reading::note)
                                           .property("when", &Reading::when)
                                           .property("bytes", &Reading::bytes)
                                           .property("extra", &Reading::extra)
                                           .property("kind", &Reading::kind)
                                           .build();
        return s;
    }
};

// A record with a primary key and no links: a list of them is stored several rows a statement.
struct Keyed : phone::Object {
    PHONE_RECORD(Keyed)
    std::string key;
    int64_t n = 0;

    static const phone::Schema& schema() {
        static const phone::Schema s =
            phone::SchemaBuilder<Keyed>("Keyed").primaryKey("key", &Keyed::key).property("n", &Keyed::n).build();
        return s;
    }
};

class ChangeTrackingTest : public TempFolder {
protected:
    // A card with every property type set, and its owner.
    void storeFullCard() {
        auto store = openStore();
        auto c = makeCard("1", "first");
        c->type = 5;
        c->style = 7;
        c->enabled = true;
        c->score = 1.5;
        c->date = Date(1000);
        c->endDate = Date(2000);
        c->comment = std::string("note");
        c->picture = phone::Data{1, 2, 3};
        c->extra = Json{{"k", 1}};
        auto owner = std::make_shared<Person>();
        owner->personId = 1;
        owner->name = "owner";
        c->owner = owner;
        auto other = std::make_shared<Person>();
        other->personId = 2;
        auto s = std::make_shared<Sample>();
        s->label = "s";
        c->samples = {s};
        store->write([&] {
            store->add(c);
            store->add(other);
        });
    }

    void rawExec(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path("db.store").c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
};

TEST_F(ChangeTrackingTest, EveryKindOfMemberChangeIsFoundInAndOutsideAWrite) {
    struct Case {
        const char* what;
        std::function<void(phone::ObjectStore&, Card&)> change;
        std::function<bool(Card&)> changed;  // on the card read back from the file
    };
    const std::vector<Case> cases = {
        {"text", [](auto&, Card& c) { c.name = "firsT"; }, [](Card& c) { return c.name == "firsT"; }},
        {"text of another length", [](auto&, Card& c) { c.name = "first "; }, [](Card& c) { return c.name == "first "; }},
        {"integer", [](auto&, Card& c) { c.type = -5; }, [](Card& c) { return c.type == -5; }},
        {"small integer", [](auto&, Card& c) { c.style = 8; }, [](Card& c) { return c.style == 8; }},
        {"flag", [](auto&, Card& c) { c.enabled = false; }, [](Card& c) { return !c.enabled; }},
        {"number", [](auto&, Card& c) { c.score = 1.5000001; }, [](Card& c) { return c.score == 1.5000001; }},
        {"date", [](auto&, Card& c) { c.date = Date(1000.5); }, [](Card& c) { return c.date == Date(1000.5); }},
        {"optional emptied", [](auto&, Card& c) { c.endDate.reset(); }, [](Card& c) { return !c.endDate; }},
        {"optional text to empty text", [](auto&, Card& c) { c.comment = std::string(); }, [](Card& c) { return c.comment == std::string(); }},
        {"bytes", [](auto&, Card& c) { c.picture = phone::Data{1, 2, 4}; }, [](Card& c) { return c.picture == phone::Data{1, 2, 4}; }},
        {"JSON", [](auto&, Card& c) { c.extra["k"] = 2; }, [](Card& c) { return c.extra == Json{{"k", 2}}; }},
        {"link to another", [](phone::ObjectStore& s, Card& c) { c.owner = s.objectForPrimaryKey<Person>(int64_t(2)); },
         [](Card& c) { return c.owner && c.owner->personId == 2; }},
        {"link cleared", [](auto&, Card& c) { c.owner = nullptr; }, [](Card& c) { return !c.owner; }},
        {"list emptied", [](auto&, Card& c) { c.samples.clear(); }, [](Card& c) { return c.samples.empty(); }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        storeFullCard();
        {
            auto store = openStore();
            auto c = store->objectForPrimaryKey<Card>(std::string("1"));
            ASSERT_TRUE(c);
            store->write([&] {});  // loaded and unchanged: nothing reads as changed
            k.change(*store, *c);
            EXPECT_STORE_ERROR(store->beginWrite(), StoreError::ModifiedOutsideWrite);
            EXPECT_FALSE(k.changed(*c)) << "the change outside the write is dropped";
            store->write([&] { k.change(*store, *c); });
        }
        auto store = openStore();
        auto c = store->objectForPrimaryKey<Card>(std::string("1"));
        ASSERT_TRUE(c);
        EXPECT_TRUE(k.changed(*c));
    }
}

TEST_F(ChangeTrackingTest, ValuesAMemberCannotHoldExactlyDoNotReadAsChanges) {
    storeFullCard();
    // Written by something else: a number too wide for the member, text in a number column, and
    // NULL in columns that are not optional.
    rawExec("UPDATE Card SET style = 1099511627776, type = 'many', name = NULL, score = NULL, extra = NULL");
    auto store = openStore();
    auto c = store->objectForPrimaryKey<Card>(std::string("1"));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->name, "");
    EXPECT_EQ(c->type, 0);
    EXPECT_TRUE(c->extra.is_null());
    EXPECT_NO_THROW(store->write([&] {}));
    store->write([&] { c->score = 3; });
    c.reset();
    store.reset();
    store = openStore();
    EXPECT_EQ(store->objectForPrimaryKey<Card>(std::string("1"))->score, 3);
}

TEST_F(ChangeTrackingTest, ARowReadWithoutLinksIsComparedWithWhatItsMembersHold) {
    auto open = [&] {
        phone::StoreConfiguration c;
        c.path = path("readings.store");
        c.schemaVersion = 1;
        c.types = phone::StoreConfiguration::typesOf<Reading>();
        return phone::ObjectStore::open(c);
    };
    // Written by something else: values a member holds otherwise (a flag of 2, a number too wide
    // or too precise for it, JSON spaced out, NULL in columns that are not optional).
    auto writeRow = [&] {
        auto store = open();
        store->write([&] { store->removeAll<Reading>(); });
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path("readings.store").c_str(), &db), SQLITE_OK);
        const char* sql =
            "INSERT INTO Reading (count, small, flag, maybe, exact, rough, text, note, \"when\", bytes, extra, kind) "
            "VALUES (1099511627776, 1099511627777, 2, -3, 0.1, 0.1, 'a', NULL, 5.5, x'0102', ' { \"k\" : 1 } ', 4)";
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        ASSERT_EQ(sqlite3_exec(db, "INSERT INTO Reading (count) VALUES (NULL)", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    };
    struct Case {
        const char* what;
        std::function<void(Reading&)> change;
    };
    const std::vector<Case> cases = {
        {"unchanged", nullptr},
        {"wide integer", [](Reading& r) { r.count += 1; }},
        {"narrow integer", [](Reading& r) { r.small += 1; }},
        {"flag", [](Reading& r) { r.flag = !r.flag; }},
        {"optional flag", [](Reading& r) { r.maybe = r.maybe ? std::optional<bool>() : std::optional<bool>(true); }},
        {"number", [](Reading& r) { r.exact += 1; }},
        {"float", [](Reading& r) { r.rough += 1; }},
        {"text", [](Reading& r) { r.text += "b"; }},
        {"optional text", [](Reading& r) { r.note = r.note ? std::optional<std::string>() : std::optional<std::string>(""); }},
        {"date", [](Reading& r) { r.when = Date(r.when.timeIntervalSince1970() + 1); }},
        {"bytes", [](Reading& r) { r.bytes.push_back(9); }},
        {"JSON", [](Reading& r) { r.extra = Json{{"k", 2}}; }},
        {"enumeration", [](Reading& r) { r.kind = r.kind == SampleKind::Plain ? SampleKind::Special : SampleKind::Plain; }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        writeRow();
        auto store = open();
        auto rows = store->objects<Reading>().sorted("count").toVector();
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_TRUE(rows[1]->flag);
        EXPECT_EQ(rows[1]->extra, (Json{{"k", 1}}));
        EXPECT_NO_THROW(store->write([&] {})) << "a row as read is unchanged";
        if (!k.change) continue;
        for (auto& r : rows) {
            k.change(*r);
            EXPECT_STORE_ERROR(store->beginWrite(), StoreError::ModifiedOutsideWrite);
        }
    }
}

TEST_F(ChangeTrackingTest, AStoredPrimaryKeyCannotChange) {
    storeFullCard();
    auto store = openStore();
    auto c = store->objectForPrimaryKey<Card>(std::string("1"));
    EXPECT_STORE_ERROR(store->write([&] {
        c->cardId = "9";
        c->name = "renamed";
    }),
                       StoreError::InvalidSchema);
    EXPECT_EQ(c->cardId, "1") << "the rollback reloads the stored key";
    EXPECT_TRUE(store->objectForPrimaryKey<Card>(std::string("1")));
    EXPECT_FALSE(store->objectForPrimaryKey<Card>(std::string("9")));
    EXPECT_EQ(store->objectForPrimaryKey<Card>(std::string("1"))->name, "first");
}

TEST_F(ChangeTrackingTest, ALinkToADeletedRecordIsClearedWithTheOwnersOtherChanges) {
    storeFullCard();
    {
        auto store = openStore();
        auto c = store->objectForPrimaryKey<Card>(std::string("1"));
        store->write([&] {
            c->name = "kept";
            store->remove(c->owner);
        });
        EXPECT_FALSE(c->owner);
    }
    auto store = openStore();
    auto c = store->objectForPrimaryKey<Card>(std::string("1"));
    EXPECT_EQ(c->name, "kept");
    EXPECT_FALSE(c->owner);
    EXPECT_EQ(store->objects<Person>().count(), 1u);
}

TEST_F(ChangeTrackingTest, OneObjectPerRowThroughGrowthDeletionsAndLetGoObjects) {
    auto store = openStore();
    const int n = 3000;
    std::vector<std::shared_ptr<Sample>> held;
    store->write([&] {
        for (int i = 0; i < n; ++i) {
            auto s = std::make_shared<Sample>();
            s->value = i;
            store->add(s);
            held.push_back(s);
        }
    });
    auto all = store->objects<Sample>().sorted("value").toVector();
    ASSERT_EQ(all.size(), size_t(n));
    for (int i = 0; i < n; ++i) ASSERT_EQ(all[i], held[i]) << i;
    all.clear();

    // Deletions in runs and strides (the map closes each gap), and half of the rest let go.
    store->write([&] {
        for (int i = 0; i < n; ++i)
            if (i % 3 == 0 || (i > 1000 && i < 1100)) store->remove(held[i]);
    });
    std::vector<std::shared_ptr<Sample>> kept;
    for (int i = 0; i < n; ++i) {
        if (i % 3 == 0 || (i > 1000 && i < 1100)) {
            EXPECT_TRUE(held[i]->isInvalidated());
        } else if (i % 2 == 0) {
            kept.push_back(held[i]);
        }
    }
    held.clear();
    store->write([&] { kept.front()->label = "changed"; });  // a commit sweeps the let-go ones

    all = store->objects<Sample>().sorted("value").toVector();
    size_t k = 0;
    for (const auto& s : all) {
        int i = static_cast<int>(s->value);
        ASSERT_FALSE(i % 3 == 0 || (i > 1000 && i < 1100)) << i;
        if (i % 2 == 0) {
            ASSERT_LT(k, kept.size());
            EXPECT_EQ(s, kept[k++]) << i;
        }
        EXPECT_EQ(s, store->objects<Sample>().where("value == %@", double(i)).first());
    }
    EXPECT_EQ(k, kept.size());
    EXPECT_EQ(all.size(), size_t(n - n / 3 - 66));
    EXPECT_EQ(store->objects<Sample>().where("label == 'changed'").count(), 1u);
}

// Not change tracking, but the other half of a long write: the log SQLite writes first is copied
// into the file beside the store, and what is left of it goes at the close.
TEST_F(ChangeTrackingTest, RecordsAddedInAWriteStayOneObjectPerRowWhetherHeldOrLetGo) {
    auto store = openStore();
    std::shared_ptr<Sample> kept;
    std::shared_ptr<Card> card;
    store->write([&] {
        auto changed = std::make_shared<Sample>();
        changed->value = 1;
        store->add(changed);
        changed->label = "after the add";  // let go with a change that only the commit sees
        kept = std::make_shared<Sample>();
        kept->value = 2;
        store->add(kept);
        kept->label = "kept";
        card = makeCard("1");
        card->owner = std::make_shared<Person>();  // held only through the link
        card->owner->personId = 7;
        store->add(card);
    });
    EXPECT_EQ(store->objects<Sample>().where("value == 2").first(), kept);
    EXPECT_EQ(store->objectForPrimaryKey<Person>(int64_t(7)), card->owner);
    EXPECT_EQ(store->objects<Sample>().where("label == 'after the add'").count(), 1u);
    EXPECT_EQ(store->objects<Sample>().where("label == 'kept'").count(), 1u);
    // Inside the write, a record let go after its add is still the object its row gives.
    store->write([&] {
        auto s = std::make_shared<Sample>();
        s->value = 3;
        store->add(s);
        const Sample* raw = s.get();
        s.reset();
        auto found = store->objects<Sample>().where("value == 3").first();
        ASSERT_TRUE(found);
        EXPECT_EQ(found.get(), raw);
        found->label = "found";
    });
    EXPECT_EQ(store->objects<Sample>().where("label == 'found'").count(), 1u);
    // A record added and then deleted or rolled back in the same write.
    auto gone = std::make_shared<Sample>();
    auto undone = std::make_shared<Sample>();
    store->write([&] {
        store->add(gone);
        store->remove(gone);
    });
    EXPECT_TRUE(gone->isInvalidated());
    store->beginWrite();
    store->add(undone);
    store->cancelWrite();
    EXPECT_FALSE(undone->isManaged());
    EXPECT_EQ(store->objects<Sample>().count(), 3u);
}

// A long batch of inserts does not keep every record alive to the commit: one nobody holds any
// more, unchanged since its add, is let go during the write; every change still reaches its row.
TEST_F(ChangeTrackingTest, ALongBatchLetsGoOfUnheldRecordsAndKeepsEveryChange) {
    auto store = openStore();
    auto addSamples = [&](int n) {
        for (int i = 0; i < n; ++i) {
            auto s = std::make_shared<Sample>();
            s->value = i;
            store->add(s);
        }
    };
    std::shared_ptr<Sample> held;
    std::weak_ptr<Sample> unchanged, changed;
    std::weak_ptr<Person> owner;
    store->write([&] {
        auto c = std::make_shared<Sample>();
        c->value = -1;
        store->add(c);
        c->label = "changed after the add";
        changed = c;
        auto u = std::make_shared<Sample>();
        u->value = -2;
        store->add(u);
        unchanged = u;
        held = std::make_shared<Sample>();
        held->value = -3;
        store->add(held);
        // Its owner is held only through the link, and changed through it after the add.
        auto card = makeCard("1");
        card->owner = std::make_shared<Person>();
        card->owner->personId = 7;
        store->add(card);
        card->owner->name = "renamed after the add";
        owner = card->owner;
        c.reset();
        u.reset();
        card.reset();
        addSamples(1000);
        EXPECT_TRUE(unchanged.expired());
        EXPECT_FALSE(changed.expired()) << "kept for the commit, which writes its change";
        EXPECT_FALSE(owner.expired());
        held->label = "changed after the batch";
        auto again = store->objects<Sample>().where("value == -2").first();
        ASSERT_TRUE(again) << "a let-go record's row is there";
        EXPECT_EQ(again->label, "");
    });
    EXPECT_EQ(store->objects<Sample>().where("label == 'changed after the add'").count(), 1u);
    EXPECT_EQ(store->objects<Sample>().where("label == 'changed after the batch'").count(), 1u);
    ASSERT_TRUE(store->objectForPrimaryKey<Person>(int64_t(7)));
    EXPECT_EQ(store->objectForPrimaryKey<Person>(int64_t(7))->name, "renamed after the add");
    EXPECT_EQ(store->objects<Card>().count(), 1u);
    EXPECT_EQ(store->objects<Sample>().count(), 1003u);
    // Cancelled, a long write leaves no row, and the record still held is unmanaged again.
    auto kept = std::make_shared<Sample>();
    store->beginWrite();
    store->add(kept);
    addSamples(1000);
    store->cancelWrite();
    EXPECT_FALSE(kept->isManaged());
    EXPECT_EQ(store->objects<Sample>().count(), 1003u);
}

// A record without links is compared with its row as inserted wherever the write next looks at
// it: before it is let go, before a query, at an addOrUpdate, at the commit and in later writes.
TEST_F(ChangeTrackingTest, ARecordChangedAfterItsAddIsWrittenWhereverTheWriteLooksAtItNext) {
    auto store = openStore();
    auto sample = [](double value, const char* label) {
        auto s = std::make_shared<Sample>();
        s->value = value;
        s->label = label;
        return s;
    };
    std::shared_ptr<Sample> held, unchanged;
    store->write([&] {
        auto sameLength = sample(1, "abc");
        store->add(sameLength);
        sameLength->label = "xyz";  // same length, other bytes
        auto number = sample(2, "");
        store->add(number);
        number->value = 20;
        sameLength.reset();
        number.reset();
        for (int i = 0; i < 20; ++i) store->add(sample(100 + i, "filler"));  // past a let-go batch

        auto queried = sample(3, "");
        store->add(queried);
        queried->kind = SampleKind::Special;
        EXPECT_EQ(store->objects<Sample>().where("kind == 4").count(), 1u) << "a query sees it changed";
        queried->label = "after the query";

        auto updated = sample(4, "");
        store->add(updated);
        updated->label = "updated";
        EXPECT_EQ(store->addOrUpdate(updated), updated);

        held = sample(5, "");
        store->add(held);
        held->label = "held";
        unchanged = sample(6, "same");
        store->add(unchanged);
    });
    for (const char* where : {"value == 1 AND label == 'xyz'", "value == 20", "value == 3 AND label == 'after the query'",
                              "value == 4 AND label == 'updated'", "value == 5 AND label == 'held'"})
        EXPECT_EQ(store->objects<Sample>().where(where).count(), 1u) << where;
    // Kept by the commit, both compare with their rows: unchanged, no error; changed, written.
    store->write([&] { held->label = "held, then changed"; });
    EXPECT_EQ(store->objects<Sample>().where("label == 'held, then changed'").count(), 1u);
    unchanged->value = 60;
    EXPECT_STORE_ERROR(store->beginWrite(), StoreError::ModifiedOutsideWrite);
    EXPECT_EQ(unchanged->value, 6);
}

// A list added at once is stored several rows a statement: every record gets its row, in the
// list's order, whatever the mix of types; the records the caller still holds are one object per
// row and their later changes are written; a list handed over is let go of as it is stored. What
// a loop of adds refuses, the list refuses at the same record, and stores the ones before it.
TEST_F(ChangeTrackingTest, AListOfRecordsIsStoredAsALoopOfAddsWouldStoreIt) {
    phone::StoreConfiguration config;
    config.path = path("db.store");
    config.schemaVersion = 1;
    config.types = phone::StoreConfiguration::typesOf<Card, Person, Sample, Reading, Keyed>();
    auto store = phone::ObjectStore::open(config);
    auto sample = [](double value) {
        auto s = std::make_shared<Sample>();
        s->value = value;
        s->label = "s" + std::to_string(int(value));
        return s;
    };
    std::vector<std::shared_ptr<phone::Object>> mixed;
    std::vector<std::shared_ptr<Sample>> held;
    for (int i = 0; i < 40; ++i) {
        held.push_back(sample(i));
        mixed.push_back(held.back());
        if (i >= 34 && i % 2 == 0) mixed.push_back(makeCard(std::to_string(i)));  // links and lists: one by one
        if (i % 5 == 0) {
            auto r = std::make_shared<Reading>();
            r->count = i;
            mixed.push_back(r);
        }
    }
    mixed.push_back(held[3]);  // listed twice: one row
    std::weak_ptr<Sample> letGo;
    store->write([&] {
        store->add(mixed);
        held[17]->label = "changed after the add";
        std::vector<std::shared_ptr<Sample>> handed;
        for (int i = 100; i < 140; ++i) handed.push_back(sample(i));
        letGo = handed[20];
        store->add(std::move(handed));
        EXPECT_TRUE(handed.empty());
        EXPECT_TRUE(letGo.expired()) << "nobody else held it";
        EXPECT_EQ(store->objects<Sample>().where("value == 120").count(), 1u);
    });
    auto samples = store->objects<Sample>().sorted("value").toVector();
    ASSERT_EQ(samples.size(), 80u);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(samples[i], held[i]) << "the held object is the row's";
    EXPECT_EQ(samples[17]->label, "changed after the add");
    EXPECT_EQ(samples[79]->label, "s139");
    EXPECT_EQ(store->objects<Card>().count(), 3u);
    EXPECT_EQ(store->objects<Reading>().count(), 8u);
    // Rows in the list's order: the rows' ids ascend with it.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path("db.store").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM Sample ORDER BY _id", -1, &st, nullptr), SQLITE_OK);
    double last = -1;
    int rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        EXPECT_GT(sqlite3_column_double(st, 0), last);
        last = sqlite3_column_double(st, 0);
        ++rows;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    EXPECT_EQ(rows, 80);

    // The 21st record repeats a stored key: the 20 before it are added, then the error; rolled
    // back, the write leaves nothing and every record of the list unmanaged.
    auto keyed = [](const std::string& key) {
        auto k = std::make_shared<Keyed>();
        k->key = key;
        return k;
    };
    store->write([&] { store->add(keyed("k0")); });
    std::vector<std::shared_ptr<Keyed>> keys;
    for (int i = 0; i < 40; ++i) keys.push_back(keyed(i == 20 ? "k0" : "new" + std::to_string(i)));
    std::vector<std::shared_ptr<Sample>> more;
    for (int i = 0; i < 40; ++i) more.push_back(sample(200 + i));
    more[33] = held[0];  // stored already: nothing for it
    store->beginWrite();
    store->add(more);
    EXPECT_EQ(store->objects<Sample>().count(), 119u);
    EXPECT_STORE_ERROR(store->add(keys), StoreError::DuplicatePrimaryKey);
    EXPECT_TRUE(keys[19]->isManaged());
    EXPECT_FALSE(keys[21]->isManaged());
    EXPECT_EQ(store->objects<Keyed>().count(), 21u);
    store->cancelWrite();
    EXPECT_EQ(store->objects<Keyed>().count(), 1u);
    EXPECT_EQ(store->objects<Sample>().count(), 80u);
    for (const auto& k : keys) EXPECT_FALSE(k->isManaged());
    EXPECT_FALSE(more[0]->isManaged());
    EXPECT_TRUE(held[0]->isManaged());
}

TEST_F(ChangeTrackingTest, ALongWriteAheadLogIsCopiedIntoTheFileAndEmptiedAtTheClose) {
    const std::string file = path("db.store");
    {
        auto store = openStore();
        const auto before = std::filesystem::file_size(file);
        store->write([&] {
            for (int i = 0; i < 3000; ++i) {
                auto s = std::make_shared<Sample>();
                s->value = i;
                s->label = std::string(2000, static_cast<char>('a' + i % 26));
                store->add(s);
            }
        });
        // The copy runs on a thread of the store's: watched in short slices, at most 30 s.
        phone::RunLoop::main().reset();
        auto copied = [&] { return std::filesystem::file_size(file) > before + 4000000; };
        for (int i = 0; i < 3000 && !copied(); ++i) phone::RunLoop::main().runUntil(copied, 0.01);
        EXPECT_TRUE(copied());
        store->write([&] { store->objects<Sample>().where("value == 7").first()->label = "after"; });
    }
    EXPECT_FALSE(std::filesystem::exists(file + "-wal"));
    auto store = openStore();
    EXPECT_EQ(store->objects<Sample>().count(), 3000u);
    EXPECT_EQ(store->objects<Sample>().where("label == 'after'").count(), 1u);
}

}  // namespace
