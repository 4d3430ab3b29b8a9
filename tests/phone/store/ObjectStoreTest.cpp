/*
 * Drives the object store through its public calls, from records and write transactions over
 * queries to failures of the file beneath it. A common path is to add records in a write, let go
 * of both records and store, and open the file again, so that what is compared must have come from
 * disk. The query tests share five cards set up by their fixture. The file tests also reach past
 * the store, with raw SQLite connections and direct byte writes, to lock, alter or damage the
 * file; these need the store closed or a second connection at the right moment.
 */
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "StoreFixtures.h"
#include "tests/phone/store/StoreDamageTestSupport.h"
#include "tests/support/FullDisk.h"
#include "tests/support/ReadOnlyFolder.h"

using namespace storetest;
using phone::Date;
using phone::Json;
using phone::StoreError;

namespace {

class ObjectStoreTest : public TempFolder {};

// A record whose default constructor does work (a new id, a day) that a loaded row overwrites.
struct StampedRecord : phone::Object {
    PHONE_RECORD(StampedRecord)
    static inline int made = 0;
    std::string stampId;
    std::string day;
    int64_t count = 0;
    int scratch = 5;  // not stored: loading must give it its default

    // Each ordinary construction raises the counter, which is how the test notices whether loading
    // went through here.
    StampedRecord() : stampId("new-" + std::to_string(++made)), day("today") {}
    // Loading uses this constructor, which leaves stampId and day for the row to fill. The member
    // initializers still run, so scratch is 5 although it is not stored.
    explicit StampedRecord(phone::RowLoad) {}

    static const phone::Schema& schema() {
        static const phone::Schema s = phone::SchemaBuilder<StampedRecord>("StampedRecord")
                                           .primaryKey("stampId", &StampedRecord::stampId)
                                           .property("day", &StampedRecord::day)
                                           .property("count", &StampedRecord::count)
                                           .ignore("scratch")
                                           .build();
        return s;
    }
};

TEST_F(ObjectStoreTest, LoadedRecordsAreBuiltWithoutTheWorkOfANewOne) {
    phone::StoreConfiguration c;
    c.path = path("stamped.store");
    c.schemaVersion = 1;
    c.types = phone::StoreConfiguration::typesOf<StampedRecord>();
    {
        // The inner scope closes the store and drops the records, so the later load cannot hand
        // back objects that are still held.
        auto store = phone::ObjectStore::open(c);
        store->write([&] {
            for (int i = 0; i < 3; ++i) {
                auto r = std::make_shared<StampedRecord>();
                r->count = i;
                store->add(r);
            }
        });
    }
    // The counter is static and outlives the test, so ids are computed from it: after the first
    // run it is 3, and the first record is "new-" with 3 - 2 = 1.
    const int madeBefore = StampedRecord::made;
    auto store = phone::ObjectStore::open(c);
    auto loaded = store->objects<StampedRecord>().sorted("count").toVector();
    ASSERT_EQ(loaded.size(), 3u);
    // Going through the default constructor would have raised the counter by three.
    EXPECT_EQ(StampedRecord::made, madeBefore);
    EXPECT_EQ(loaded[0]->stampId, "new-" + std::to_string(madeBefore - 2));
    EXPECT_EQ(loaded[2]->day, "today");
    EXPECT_EQ(loaded[1]->scratch, 5);
    // Unchanged loaded records are not written back, and a change still is.
    store->write([&] { loaded[1]->count = 9; });
    loaded.clear();
    store.reset();
    // Opened again to show that the one changed record reached the file.
    store = phone::ObjectStore::open(c);
    EXPECT_EQ(store->objects<StampedRecord>().where("count == 9").count(), 1u);
}

TEST_F(ObjectStoreTest, EveryPropertyTypeSurvivesReopening) {
    {
        auto store = openStore();
        auto c = makeCard("10001", "跑步 run");
        c->type = -7;
        c->style = 12;
        c->enabled = true;
        c->score = 2.5;
        c->date = Date(1488700800.25);
        c->endDate = Date(1488787200);
        c->comment = std::string("it's \"quoted\"");
        // The zero byte in front and the 255 at the end show that binary data is kept by length
        // and not treated as text.
        c->picture = phone::Data{0, 1, 2, 255};
        c->extra = Json{{"a", 1}, {"b", {true, nullptr}}};
        c->tmp = 99;
        // Left at its defaults, so that unset optionals and a null Json are stored and read back
        // as well.
        auto empty = makeCard("2");
        store->write([&] { store->add(c); store->add(empty); });
    }
    // The first store and its records are gone, so the objects below are built from their rows.
    auto store = openStore();
    auto c = store->objectForPrimaryKey<Card>(std::string("10001"));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->name, "跑步 run");
    EXPECT_EQ(c->type, -7);
    EXPECT_EQ(c->style, 12);
    EXPECT_TRUE(c->enabled);
    EXPECT_DOUBLE_EQ(c->score, 2.5);
    EXPECT_EQ(c->date, Date(1488700800.25));
    EXPECT_EQ(c->endDate, Date(1488787200));
    EXPECT_EQ(c->comment, std::string("it's \"quoted\""));
    EXPECT_EQ(c->picture, (phone::Data{0, 1, 2, 255}));
    EXPECT_EQ(c->extra, (Json{{"a", 1}, {"b", {true, nullptr}}}));
    EXPECT_EQ(c->tmp, 0) << "ignored members are not stored";

    auto e = store->objectForPrimaryKey<Card>(std::string("2"));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->style, 3) << "default value";
    EXPECT_FALSE(e->endDate.has_value());
    EXPECT_FALSE(e->comment.has_value());
    EXPECT_FALSE(e->picture.has_value());
    EXPECT_TRUE(e->extra.is_null());
}

TEST_F(ObjectStoreTest, LinksAndListsCascadeAndResolveAfterReopening) {
    {
        auto store = openStore();
        auto c = makeCard("1");
        auto p = std::make_shared<Person>();
        p->personId = 7;
        p->name = "Li";
        p->favourite = c;  // a cycle between two new objects
        c->owner = p;
        // The values are deliberately out of order: a list that came back sorted would not pass
        // the order checks below.
        for (double v : {3.0, 1.0, 2.0}) {
            auto s = std::make_shared<Sample>();
            s->value = v;
            if (v == 1.0) s->kind = SampleKind::Special;
            c->samples.push_back(s);
        }
        // Only the card is passed in; the owner and the three samples become managed because they
        // can be reached from it.
        store->write([&] { store->add(c); });
        EXPECT_TRUE(p->isManaged());
        EXPECT_TRUE(c->samples[1]->isManaged());
        EXPECT_EQ(store->objects<Sample>().count(), 3u);
        // Closing the store before the link is cleared means the clearing is not a change to a
        // managed record.
        store.reset();
        p->favourite.reset();  // shared_ptr links in a cycle keep each other alive
    }
    auto store = openStore();
    auto c = store->objectForPrimaryKey<Card>(std::string("1"));
    ASSERT_TRUE(c && c->owner);
    EXPECT_EQ(c->owner->name, "Li");
    EXPECT_EQ(c->owner->favourite, c) << "the cycle resolves to the same object";
    ASSERT_EQ(c->samples.size(), 3u);
    EXPECT_EQ(c->samples[0]->value, 3.0);
    EXPECT_EQ(c->samples[2]->value, 2.0) << "list order is kept";
    EXPECT_EQ(c->samples[1]->kind, SampleKind::Special);
    // An enum value can be a query argument, and the result is the very object the list already
    // holds.
    EXPECT_EQ(store->objects<Sample>().where("kind == %@", SampleKind::Special).first(), c->samples[1]);

    // Key path through a link.
    EXPECT_EQ(store->objects<Card>().where("owner.name == %@", "Li").count(), 1u);
    EXPECT_EQ(store->objects<Card>().where("owner == %@", c->owner).count(), 1u);
    EXPECT_EQ(store->objects<Card>().where("owner == nil").count(), 0u);
    EXPECT_EQ(store->objects<Card>().sorted("owner.name").first(), c);

    // Changing a list inside a write is persisted; deleting an element drops it from lists.
    auto extra = std::make_shared<Sample>();
    extra->value = 9;
    // The list goes from 3, 1, 2 to 3, 1, 2, 9 and then, with its first element deleted, to 1, 2,
    // 9. The size is three again, but the contents have moved up.
    store->write([&] {
        c->samples.push_back(extra);
        store->remove(c->samples[0]);
    });
    ASSERT_EQ(c->samples.size(), 3u);
    EXPECT_EQ(c->samples.back()->value, 9.0);
    // The card itself is not assigned to; removing the person clears the link that pointed to it.
    store->write([&] { store->remove(c->owner); });
    EXPECT_EQ(c->owner, nullptr) << "a link to a deleted object becomes null";
    c.reset();
    store.reset();

    // Repeats the checks from the file, because the lists and links above were those of objects in
    // memory.
    store = openStore();
    c = store->objectForPrimaryKey<Card>(std::string("1"));
    EXPECT_EQ(c->owner, nullptr);
    ASSERT_EQ(c->samples.size(), 3u);
    EXPECT_EQ(c->samples[0]->value, 1.0);
    EXPECT_EQ(c->samples[2]->value, 9.0);
}

// Covers changing calls one by one without a write, then a plain member assignment, which can be
// noticed only later.
TEST_F(ObjectStoreTest, MutationsOutsideAWriteThrow) {
    auto store = openStore();
    auto c = makeCard("1");
    EXPECT_STORE_ERROR(store->add(c), StoreError::NotInWriteTransaction);
    EXPECT_STORE_ERROR(store->addOrUpdate(c), StoreError::NotInWriteTransaction);
    EXPECT_STORE_ERROR(store->removeAll<Card>(), StoreError::NotInWriteTransaction);
    EXPECT_STORE_ERROR(store->removeAll(), StoreError::NotInWriteTransaction);
    store->write([&] { store->add(c); });
    EXPECT_STORE_ERROR(store->remove(c), StoreError::NotInWriteTransaction);
    EXPECT_STORE_ERROR(store->commitWrite(), StoreError::NotInWriteTransaction);
    EXPECT_STORE_ERROR(store->cancelWrite(), StoreError::NotInWriteTransaction);

    // A member changed outside a write is refused at the next write and dropped.
    c->name = "changed outside";
    // The assignment itself did not throw. beginWrite finds it, puts the stored name back and
    // starts no transaction, so the change is lost and not carried into the next write.
    EXPECT_STORE_ERROR(store->beginWrite(), StoreError::ModifiedOutsideWrite);
    EXPECT_EQ(c->name, "card 1");
    EXPECT_FALSE(store->isInWriteTransaction());
    store->write([&] { c->name = "inside"; });  // the store is usable again
    EXPECT_EQ(store->objects<Card>().where("name == 'inside'").count(), 1u);
}

TEST_F(ObjectStoreTest, MemberChangesInsideAWriteArePersistedAndSeenByQueries) {
    auto store = openStore();
    auto c = makeCard("1");
    store->write([&] { store->add(c); });
    // The query runs before the commit, so the changed member has to reach the database ahead of
    // it, or the count would be 0.
    store->write([&] {
        c->type = 2;
        // Queries inside the write see the change already.
        EXPECT_EQ(store->objects<Card>().where("type == 2").count(), 1u);
    });
    // Without letting go of the card, the lookup after reopening would say nothing about the file.
    c.reset();
    store.reset();
    store = openStore();
    EXPECT_EQ(store->objectForPrimaryKey<Card>(std::string("1"))->type, 2);
}

TEST_F(ObjectStoreTest, ChangesToRecordsLetGoBeforeTheCommitAreStillWritten) {
    auto store = openStore();
    store->write([&] {
        for (const char* id : {"1", "2", "3"}) store->add(makeCard(id));
    });
    // Records changed through a temporary list that is gone before the write ends.
    store->write([&] {
        // The vector lasts until the loop ends and holds the callers' last pointers to these
        // cards, so they are let go while the write is still open.
        for (auto& c : store->objects<Card>().toVector()) c->type = 7;
    });
    auto held = store->objectForPrimaryKey<Card>(std::string("1"));
    store->write([&] {
        held->type = 8;
        // The same with a single pointer: the change must be written although no caller holds the
        // record at the commit.
        held.reset();
    });
    store.reset();
    store = openStore();
    // All three cards got 7, then card "1" got 8, which leaves two.
    EXPECT_EQ(store->objects<Card>().where("type == 7").count(), 2u);
    EXPECT_EQ(store->objectForPrimaryKey<Card>(std::string("1"))->type, 8);
}

TEST_F(ObjectStoreTest, AnExceptionInAWriteRollsEverythingBack) {
    auto store = openStore();
    auto kept = makeCard("1");
    kept->samples = {std::make_shared<Sample>()};
    auto doomed = makeCard("2");
    store->write([&] { store->add(kept); store->add(doomed); });
    // Keeps a pointer of its own, so the sample can be compared after the rollback has refilled
    // the list.
    auto sample = kept->samples[0];

    auto fresh = makeCard("3");
    // write() passes the caller's exception on with its type, after undoing an addition, a
    // renaming and two deletions together.
    EXPECT_THROW(store->write([&] {
        store->add(fresh);
        kept->name = "renamed";
        store->remove(doomed);
        store->remove(sample);
        // Within the write the deletion shows in the list at once; the rollback has to put the
        // element back.
        EXPECT_TRUE(kept->samples.empty());
        throw std::runtime_error("boom");
    }), std::runtime_error);

    EXPECT_FALSE(store->isInWriteTransaction());
    EXPECT_FALSE(fresh->isManaged()) << "an object added in the rolled back write is unmanaged again";
    // Unmanaged is not the same as invalidated: an invalidated object could not be added again, as
    // happens below.
    EXPECT_FALSE(fresh->isInvalidated());
    EXPECT_EQ(kept->name, "card 1") << "members hold the stored values again";
    EXPECT_FALSE(doomed->isInvalidated()) << "a deletion is undone";
    EXPECT_TRUE(doomed->isManaged());
    EXPECT_EQ(store->objects<Card>().count(), 2u);
    // The lookup returns the same object as before, not a second one for the restored row.
    EXPECT_EQ(store->objectForPrimaryKey<Card>(std::string("2")), doomed);
    ASSERT_EQ(kept->samples.size(), 1u) << "lists hold their stored elements again";
    EXPECT_EQ(kept->samples[0], sample);
    EXPECT_TRUE(sample->isManaged());

    // The rolled back object can be added again; cancelWrite behaves the same.
    store->write([&] { store->add(fresh); });
    EXPECT_EQ(store->objects<Card>().count(), 3u);
    store->beginWrite();
    // Without a type argument this empties the whole store, and cancelWrite brings back the rows
    // and the managed state of the objects held.
    store->removeAll();
    store->cancelWrite();
    EXPECT_EQ(store->objects<Card>().count(), 3u);
    EXPECT_TRUE(kept->isManaged());
}

TEST_F(ObjectStoreTest, NestedWritesJoinTheOuterTransaction) {
    auto store = openStore();
    store->write([&] {
        store->add(makeCard("1"));
        // write() may be nested and adds to the transaction already open, whereas an explicit
        // beginWrite inside one is an error.
        store->write([&] { store->add(makeCard("2")); });
        EXPECT_STORE_ERROR(store->beginWrite(), StoreError::AlreadyInWriteTransaction);
    });
    EXPECT_EQ(store->objects<Card>().count(), 2u);
}

TEST_F(ObjectStoreTest, OneObjectPerRowAndDeletedObjectsAreInvalidated) {
    auto store = openStore();
    auto c = makeCard("1");
    store->write([&] { store->add(c); store->add(c); });  // re-adding a held object does nothing
    EXPECT_EQ(store->objects<Card>().count(), 1u);
    EXPECT_EQ(store->objects<Card>().first(), c);
    EXPECT_EQ(store->objectForPrimaryKey<Card>(std::string("1")), c);
    // A key that matches no row gives a null pointer, not an exception.
    EXPECT_EQ(store->objectForPrimaryKey<Card>(std::string("nope")), nullptr);

    auto s = std::make_shared<Sample>();
    store->write([&] { store->add(s); });
    auto again = store->objects<Sample>().first();
    EXPECT_EQ(again, s) << "identity holds for records without a primary key";

    store->write([&] { store->remove(c); });
    EXPECT_TRUE(c->isInvalidated());
    EXPECT_FALSE(c->isManaged());
    // The errors keep the cases apart: a deleted object is InvalidatedObject, one that was not
    // added is NotManaged, and one managed by another store is WrongStore.
    EXPECT_STORE_ERROR(store->write([&] { store->remove(c); }), StoreError::InvalidatedObject);
    EXPECT_STORE_ERROR(store->write([&] { store->add(c); }), StoreError::InvalidatedObject);
    EXPECT_STORE_ERROR(store->write([&] { store->remove(makeCard("9")); }), StoreError::NotManaged);

    auto other = openStore("other.store");
    EXPECT_STORE_ERROR(other->write([&] { other->add(s); }), StoreError::WrongStore);

    // The sample is still held here, so closing the store must mark it; its members no longer
    // stand for a row.
    store.reset();
    EXPECT_TRUE(s->isInvalidated()) << "closing the store invalidates its objects";
}

TEST_F(ObjectStoreTest, AddOrUpdateWritesIntoTheHeldObjectAndDuplicateAddThrows) {
    auto store = openStore();
    auto held = makeCard("1", "old");
    store->write([&] { store->add(held); });
    // This is a different object with the same key. Adding the very object that is already managed
    // has no effect instead.
    EXPECT_STORE_ERROR(store->write([&] { store->add(makeCard("1")); }), StoreError::DuplicatePrimaryKey);

    auto update = makeCard("1", "new");
    update->owner = std::make_shared<Person>();
    update->owner->personId = 3;
    update->samples = {std::make_shared<Sample>(), std::make_shared<Sample>()};
    std::shared_ptr<Card> result;
    // The values go into the object already held for key "1", and that object is returned. The one
    // passed in stays unmanaged, so callers should go on with the result.
    store->write([&] { result = store->addOrUpdate(update); });
    EXPECT_EQ(result, held);
    EXPECT_EQ(held->name, "new");
    EXPECT_FALSE(update->isManaged());
    ASSERT_TRUE(held->owner);
    EXPECT_TRUE(held->owner->isManaged()) << "links cascade";

    // Once nobody holds the stored object, the given object becomes the managed one.
    held.reset();
    // held and result point to the same stored record, so both have to go before the next call
    // finds nobody holding it.
    result.reset();
    update.reset();
    auto second = makeCard("1", "newer");
    second->samples = {std::make_shared<Sample>()};
    // With no object to write into, the one passed in takes over the existing row; the count of
    // cards stays at one.
    store->write([&] { result = store->addOrUpdate(second); });
    EXPECT_EQ(result, second);
    EXPECT_TRUE(second->isManaged());
    EXPECT_EQ(store->objects<Card>().count(), 1u);
    // The new card has no owner, so the link becomes null, but the person it pointed to keeps its
    // row.
    EXPECT_EQ(store->objects<Person>().count(), 1u);
    second.reset();
    result.reset();
    auto stored = store->objects<Card>().first();
    EXPECT_EQ(stored->name, "newer");
    EXPECT_EQ(stored->samples.size(), 1u) << "the stored list is replaced";
    EXPECT_EQ(stored->owner, nullptr);

    // A type without primary key: addOrUpdate adds.
    size_t samples = store->objects<Sample>().count();
    // Earlier steps left samples behind, so the check is relative to the count taken above. The
    // second call meets an object already managed and adds no row.
    auto s = std::make_shared<Sample>();
    store->write([&] { store->addOrUpdate(s); store->addOrUpdate(s); });
    EXPECT_EQ(store->objects<Sample>().count(), samples + 1);
}

TEST_F(ObjectStoreTest, RefreshSeesChangesOfAnotherConnection) {
    auto store = openStore();
    auto a = makeCard("1");
    auto b = makeCard("2");
    store->write([&] { store->add(a); store->add(b); });
    {
        // A second store on the same file has its own objects, so changing oa does not touch a.
        auto other = openStore();
        auto oa = other->objectForPrimaryKey<Card>(std::string("1"));
        other->write([&] {
            oa->name = "from elsewhere";
            other->remove(other->objectForPrimaryKey<Card>(std::string("2")));
        });
    }
    // refresh() brings the held objects up to date: a takes the new name, and b is invalidated
    // because its row is gone.
    store->refresh();
    EXPECT_EQ(a->name, "from elsewhere");
    EXPECT_TRUE(b->isInvalidated());
}

TEST_F(ObjectStoreTest, ResultsAreLiveAndIterationSurvivesDeletion) {
    auto store = openStore();
    // Made before there are rows. The query is evaluated when it is asked, so the same object
    // later counts two cards and at the end none.
    auto results = store->objects<Card>().where("type == 1");
    EXPECT_EQ(results.count(), 0u);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(results.first(), nullptr);
    store->write([&] {
        // i % 2 gives types 0, 1, 0, 1, 0, so the matches are "1" and "3": index 1 is "3" and
        // index 2 is out of range.
        for (int i = 0; i < 5; ++i) store->add(makeCard(std::to_string(i), "", i % 2));
    });
    EXPECT_EQ(results.count(), 2u);
    EXPECT_EQ(results[1]->cardId, "3");
    EXPECT_STORE_ERROR(results[2], StoreError::OutOfRange);

    int seen = 0;
    store->write([&] {
        // The current record is deleted inside the loop, which must neither skip nor repeat one;
        // five passes show that.
        for (const auto& c : store->objects<Card>()) {
            store->remove(c);
            ++seen;
        }
    });
    EXPECT_EQ(seen, 5);
    EXPECT_EQ(results.count(), 0u);
}

// ----- Queries

class QueryTest : public TempFolder {
protected:
    void SetUp() override {
        TempFolder::SetUp();
        store = openStore();
        // A null comment leaves the optional unset, which the nil tests rely on. The last row
        // holds texts that read like SQL, for the test on values.
        struct Row { const char* id; const char* name; int64_t type; bool enabled; double score; double date; const char* comment; };
        const Row rows[] = {
            {"1", "Walk", 0, true, 1.5, 100, nullptr},
            {"2", "Run", 1, false, 2.5, 200, "fast"},
            {"50", "Weight", 2, true, 3.5, 300, "kg"},
            {"10000", "my walking", 0, false, 4.5, 400, nullptr},
            {"10001", "x' OR '1'='1", 1, true, 5.5, 500, "; DROP TABLE \"Card\"; --"},
        };
        store->write([&] {
            for (const auto& r : rows) {
                auto c = makeCard(r.id, r.name, r.type);
                c->enabled = r.enabled;
                c->score = r.score;
                c->date = Date(r.date);
                if (r.comment) c->comment = std::string(r.comment);
                store->add(c);
            }
        });
    }
    // Gives the matching ids joined by commas, in the order of the result. Without a sort the
    // expected texts follow the order in which the rows were added.
    template <class... A>
    std::string ids(const std::string& format, A&&... args) {
        std::string out;
        for (const auto& c : store->objects<Card>().where(format, std::forward<A>(args)...))
            out += (out.empty() ? "" : ",") + c->cardId;
        return out;
    }
    std::shared_ptr<phone::ObjectStore> store;
};

TEST_F(QueryTest, PredicateOperators) {
    using V = std::vector<int64_t>;
    EXPECT_EQ(ids("cardId == %@", "50"), "50");
    EXPECT_EQ(ids("cardId = '50'"), "50");
    EXPECT_EQ(ids("type != 0"), "2,50,10001");
    EXPECT_EQ(ids("type < 1"), "1,10000");
    EXPECT_EQ(ids("type <= %ld", 1), "1,2,10000,10001");
    EXPECT_EQ(ids("score > 3.5"), "10000,10001");
    EXPECT_EQ(ids("score >= %f", 3.5), "50,10000,10001");
    // Both bounds belong to the range, so the scores 2.5, 3.5 and 4.5 match.
    EXPECT_EQ(ids("score BETWEEN {%@, %@}", 2.5, 4.5), "2,50,10000") << "closed range";
    // One list argument can supply both bounds.
    EXPECT_EQ(ids("date BETWEEN %@", std::vector<Date>{Date(200), Date(300)}), "2,50");
    EXPECT_EQ(ids("date > %@", Date(400)), "10001");
    EXPECT_EQ(ids("type IN %@", V{1, 2}), "2,50,10001");
    EXPECT_EQ(ids("type IN {0, 2}"), "1,50,10000");
    // An empty list is valid and matches nothing.
    EXPECT_EQ(ids("type IN %@", V{}), "");
    EXPECT_EQ(ids("cardId IN %@", std::vector<std::string>{"1", "2"}), "1,2");
    EXPECT_EQ(ids("cardId IN %@ AND type == %@", Json::array({"1", "2"}), Json(1)), "2");
    EXPECT_EQ(ids("name CONTAINS %@", "alk"), "1,10000");
    // Text comparison minds upper and lower case unless the operator carries [c].
    EXPECT_EQ(ids("name CONTAINS %@", "WALK"), "");
    EXPECT_EQ(ids("name CONTAINS[c] %@", "WALK"), "1,10000");
    EXPECT_EQ(ids("name BEGINSWITH %@", "W"), "1,50");
    EXPECT_EQ(ids("name BEGINSWITH[c] %@", "my"), "10000");
    EXPECT_EQ(ids("name ENDSWITH %@", "ing"), "10000");
    EXPECT_EQ(ids("name ==[c] %@", "run"), "2");
    EXPECT_EQ(ids("enabled == YES"), "1,50,10001");
    EXPECT_EQ(ids("enabled == %@", false), "2,10000");
    EXPECT_EQ(ids("comment == nil"), "1,10000");
    EXPECT_EQ(ids("comment != nil"), "2,50,10001");
    // In plain SQL a NULL compared with != is not true, which would drop cards 1 and 10000; the
    // store has to count them in.
    EXPECT_EQ(ids("comment != 'kg'"), "1,2,10000,10001") << "a missing value differs from any text";
    EXPECT_EQ(ids("NOT (comment == 'kg')"), "1,2,10000,10001");
    // Cards 2 and 10001 have an "a" in their comments. The two without a comment count as not
    // containing it, so NOT lets them through.
    EXPECT_EQ(ids("NOT comment CONTAINS 'a'"), "1,50,10000") << "a missing text contains nothing";
    EXPECT_EQ(ids("type == 0 AND enabled == YES"), "1");
    EXPECT_EQ(ids("type == 2 OR (type == 1 AND NOT enabled == YES)"), "2,50");
    // Read the other way, as (type == 2 || cardId == '1') && enabled == NO, nothing would match,
    // because both 50 and 1 are enabled.
    EXPECT_EQ(ids("type == 2 || cardId == '1' && enabled == NO"), "50") << "AND binds tighter";
    EXPECT_EQ(ids("TRUEPREDICATE"), "1,2,50,10000,10001");
    EXPECT_EQ(ids("FALSEPREDICATE"), "");
    // %K puts in a property name, whereas %@ puts in a value.
    EXPECT_EQ(ids("%K == %@", "name", "Run"), "2");
    // An empty optional as argument means the same as nil.
    EXPECT_EQ(ids("comment == %@", std::optional<std::string>()), "1,10000");
}

TEST_F(QueryTest, ChainedWhereSortFirstAndCount) {
    // Chained conditions must all hold: of the enabled cards, 1, 50 and 10001, the second of them
    // has type 2 and drops out. By falling score 10001 (5.5) then comes before 1 (1.5).
    auto r = store->objects<Card>().where("type != 2").where("enabled == YES").sorted("score", false);
    EXPECT_EQ(r.count(), 2u);
    EXPECT_EQ(r.first()->cardId, "10001");
    EXPECT_EQ(r.last()->cardId, "1");
    auto byName = store->objects<Card>().sorted("name");
    // Capitals come before small letters, so "Run" leads and "my walking" sorts after "Weight".
    EXPECT_EQ(byName.first()->name, "Run") << "text sorts by byte order";
    auto toVector = store->objects<Card>().sorted("cardId", false).toVector();
    ASSERT_EQ(toVector.size(), 5u);
    // Ids are text: "50" is above "2", and "2" is above "10001", whatever the numbers say.
    EXPECT_EQ(toVector[0]->cardId, "50") << "text order, descending";
}

TEST_F(QueryTest, ValuesThatLookLikeSqlAreOnlyValues) {
    for (const char* v : {"x' OR '1'='1", "; DROP TABLE \"Card\"; --", "%", "_", "' --"}) {
        // The first value is the name of card 10001 and matches that row alone; read as part of
        // the statement, its OR would match more.
        EXPECT_EQ(store->objects<Card>().where("name == %@", v).count(), v[0] == 'x' ? 1u : 0u) << v;
        // The counts are not compared here; these calls check that such values do not make the
        // query throw.
        store->objects<Card>().where("comment CONTAINS %@", v).count();
        store->objects<Card>().where("name BEGINSWITH %@ OR name ENDSWITH %@", v, v).count();
    }
    EXPECT_EQ(ids("comment == %@", "; DROP TABLE \"Card\"; --"), "10001");
    // As a LIKE pattern "%" would match every name; taken literally it is in none.
    EXPECT_EQ(ids("name CONTAINS %@", "%"), "") << "no LIKE wildcards";
    EXPECT_EQ(store->objects<Card>().count(), 5u) << "the table is still there";
}

TEST_F(QueryTest, BadPredicatesThrowInvalidQuery) {
    const char* bad[] = {
        "nosuch == 1",          // unknown property
        "owner.nosuch == 1",    // unknown property through a link
        "name.length == 1",     // not a link
        "samples == 1",         // lists are not queryable
        "name == 5",            // type mismatch
        "type == 'text'",       // type mismatch
        "type CONTAINS 1",      // text operator on a number
        "type == ",             // missing value
        "type == 1 AND",        // dangling AND
        "(type == 1",           // missing parenthesis
        "type BETWEEN {1}",     // BETWEEN needs two values
        "type ~ 1",             // unknown operator
        "name == Walk",         // bare word as value
        "type == %@",           // more placeholders than arguments
    };
    // where() is called without fetching anything, so the error must come when the predicate is
    // read, not when rows are.
    for (const char* p : bad) EXPECT_STORE_ERROR(store->objects<Card>().where(p), StoreError::InvalidQuery);
    // An argument left over is refused just as a missing one is.
    EXPECT_STORE_ERROR(store->objects<Card>().where("type == 1", 2), StoreError::InvalidQuery);
    EXPECT_STORE_ERROR(store->objects<Card>().sorted("nosuch"), StoreError::InvalidQuery);
    // The key must have the type of the primary key, and the record type must have one: Card's is
    // text, and Sample has none.
    EXPECT_STORE_ERROR(store->objectForPrimaryKey<Card>(int64_t(1)), StoreError::InvalidQuery);
    EXPECT_STORE_ERROR(store->objectForPrimaryKey<Sample>(std::string("1")), StoreError::InvalidQuery);
}

// ----- Files

class StoreFileTest : public TempFolder {};

TEST_F(StoreFileTest, CorruptMissingFolderAndLockedFilesGiveClearErrors) {
    {
        std::ofstream f(path("garbage.store"), std::ios::binary);
        // 512 times 23 characters make 11776 bytes, so the file is refused for its contents and
        // not for being too short.
        for (int i = 0; i < 512; ++i) f << "this is not a database ";
    }
    EXPECT_STORE_ERROR(openStore("garbage.store"), StoreError::Corrupt);
    // Missing folders are not created on the way.
    EXPECT_STORE_ERROR(openStore("no/such/folder/db.store"), StoreError::OpenFailed);

    // Creates the file; the temporary store closes at the end of the statement, before the other
    // connection takes its lock.
    openStore("locked.store");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path("locked.store").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE _phone_meta SET value = value;", nullptr, nullptr, nullptr), SQLITE_OK);
    // A lock nobody lets go of (a deadlock) ends in an error once the busy timeout has passed.
    EXPECT_STORE_ERROR(openStore("locked.store"), StoreError::Locked);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    // With locking_mode EXCLUSIVE a connection keeps its file lock after the transaction ends, so
    // the ROLLBACK alone is not enough and closing is what lets the next open through.
    sqlite3_close(other);
    EXPECT_NO_THROW(openStore("locked.store"));
}

// Another connection (a second host, a tool) in the middle of a quick write: the store waits for
// it to end, for an open (which brings the schema up to date in a write) as for a write.
TEST_F(StoreFileTest, OpeningAndWritingWaitForAQuickWriteOfAnotherConnection) {
    {
        // Creates the file and its tables first, as the raw INSERT below needs the Sample table to
        // exist.
        auto store = openStore("shared.store");
        auto s = std::make_shared<Sample>();
        s->value = 1;
        store->write([&] { store->add(s); });
    }
    for (bool opening : {true, false}) {
        SCOPED_TRACE(opening ? "open" : "write");
        std::shared_ptr<phone::ObjectStore> store;
        // In the write pass the store is opened before the lock is taken, so that the waiting
        // falls on the write alone.
        if (!opening) store = openStore("shared.store");
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(path("shared.store").c_str(), &other), SQLITE_OK);
        // BEGIN IMMEDIATE takes the write lock at once instead of at the first change, and the
        // inserted row stays uncommitted until the thread ends the transaction.
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO Sample (value, label, kind) VALUES (2, 'other', 0);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        std::thread commitLater([other] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        });
        auto s = std::make_shared<Sample>();
        s->value = 3;
        // Exceptions from the store are caught so that the join below is reached; destroying a
        // thread that was not joined would end the whole program.
        try {
            if (opening) store = openStore("shared.store");
            store->write([&] { store->add(s); });
        } catch (const phone::Exception& e) {
            ADD_FAILURE() << e.what();
        }
        // The connection is closed only after the thread has finished using it.
        commitLater.join();
        sqlite3_close(other);
        // If the open failed there is no store to ask; the failure has already been recorded.
        if (!store) continue;
        store->refresh();
        // One row of each a pass: the other connection's and the store's.
        const size_t passes = opening ? 1u : 2u;
        EXPECT_EQ(store->objects<Sample>().where("label == 'other'").count(), passes);
        EXPECT_TRUE(s->isManaged());
        EXPECT_EQ(store->objects<Sample>().where("value == 3").count(), passes);
    }
}

TEST_F(StoreFileTest, AFileOpensOnAFullDiskOrAReadOnlyFolderAndTakesWritesOnceThereIsRoom) {
    auto sample = [](double v) {
        auto s = std::make_shared<Sample>();
        s->value = v;
        return s;
    };
    {
        auto store = openStore();
        store->write([&] { store->add(sample(1)); });
    }
    std::shared_ptr<phone::ObjectStore> store;
    {
        zestrel::testing::FullDisk full;  // the log's shared index cannot be made
        // Opening and reading must work without room on the disk; only the write may fail, and it
        // has to leave the count as it was.
        ASSERT_NO_THROW(store = openStore());
        EXPECT_EQ(store->objects<Sample>().count(), 1u);
        EXPECT_ANY_THROW(store->write([&] { store->add(sample(2)); }));
        EXPECT_EQ(store->objects<Sample>().count(), 1u);
    }
    // The same store object writes again once the disk has room, without being reopened. With
    // sample 2 refused, samples 1 and 3 make two.
    store->write([&] { store->add(sample(3)); });
    EXPECT_EQ(store->objects<Sample>().count(), 2u);
    store.reset();
    EXPECT_EQ(openStore()->objects<Sample>().count(), 2u);

    // Opened on a read-only folder: it reads, refuses writes, and writes once the folder does.
    {
        // The folder is read-only for this scope alone, so the write after it goes through the
        // store that was opened while nothing could be written.
        zestrel::testing::ReadOnlyFolder readOnly(dir_);
        ASSERT_NO_THROW(store = openStore());
        EXPECT_EQ(store->objects<Sample>().count(), 2u);
        EXPECT_ANY_THROW(store->write([&] { store->add(sample(4)); }));
    }
    store->write([&] { store->add(sample(5)); });
    store.reset();
    // Samples 1, 3 and 5 were kept; 2 and 4 were refused.
    EXPECT_EQ(openStore()->objects<Sample>().count(), 3u);
}

// The disk refuses a write where it first needs room: at the commit for a write the page cache
// holds to its end, at the page the cache spills on the way for a larger one. Either throws to
// the caller, and the file keeps what it held.
TEST_F(StoreFileTest, AWriteTheDiskRefusesThrowsAtTheCommitOrAtThePageThatDoesNotFit) {
    auto store = openStore();
    // Each label is 1500 bytes long, so the number of samples sets how much a write needs: 3 come
    // to about 4.5 KB and 3000 to 4.5 MB.
    auto batch = [](size_t n) {
        std::vector<std::shared_ptr<Sample>> samples;
        for (size_t i = 0; i < n; ++i) {
            samples.push_back(std::make_shared<Sample>());
            samples.back()->label = std::string(1500, char('a' + i % 26));
        }
        return samples;
    };
    {
        zestrel::testing::FullDisk full;
        auto small = batch(3);
        // beginWrite and commitWrite are called separately, in place of write(), to tell which of
        // the steps throws.
        store->beginWrite();
        EXPECT_NO_THROW(store->add(small)) << "held in the page cache";
        EXPECT_ANY_THROW(store->commitWrite());
        // A failed commit ends the transaction by itself and releases the new objects, so no
        // cancelWrite follows.
        EXPECT_FALSE(store->isInWriteTransaction());
        EXPECT_FALSE(small[0]->isManaged());

        // 4.5 MB: past the 2 MB page cache, which spills to the log before the commit.
        auto large = batch(3000);
        store->beginWrite();
        // Here the add fails and the transaction stays open, so the caller has to cancel it. The
        // write() below does that on its own.
        EXPECT_ANY_THROW(store->add(large));
        store->cancelWrite();
        EXPECT_ANY_THROW(store->write([&] { store->add(batch(3000)); }));
    }
    EXPECT_EQ(store->objects<Sample>().count(), 0u);
    // The same large batch goes in once there is room, so the failures left nothing behind in the
    // store.
    store->write([&] { store->add(batch(3000)); });
    store.reset();
    EXPECT_EQ(openStore()->objects<Sample>().count(), 3000u);
}

TEST_F(StoreFileTest, SalvageCopiesWhatStillReadsFromADamagedFile) {
    {
        auto store = openStore("db.store");
        store->write([&] {
            auto c = makeCard("c1", "跑步");
            c->samples = {std::make_shared<Sample>(), std::make_shared<Sample>()};
            c->samples[1]->value = 2.5;
            store->add(c);
            store->add(makeCard("c2"));
        });
    }
    // Break the page of the store's own bookkeeping: the file no longer opens, its records read.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path("db.store").c_str(), &raw), SQLITE_OK);
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(raw, "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_master WHERE name = '_phone_meta'", -1, &q,
                       nullptr);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
    const long page = sqlite3_column_int64(q, 0), size = sqlite3_column_int64(q, 1);
    sqlite3_finalize(q);
    sqlite3_close(raw);
    {
        std::fstream f(path("db.store"), std::ios::in | std::ios::out | std::ios::binary);
        // SQLite numbers its pages from 1, so page 3 of a file with 4096-byte pages begins at byte
        // 8192.
        f.seekp((page - 1) * size);
        f << std::string(static_cast<size_t>(size), '\xFF');
    }
    EXPECT_STORE_ERROR(openStore("db.store"), StoreError::Corrupt);

    // Moved aside so that a new store can take the old name and read the damaged file as a source.
    std::filesystem::rename(path("db.store"), path("db.store.corrupt"));
    auto fresh = openStore("db.store");
    EXPECT_EQ(fresh->salvage(path("db.store.corrupt")), 6u) << "two cards, two samples, the two places of the list";
    auto c1 = fresh->objectForPrimaryKey<Card>(std::string("c1"));
    ASSERT_TRUE(c1);
    EXPECT_EQ(c1->name, "跑步");
    ASSERT_EQ(c1->samples.size(), 2u);
    // The second sample carries 2.5, so this shows that the list came over in its order and not
    // just in its length.
    EXPECT_DOUBLE_EQ(c1->samples[1]->value, 2.5);
    EXPECT_EQ(fresh->objects<Card>().count(), 2u);
    // The second salvage finds rows in the tables and copies nothing, so repeating the call does
    // not double them. A source file that does not exist gives 0 as well.
    EXPECT_EQ(fresh->salvage(path("db.store.corrupt")), 0u) << "tables with rows of their own are not mixed";
    EXPECT_EQ(fresh->salvage(path("no-such.store")), 0u);
    fresh->write([&] { fresh->add(makeCard("c3")); });
    EXPECT_EQ(fresh->objects<Card>().count(), 3u);
}

// A newer version's file shows it in its tables (a version changes them); one whose tables are
// this version's, though its version row reads newer, is this version's with that row damaged.
// Tables with more than this version's are a newer version's at this version's row too; at an
// older one, the migration step may be what changes them.
TEST_F(StoreFileTest, NewerFileOrUndeclaredSchemaChangeIsRefused) {
    openStore("db.store", 5);
    // Opens a connection for each statement and closes it again, so that the store's next open is
    // not held up by it.
    auto sql = [&](const std::string& statement) {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(path("db.store").c_str(), &raw), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(raw, statement.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << statement;
        sqlite3_close(raw);
    };
    // The version row says 5 but the tables match, so the open succeeds and the store reports 4.
    EXPECT_EQ(openStore("db.store", 4)->schemaVersion(), 4u) << "the tables are version 4's";
    sql("ALTER TABLE Card ADD COLUMN stray TEXT");
    // The stray column is there already; with the version row at 5 as well, both signs point to a
    // newer file.
    sql("UPDATE \"_phone_meta\" SET \"value\" = 5");
    EXPECT_STORE_ERROR(openStore("db.store", 4), StoreError::NewerVersion);
    EXPECT_STORE_ERROR(openStore("db.store", 4), StoreError::NewerVersion);  // and left as it is
    sql("UPDATE \"_phone_meta\" SET \"value\" = 4");
    EXPECT_STORE_ERROR(openStore("db.store", 4), StoreError::NewerVersion);
    // At a higher version the column counts as one to drop, and the file is at version 6 from here
    // on.
    EXPECT_NO_THROW(openStore("db.store", 6)) << "a new version migrates the stray column away";
    sql("ALTER TABLE Card DROP COLUMN score");
    // The file is at version 6 already, so no migration is due, and a column that is missing
    // cannot be put down to one.
    EXPECT_STORE_ERROR(openStore("db.store", 6), StoreError::SchemaMismatch);  // a property added without a new version
}

// Has a valid schema but is not among the types openStore() declares, which separates UnknownType
// from InvalidSchema.
struct Unlisted : phone::Object {
    PHONE_RECORD(Unlisted)
    int64_t n = 0;
    static const phone::Schema& schema() {
        static const phone::Schema s = phone::SchemaBuilder<Unlisted>("Unlisted").property("n", &Unlisted::n).build();
        return s;
    }
};

struct Forgetful : Sample {};  // derives a record without declaring itself

TEST_F(StoreFileTest, UndeclaredTypesAreRefused) {
    auto store = openStore();
    EXPECT_STORE_ERROR(store->objects<Unlisted>(), StoreError::UnknownType);
    EXPECT_STORE_ERROR(store->write([&] { store->add(std::make_shared<Unlisted>()); }), StoreError::UnknownType);
    // The inherited schema() describes Sample, so accepting this object would store it as a plain
    // Sample; it is refused instead.
    EXPECT_STORE_ERROR(store->write([&] { store->add(std::make_shared<Forgetful>()); }), StoreError::InvalidSchema);
}

// Supplies members of suitable types for the builders below; its own schema() declares no
// properties and is not what the test looks at.
struct BadPk : phone::Object {
    PHONE_RECORD(BadPk)
    double d = 0;
    std::optional<std::string> name;
    static const phone::Schema& schema() {
        static const phone::Schema s = phone::SchemaBuilder<BadPk>("BadPk").build();
        return s;
    }
};

// Each line has one wrong declaration: a double or an optional as primary key, a name declared
// twice, a refused property or type name, an index or JSON key for a property that does not exist,
// and a property that is declared and ignored at once.
TEST(SchemaBuilderTest, WrongDeclarationsThrowInvalidSchema) {
    using B = phone::SchemaBuilder<BadPk>;
    EXPECT_STORE_ERROR(B("BadPk").property("d", &BadPk::d).primaryKey("d").build(), StoreError::InvalidSchema);
    EXPECT_STORE_ERROR(B("BadPk").property("name", &BadPk::name).primaryKey("name").build(), StoreError::InvalidSchema);
    EXPECT_STORE_ERROR(B("BadPk").property("d", &BadPk::d).property("d", &BadPk::d).build(), StoreError::InvalidSchema);
    EXPECT_STORE_ERROR(B("BadPk").property("_id", &BadPk::d).build(), StoreError::InvalidSchema);
    EXPECT_STORE_ERROR(B("Bad Pk").build(), StoreError::InvalidSchema);
    EXPECT_STORE_ERROR(B("BadPk").indexed("nosuch").build(), StoreError::InvalidSchema);
    EXPECT_STORE_ERROR(B("BadPk").property("d", &BadPk::d).ignore("d").build(), StoreError::InvalidSchema);
    EXPECT_STORE_ERROR(B("BadPk").jsonKeys({{"nosuch", "x"}}).build(), StoreError::InvalidSchema);
}

}  // namespace

namespace {

// The store's pages of a table's rows (its leaves), and the page size, read from the closed file.
std::pair<std::vector<long>, long> leafPages(const std::string& file, const std::string& table) {
    sqlite3* raw = nullptr;
    // An EXPECT and not an ASSERT, because the latter returns without a value and cannot stand in
    // a function that has a result.
    EXPECT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
    std::vector<long> pages;
    long size = 0;
    sqlite3_stmt* q = nullptr;
    // dbstat is an SQLite table that lists the pages of each tree and has to be compiled in.
    // Without it the list stays empty, which the caller's check on the number of pages reports.
    sqlite3_prepare_v2(raw, "SELECT pageno FROM dbstat WHERE name = ? AND pagetype = 'leaf' ORDER BY pageno", -1, &q, nullptr);
    sqlite3_bind_text(q, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(q) == SQLITE_ROW) pages.push_back(sqlite3_column_int64(q, 0));
    sqlite3_finalize(q);
    sqlite3_prepare_v2(raw, "SELECT page_size FROM pragma_page_size", -1, &q, nullptr);
    if (sqlite3_step(q) == SQLITE_ROW) size = sqlite3_column_int64(q, 0);
    sqlite3_finalize(q);
    sqlite3_close(raw);
    return {pages, size};
}

void breakPage(const std::string& file, long page, long size) {
    // Opening for reading as well as writing keeps the rest of the file; an output stream alone
    // would cut it to nothing.
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp((page - 1) * size);
    f << std::string(static_cast<size_t>(size), '\xFF');
}

}  // namespace

// Damage is met before anything writes: the opening checks every page. Damage that comes under
// an open store (a page the connection no longer holds in memory, damaged on the disk) is met by
// a later operation: with a handler the store tells it once and answers reads with nothing, a
// write still fails; without one the read throws. The salvage then reads on past the damage.
TEST_F(StoreFileTest, DamageALaterOperationMeetsIsToldOnceAndSalvageReadsPastIt) {
    // Notes of 8 KB: the file is larger than what a connection keeps of it in memory, so the
    // check's reading of the first leaves is gone by the time the store reads them again.
    {
        auto store = openStore("db.store");
        store->write([&] {
            // 600 names of 8000 bytes come to 4.8 MB.
            for (int i = 0; i < 600; ++i) store->add(makeCard("c" + std::to_string(i), std::string(8000, 'n')));
        });
    }
    auto [pages, size] = leafPages(path("db.store"), "Card");
    ASSERT_GE(pages.size(), 5u);
    const long page = pages[1];
    // Copied before the damage, so that each later run can start from a file that passes the
    // opening's check.
    std::filesystem::copy_file(path("db.store"), path("sound.store"));
    breakPage(path("db.store"), page, size);
    EXPECT_STORE_ERROR(openStore("db.store"), StoreError::Corrupt);  // the opening's check meets it

    // The order matters: the file is restored, opened and checked while sound, and only then
    // damaged, so the handler's operation is the first to meet it. The last run leaves db.store
    // damaged, and the salvage below uses it in that state.
    auto underAnOpenStore = [&](const std::function<void(phone::ObjectStore&)>& handle) {
        std::filesystem::copy_file(path("sound.store"), path("db.store"), std::filesystem::copy_options::overwrite_existing);
        auto store = openStore("db.store");
        breakPage(path("db.store"), page, size);
        handle(*store);
    };
    // Without a damage handler the read throws.
    underAnOpenStore([](phone::ObjectStore& store) { EXPECT_STORE_ERROR(store.objects<Card>().toVector(), StoreError::Corrupt); });
    underAnOpenStore([](phone::ObjectStore& store) {
        std::vector<std::string> told;
        store.setDamageHandler([&](const std::string& what) { told.push_back(what); });
        EXPECT_FALSE(store.isDamaged());
        // The list is empty, not cut off at the damage, so callers do not take part of a table for
        // all of it.
        EXPECT_TRUE(store.objects<Card>().toVector().empty());
        EXPECT_TRUE(store.isDamaged());
        EXPECT_TRUE(store.objectForPrimaryKey<Card>(std::string("c599"))) << "pages that read still do";
        // Removing all cards has to go through the damaged page. The write fails for the caller
        // even though a handler is set.
        EXPECT_ANY_THROW(store.write([&] { store.removeAll<Card>(); }));
        EXPECT_TRUE(store.isDamaged());
        // The read and the failed write both met the damage, yet only the first was told.
        ASSERT_EQ(told.size(), 1u) << "told once";
        EXPECT_NE(told[0].find("corrupt"), std::string::npos) << told[0];
    });

    std::filesystem::rename(path("db.store"), path("db.store.corrupt"));
    auto fresh = openStore("db.store");
    const size_t kept = fresh->salvage(path("db.store.corrupt"));
    EXPECT_GT(kept, 450u) << "the rows after the damaged page are kept too";
    // The damaged page held rows, so some of the 600 must be missing.
    EXPECT_LT(kept, 600u);
    EXPECT_TRUE(fresh->objectForPrimaryKey<Card>(std::string("c0")));
    EXPECT_TRUE(fresh->objectForPrimaryKey<Card>(std::string("c599")));
    // Left out by type: nothing of Card comes over.
    auto other = openStore("other.store");
    // The set names the schemas to skip; Card is the type with rows in this file, so nothing is
    // left to copy.
    EXPECT_EQ(other->salvage(path("db.store.corrupt"), {&Card::schema()}), 0u);
}

// A file that held a database and is now cut to nothing is damage, not a new database.
TEST_F(StoreFileTest, AnEmptiedFileIsCorrupt) {
    openStore("db.store")->write([] {});
    std::filesystem::resize_file(path("db.store"), 0);
    // Removing a log that is already gone is not an error, so this works whether or not closing
    // the store left one.
    std::filesystem::remove(path("db.store-wal"));
    // To SQLite a file of zero bytes is a valid empty database, so the store has to tell this case
    // from a new file itself.
    EXPECT_STORE_ERROR(openStore("db.store"), StoreError::Corrupt);
    EXPECT_NO_THROW(openStore("new.store")) << "a missing file is still a new one";
}

namespace {

// The pages of a table's b-tree by kind, with their cell counts, and the page size.
struct TablePages {
    long root = 0, size = 0;
    // In a table's leaf each cell is one row, so the count says how many records are lost with the
    // page.
    std::vector<std::pair<long, long>> leaves;  // page, cells
    std::vector<long> interior;
};

// A table that fits on a single page has a leaf as its root, and interior stays empty. If the
// table is not found, root and size stay 0.
TablePages tablePages(const std::string& file, const std::string& table) {
    TablePages out;
    sqlite3* raw = nullptr;
    EXPECT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(raw, "SELECT pageno, pagetype, ncell FROM dbstat WHERE name = ? ORDER BY pageno", -1, &q, nullptr);
    sqlite3_bind_text(q, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(q) == SQLITE_ROW) {
        // Overflow pages are listed too but match neither kind, so they are left out.
        const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(q, 1));
        if (type == "leaf") out.leaves.emplace_back(sqlite3_column_int64(q, 0), sqlite3_column_int64(q, 2));
        if (type == "internal") out.interior.push_back(sqlite3_column_int64(q, 0));
    }
    sqlite3_finalize(q);
    sqlite3_prepare_v2(raw, "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_master WHERE name = ?", -1, &q, nullptr);
    sqlite3_bind_text(q, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(q) == SQLITE_ROW) {
        out.root = sqlite3_column_int64(q, 0);
        out.size = sqlite3_column_int64(q, 1);
    }
    sqlite3_finalize(q);
    sqlite3_close(raw);
    return out;
}

// The page size is taken from the length of bytes, which must therefore be exactly one page;
// anything shorter would land in the wrong place.
void writePage(const std::string& file, long page, const std::string& bytes) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp((page - 1) * static_cast<long>(bytes.size()));
    f << bytes;
}

}  // namespace

// A table whose top page is damaged does not walk at all: its rows are read from its leaf pages,
// all but those of a leaf damaged too; a page of garbage that looks like a leaf gives nothing.
TEST_F(StoreFileTest, SalvageReadsTheLeavesOfATableWhoseTopPageIsDamaged) {
    constexpr int kCards = 400;
    {
        auto store = openStore("db.store");
        store->write([&] {
            for (int i = 0; i < kCards; ++i) {
                // Card 7 gets a name of 9000 bytes, to be followed over several pages, and the
                // type grows from 0 to 399001197, so integers of different widths are stored.
                auto c = makeCard("c" + std::to_string(i), std::string(i == 7 ? 9000 : 100, char('a' + i % 26)), i * 1000003LL);
                c->enabled = i % 2;
                c->score = i + 0.25;
                c->date = Date(1.7e9 + i);
                // Comments on every third card and pictures on every fifth give rows with
                // different sets of empty columns.
                if (i % 3 == 0) c->comment = "备注 " + std::to_string(i);
                if (i % 5 == 0) c->picture = phone::Data{1, 2, uint8_t(i)};
                c->extra = Json{{"n", i}};
                store->add(c);
                auto s = std::make_shared<Sample>();
                s->value = i;
                s->label = "s" + std::to_string(i);
                store->add(s);
            }
        });
    }
    const TablePages card = tablePages(path("db.store"), "Card");
    // With at least eight leaves, the ones at a half and at a third of the list are two different
    // pages: for eight these are positions 4 and 2.
    ASSERT_GE(card.leaves.size(), 8u);
    // If the root were a leaf itself, overwriting it would destroy rows instead of just the way to
    // them.
    ASSERT_FALSE(card.interior.empty()) << "an interior top page";
    // The top page, a leaf in the middle and one of garbage that starts as a leaf does.
    writePage(path("db.store"), card.root, std::string(static_cast<size_t>(card.size), '\xFF'));
    const auto [broken, brokenCells] = card.leaves[card.leaves.size() / 2];
    writePage(path("db.store"), broken, std::string(static_cast<size_t>(card.size), '\xFF'));
    const auto [garbage, garbageCells] = card.leaves[card.leaves.size() / 3];
    // The fixed seed makes the same noise on each run, as the standard defines the output of
    // mt19937.
    std::mt19937 random(88);
    std::string noise(static_cast<size_t>(card.size), '\0');
    for (char& b : noise) b = static_cast<char>(random());
    // An SQLite page starts with its type, 0x0D for a table's leaf, and bytes 3 and 4 hold the
    // number of cells, high byte first: 0x0030 is 48.
    noise[0] = '\x0D';
    noise[3] = '\x00';
    noise[4] = '\x30';  // 48 cells at random places
    writePage(path("db.store"), garbage, noise);
    std::filesystem::rename(path("db.store"), path("db.store.corrupt"));

    auto fresh = openStore("db.store");
    // Both counts were read before the pages were overwritten; afterwards they could not be.
    const size_t lost = static_cast<size_t>(brokenCells + garbageCells);
    // Samples and cards make 800 rows, and only cards were damaged: if the two leaves held 40
    // rows, 760 would come over.
    EXPECT_EQ(fresh->salvage(path("db.store.corrupt")), 2 * kCards - lost) << "every sample, the cards of the leaves that read";
    EXPECT_EQ(fresh->objects<Sample>().count(), size_t(kCards));
    EXPECT_EQ(fresh->objects<Card>().count(), kCards - lost);
    // Ids chosen for their contents: 0 has a comment and a picture, 3 a comment, 7 the long name,
    // 10 a picture, and 399 is the last. They have to lie outside the two lost leaves.
    for (int i : {0, 3, 7, 10, kCards - 1}) {
        SCOPED_TRACE(i);
        auto c = fresh->objectForPrimaryKey<Card>("c" + std::to_string(i));
        ASSERT_TRUE(c);
        EXPECT_EQ(c->name, std::string(i == 7 ? 9000 : 100, char('a' + i % 26))) << "overflow pages followed";
        EXPECT_EQ(c->type, i * 1000003LL);
        EXPECT_EQ(c->enabled, bool(i % 2));
        EXPECT_DOUBLE_EQ(c->score, i + 0.25);
        EXPECT_DOUBLE_EQ(c->date.timeIntervalSince1970(), 1.7e9 + i);
        EXPECT_EQ(c->comment.has_value(), i % 3 == 0);
        EXPECT_EQ(c->picture.has_value(), i % 5 == 0);
        EXPECT_EQ(c->extra["n"], i);
    }
    // The row ids kept their order: the cards list as they were added.
    auto all = fresh->objects<Card>().toVector();
    // Compared as numbers after the leading "c", since as text "c10" would come before "c9".
    for (size_t i = 1; i < all.size(); ++i)
        EXPECT_LT(std::stoi(all[i - 1]->cardId.substr(1)), std::stoi(all[i]->cardId.substr(1)));
    // The salvaged table must still take new rows.
    fresh->write([&] { fresh->add(makeCard("new")); });
    EXPECT_EQ(fresh->objects<Card>().count(), kCards - lost + 1);
}
