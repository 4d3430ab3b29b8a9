/*
 * Takes a store file written at schema version 1 to version 2 and checks what the migration step
 * sees, what it can change and what remains when it fails. The fixture writes the old file with
 * the old types and closes it; v2() then describes the same path with the current types and the
 * step a test supplies. The old and the new card type share one schema name, which is what makes
 * the second open a migration of the same rows.
 */
#include <map>

#include "StoreFixtures.h"

using namespace storetest;
using phone::Json;
using phone::StoreError;

namespace {

// The record "Card" as an older version of the app declared it.
struct CardV1 : phone::Object {
    PHONE_RECORD(CardV1)
    std::string cardId;
    std::string title;
    int64_t status = 0;
    double weight = 0;
    static const phone::Schema& schema() {
        // The schema name, not the C++ type name, ties these rows to the later Card type, so it
        // has to stay "Card".
        static const phone::Schema s = phone::SchemaBuilder<CardV1>("Card")
                                           .primaryKey("cardId", &CardV1::cardId)
                                           .property("title", &CardV1::title)
                                           .property("status", &CardV1::status)
                                           .property("weight", &CardV1::weight)
                                           .build();
        return s;
    }
};

struct Gone : phone::Object {
    PHONE_RECORD(Gone)
    std::string text;
    static const phone::Schema& schema() {
        static const phone::Schema s = phone::SchemaBuilder<Gone>("Gone").property("text", &Gone::text).build();
        return s;
    }
};

class MigrationTest : public TempFolder {
protected:
    void SetUp() override {
        // The base runs first, as path() is used right below.
        TempFolder::SetUp();
        phone::StoreConfiguration c;
        c.path = path("db.store");
        c.schemaVersion = 1;
        c.types = phone::StoreConfiguration::typesOf<CardV1, Gone>();
        auto v1 = phone::ObjectStore::open(c);
        v1->write([&] {
            int i = 0;
            // The ids become "1", "2" and "3", so status 9 belongs to card "2", the one the
            // migration step deletes.
            for (int64_t status : {1, 9, 2}) {
                auto card = std::make_shared<CardV1>();
                card->cardId = std::to_string(++i);
                card->title = "title " + card->cardId;
                card->status = status;
                card->weight = 60.5;
                v1->add(card);
            }
            v1->add(std::make_shared<Gone>());
        });
    }
    // An empty function is accepted: the file then migrates without a step. Gone is not among the
    // types any more, and Person and Sample are new.
    phone::StoreConfiguration v2(std::function<void(phone::Migration&, uint64_t)> step) {
        phone::StoreConfiguration c;
        c.path = path("db.store");
        c.schemaVersion = 2;
        c.types = phone::StoreConfiguration::typesOf<Card, Person, Sample>();
        c.migration = std::move(step);
        return c;
    }
};

TEST_F(MigrationTest, TheStepSeesEachOldRowAndItsChangesAreKept) {
    uint64_t seenVersion = 0;
    std::map<std::string, Json> oldRows;
    auto store = phone::ObjectStore::open(v2([&](phone::Migration& m, uint64_t oldVersion) {
        seenVersion = oldVersion;
        // The rename has to come before the enumeration, or now.name would still be empty there.
        // The old row goes on answering to "title" regardless.
        m.renameProperty("Card", "title", "name");
        m.enumerateObjects<Card>([&](const phone::MigrationObject& old, Card& now) {
            // The values are copied out so they can be checked after the open has finished.
            oldRows[old["cardId"].get<std::string>()] = {old["title"], old["status"], old["weight"]};
            EXPECT_FALSE(old.has("type")) << "new properties are not part of the old row";
            EXPECT_STORE_ERROR(old["nosuch"], StoreError::InvalidQuery);
            EXPECT_EQ(now.style, 3) << "a new property starts with its default";
            EXPECT_EQ(now.name, old["title"].get<std::string>()) << "renamed before enumerating";
            // The callback runs on after the deletion, so the next assignment still happens for
            // card "2"; no row comes of it. The others get their status times ten: 1 gives 10 and
            // 2 gives 20.
            if (old["status"] == 9) m.deleteObject(now);
            now.type = old["status"].get<int64_t>() * 10;
        });
        m.deleteData("Gone");
    }));
    EXPECT_EQ(seenVersion, 1u);
    EXPECT_EQ(store->schemaVersion(), 2u);
    ASSERT_EQ(oldRows.size(), 3u);
    EXPECT_EQ(oldRows["2"], (Json{"title 2", 9, 60.5}));

    auto cards = store->objects<Card>().sorted("cardId").toVector();
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0]->name, "title 1");
    EXPECT_EQ(cards[0]->type, 10);
    EXPECT_EQ(cards[1]->cardId, "3");
    EXPECT_EQ(cards[1]->type, 20);
    EXPECT_EQ(cards[1]->style, 3);

    // The file is at the new version now: opening it again runs no step.
    cards.clear();
    // Records and store are let go first, so the next open starts from what the file holds.
    store.reset();
    bool ran = false;
    store = phone::ObjectStore::open(v2([&](phone::Migration&, uint64_t) { ran = true; }));
    EXPECT_FALSE(ran);
    EXPECT_EQ(store->objects<Card>().count(), 2u);
}

TEST_F(MigrationTest, WithoutAStepNewPropertiesGetDefaultsAndDroppedOnesGo) {
    auto store = phone::ObjectStore::open(v2(nullptr));
    auto cards = store->objects<Card>().toVector();
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(cards[0]->name, "") << "title was not renamed, so name starts empty";
    EXPECT_EQ(cards[0]->style, 3);
    // The old status column is gone from the schema, so a predicate naming it is refused by
    // where() itself.
    EXPECT_STORE_ERROR(store->objects<Card>().where("status == 1"), StoreError::InvalidQuery);
}

TEST_F(MigrationTest, AFailingStepLeavesTheFileAsItWas) {
    // The step changes rows before it throws, so there is something to undo. Its own exception
    // type does not reach the caller; the open reports MigrationFailed.
    EXPECT_STORE_ERROR(phone::ObjectStore::open(v2([](phone::Migration& m, uint64_t) {
                           m.enumerateObjects<Card>([](const phone::MigrationObject&, Card& now) { now.type = 5; });
                           throw std::runtime_error("step failed");
                       })),
                       StoreError::MigrationFailed);
    phone::StoreConfiguration c;
    c.path = path("db.store");
    c.schemaVersion = 1;
    c.types = phone::StoreConfiguration::typesOf<CardV1, Gone>();
    // Opening with the version 1 types works only if neither the version nor the columns were
    // touched; card "2" with status 9 and the Gone row show that the data stayed too.
    auto v1 = phone::ObjectStore::open(c);
    EXPECT_EQ(v1->schemaVersion(), 1u);
    EXPECT_EQ(v1->objects<CardV1>().where("status == 9").count(), 1u);
    EXPECT_EQ(v1->objects<Gone>().count(), 1u);
}

}  // namespace
