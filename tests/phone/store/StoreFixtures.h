/*
 * Supplies the store tests with three record types that refer to one another and a fixture that
 * gives each test a folder of its own. Each record describes itself through a static schema, and
 * openStore hands all three types to the store in one configuration, together with a path inside
 * the folder and a schema version. Tests fill records directly or through makeCard, and check
 * failures through the error that a phone::Exception carries. The fixture keeps no reference to
 * the stores it opens, so a test decides how long each one lives, while TearDown deletes the files
 * beneath them.
 */
#pragma once
// Record types and a temp-folder fixture shared by the store tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "phone/store/ObjectStore.h"

namespace storetest {

// The values are explicit and leave a gap, so the number behind Special is 4 and not its position,
// 1. A test that compares raw numbers has to use the enum value.
enum class SampleKind : int32_t { Plain = 0, Special = 4 };

// Unlike Card and Person, this record declares no primary key. Cards reach it through their
// samples list.
struct Sample : phone::Object {
    PHONE_RECORD(Sample)
    double value = 0;
    std::string label;
    SampleKind kind = SampleKind::Plain;

    // The schema is built on the first call and later calls return the same object. Each entry
    // pairs a name with a member pointer, so a new field takes part only once it gets a line of
    // its own here.
    static const phone::Schema& schema() {
        static const phone::Schema s = phone::SchemaBuilder<Sample>("Sample")
                                           .property("value", &Sample::value)
                                           .property("label", &Sample::label)
                                           .property("kind", &Sample::kind)
                                           .build();
        return s;
    }
};

// Card and Person point at each other, so one has to be declared ahead. A shared_ptr member
// accepts the incomplete type.
struct Person;

// Every property type, a primary key, an index, an ignored member, a link and a list.
struct Card : phone::Object {
    PHONE_RECORD(Card)
    std::string cardId;
    std::string name;
    int64_t type = 0;
    int32_t style = 3;  // a default value
    bool enabled = false;
    double score = 0;
    phone::Date date;
    // An optional without a value differs from one holding a default date, an empty text or empty
    // bytes, so these three members let tests tell absent from empty.
    std::optional<phone::Date> endDate;
    std::optional<std::string> comment;
    std::optional<phone::Data> picture;
    phone::Json extra;
    std::shared_ptr<Person> owner;
    std::vector<std::shared_ptr<Sample>> samples;
    int tmp = 0;  // not stored

    // The properties are tied to members by pointer, which the compiler checks. The indexed and
    // ignore entries give only a name as text, so renaming name or tmp means changing these
    // strings by hand.
    static const phone::Schema& schema() {
        static const phone::Schema s = phone::SchemaBuilder<Card>("Card")
                                           .primaryKey("cardId", &Card::cardId)
                                           .property("name", &Card::name)
                                           .property("type", &Card::type)
                                           .property("style", &Card::style)
                                           .property("enabled", &Card::enabled)
                                           .property("score", &Card::score)
                                           .property("date", &Card::date)
                                           .property("endDate", &Card::endDate)
                                           .property("comment", &Card::comment)
                                           .property("picture", &Card::picture)
                                           .property("extra", &Card::extra)
                                           .link("owner", &Card::owner)
                                           .list("samples", &Card::samples)
                                           .indexed("name")
                                           .ignore("tmp")
                                           .build();
        return s;
    }
};

struct Person : phone::Object {
    PHONE_RECORD(Person)
    int64_t personId = 0;
    std::string name;
    // Both directions are owning pointers: a card and a person that refer to each other stay alive
    // until one of the two links is reset.
    std::shared_ptr<Card> favourite;  // a link back: cycles are allowed

    static const phone::Schema& schema() {
        static const phone::Schema s = phone::SchemaBuilder<Person>("Person")
                                           .primaryKey("personId", &Person::personId)
                                           .property("name", &Person::name)
                                           .link("favourite", &Person::favourite)
                                           .build();
        return s;
    }
};

// An empty name is replaced, so makeCard("7") yields the name "card 7". A test that needs a card
// with an empty name must clear it afterwards. The card is only created here and belongs to no
// store yet.
inline std::shared_ptr<Card> makeCard(const std::string& id, const std::string& name = "", int64_t type = 0) {
    auto c = std::make_shared<Card>();
    c->cardId = id;
    c->name = name.empty() ? "card " + id : name;
    c->type = type;
    return c;
}

class TempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "phone-store-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place and expects a terminated C string,
        // hence the writable copy with a zero byte at its end.
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        // A fatal failure leaves SetUp before dir_ is assigned, and googletest then does not run
        // the test body.
        ASSERT_NE(mkdtemp(buf.data()), nullptr);
        dir_ = buf.data();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    // The same name gives the same path, so a test can open one file again, for instance with a
    // higher version. Nothing is caught here: an exception from open reaches the caller, and
    // EXPECT_STORE_ERROR can wrap the whole call.
    std::shared_ptr<phone::ObjectStore> openStore(const std::string& name = "db.store", uint64_t version = 1) {
        phone::StoreConfiguration c;
        c.path = path(name);
        c.schemaVersion = version;
        c.types = phone::StoreConfiguration::typesOf<Card, Person, Sample>();
        return phone::ObjectStore::open(c);
    }

    std::string dir_;
};

inline int64_t storeCode(const phone::Exception& e) { return e.error().code; }

// Expects a phone::Exception of the store domain with that code.
#define EXPECT_STORE_ERROR(stmt, expectedCode)                                                   \
    do {                                                                                 \
        try {                                                                            \
            stmt;                                                                        \
            ADD_FAILURE() << "no exception from " #stmt;                                 \
        } catch (const phone::Exception& e) {                                            \
            EXPECT_EQ(e.error().domain, "phone.store") << e.what();                      \
            EXPECT_EQ(e.error().code, static_cast<int64_t>(expectedCode)) << e.what();           \
        }                                                                                \
    } while (0)

}  // namespace storetest
