/*
 * Takes the data service through its life with a user: storing and restoring the login, opening,
 * migrating and rebuilding the database, and writing to it. Setting a user opens the database in
 * that account's folder, and setting null closes it, which the tests use to imitate a restart or
 * to reach the file from outside. Several tests prepare or damage the file through the store,
 * SQLite or plain streams, and do so only while the service has it closed. Failures are observed
 * through return values and the fixture's list of logged errors. The remaining tests cover
 * identifiers, the user record's JSON form and the query helpers.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "app/Category/UUIDString.h"
#include "app/DataCenter/ZRAPICache.h"
#include "app/Foundation/ZRAPIDebugInfo.h"
#include "app/Foundation/ZRPath.h"
#include "phone/foundation/ProtectedStorage.h"
#include "phone/store/SQLiteDatabase.h"
#include "tests/app/Foundation/AppFoundationFixture.h"
#include "tests/support/FullDisk.h"

using phone::Json;

namespace {

class ZRDataServiceTest : public zestrel::testing::AppFoundationTest {
protected:
    ZRDataService& data() { return ZRDataService::sharedService(); }

    // The record is not in a database until a test adds it. The cacheId is what tests use to tell
    // records apart, as the parameters are the same in all of them.
    std::shared_ptr<ZRAPICache> cache(const std::string& url, const std::string& cacheId = "c") {
        auto c = std::make_shared<ZRAPICache>();
        c->url = url;
        c->cacheId = cacheId;
        c->json = R"({"card_id":"1"})";
        return c;
    }

    // A missing file also reads as an empty string, so a test that expects an empty file has to
    // check separately that it exists.
    static std::string fileText(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
};

}  // namespace

TEST_F(ZRDataServiceTest, StoredLoginReopensItsDatabaseAfterARestart) {
    // What a login screen does: store the reply's user and token, then set the user.
    Json userinfo = {{"accountId", "u1001"}, {"nickName", "跑者"}, {"passWord", "pw-secret"},
                     {"weight", 0}, {"iscompleteinfo", 0}, {"createTime", "2016-05-13"}};
    // The two zeros are read differently after the restart: iscompleteinfo becomes false, while a
    // weight of 0 counts as none and reads as 60.
    auto user = ZRUser::fromJson(userinfo);
    ASSERT_TRUE(user);
    EXPECT_EQ(user->passWord, "pw-secret");
    // The reply's user object carries no token, so it is set by hand before the user is stored.
    user->token = "tok-secret";
    data().updateUser(user);
    ASSERT_TRUE(data().setUser(user));
    data().addObject(cache("card/add"));

    // The login lives in protected storage only, never in a plain file, and without the password.
    EXPECT_FALSE(phone::AppFolders::fileExists(ZRPath::currentLoginUserInfoPath()));
    // The path serves only as the key of the entry in protected storage; the check above shows
    // that no file stands there.
    auto state = phone::ProtectedStorage::standard().read(ZRPath::currentLoginUserInfoPath());
    ASSERT_TRUE(state);
    EXPECT_EQ((*state)["ZRAPIToken"], "tok-secret");
    EXPECT_FALSE((*state)["ZRUserInfo"].contains("passWord"));
    EXPECT_FALSE((*state)["ZRUserInfo"].contains("token"));
    struct stat st {};
    ASSERT_EQ(::stat(phone::ProtectedStorage::standard().filePath().c_str(), &st), 0);
    // The mask removes the file type bits, leaving the permissions: 0600 lets the owner read and
    // write and gives group and others nothing.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Restart: the process forgets everything but what is on disk.
    data().setUser(nullptr);
    // Dropping the user is not enough to imitate a restart: the token is emptied too, so that
    // finding it again below proves that loadUserInfo() restored it.
    ZRHTTPManager::sharedManager().setToken("");
    EXPECT_FALSE(data().user());
    data().loadUserInfo();
    auto back = data().user();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->accountId, "u1001");
    EXPECT_EQ(back->token, "tok-secret");
    EXPECT_EQ(back->nickName, "跑者");
    EXPECT_FALSE(back->iscompleteinfo);
    EXPECT_EQ(back->weight(), 60);
    // The password was in memory before the restart but was left out of the stored state, so
    // nothing can bring it back.
    EXPECT_EQ(back->passWord, "");
    EXPECT_EQ(ZRHTTPManager::sharedManager().token(), "tok-secret");
    auto db = data().database();
    ASSERT_TRUE(db);
    EXPECT_EQ(db->schemaVersion(), ZRDataService::kSchemaVersion);
    EXPECT_EQ(db->path(), root + "/Documents/u1001/database.store");
    EXPECT_EQ(db->objects<ZRAPICache>().count(), 1u);
    // The user is also a row of the account's own database, keyed by accountId.
    auto row = db->objectForPrimaryKey<ZRUser>(std::string("u1001"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->nickName, "跑者");
    EXPECT_EQ(data().currentUserPath(), root + "/Documents/u1001");
    // Neither the token nor the password reaches the database file.
    data().setUser(nullptr);
    // Searching the raw bytes covers the whole file, including places that a query would not
    // return.
    std::string file = fileText(root + "/Documents/u1001/database.store");
    EXPECT_EQ(file.find("tok-secret"), std::string::npos);
    EXPECT_EQ(file.find("pw-secret"), std::string::npos);
}

TEST_F(ZRDataServiceTest, ALoginStateLackingEitherEntryIsNoLogin) {
    // In turn: a token without a user, a user without a token, and both entries present but with a
    // user that is not an object.
    const Json states[] = {
        {{"ZRAPIToken", "t"}},
        {{"ZRUserInfo", {{"accountId", "u1"}}}},
        {{"ZRUserInfo", "not an object"}, {"ZRAPIToken", "t"}},
    };
    for (const auto& s : states) {
        // Written straight to protected storage, because the service's own saving would not
        // produce these states.
        phone::ProtectedStorage::standard().save(ZRPath::currentLoginUserInfoPath(), s);
        data().loadUserInfo();
        EXPECT_FALSE(data().user()) << s.dump();
        EXPECT_FALSE(data().isDatabaseOpen());
    }
}

// The account id becomes the name of a folder under Documents, so an id such as "../other" or
// "a/b" would lead to a different folder. A refused id must leave no user, no open database and no
// folder behind.
TEST_F(ZRDataServiceTest, AccountIdsThatAreNotPlainIdentifiersAreRefused) {
    for (const char* id : {"", "..", "../other", "a/b", "a\\b", "a b", "u1\n", "账号", "a.b"}) {
        auto user = std::make_shared<ZRUser>();
        user->accountId = id;
        user->token = "t";
        EXPECT_FALSE(data().setUser(user)) << id;
        EXPECT_FALSE(data().user());
        EXPECT_FALSE(data().isDatabaseOpen());
    }
    std::vector<std::string> documents;
    // Documents may not exist at all after the refusals, and directory_iterator throws on a
    // missing folder, so its existence is checked first.
    if (phone::AppFolders::directoryExists(root + "/Documents"))
        for (const auto& e : std::filesystem::directory_iterator(root + "/Documents")) documents.push_back(e.path().filename());
    EXPECT_TRUE(documents.empty());
    // Letters of both cases, digits, '-' and '_' are accepted; the refused list above shows that a
    // dot, a space and letters outside ASCII are not.
    for (const char* id : {"u1001", "A-b_9", "1234567890"}) EXPECT_TRUE(ZRDataService::isValidAccountId(id)) << id;
}

TEST_F(ZRDataServiceTest, WritesNeedAnOpenDatabaseAndALiveRecord) {
    // Without a user there is no database to write to; the call returns normally and leaves a
    // logged error.
    data().addObject(cache("card/add"));
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back(), "数据库尚未初始化, 请先登录!");
    EXPECT_FALSE(data().currentUserPath());
    EXPECT_FALSE(data().runningResultCustomImagePath());

    logIn();
    auto db = data().database();
    auto a = cache("card/add", "a"), b = cache("card/delete", "b");
    data().addObjects(std::vector<std::shared_ptr<ZRAPICache>>{a, b});
    EXPECT_EQ(db->objects<ZRAPICache>().count(), 2u);
    // An empty batch adds nothing: the count further down is still explained by a and b alone.
    data().addObjects(std::vector<std::shared_ptr<ZRAPICache>>{});

    data().deleteObject(a);
    // The caller's own pointer survives the deletion but no longer stands for a row, which is why
    // the update below must not run its block.
    EXPECT_TRUE(a->isInvalidated());
    bool ran = false;
    data().updateObject(a, [&] { ran = true; });
    EXPECT_FALSE(ran);
    data().updateObject(b, [&] { b->cacheId = "b2"; });
    // With a deleted, b is the only row, so first() needs no sorting.
    EXPECT_EQ(db->objects<ZRAPICache>().first()->cacheId, "b2");

    // A failing write leaves the database as it was.
    size_t errorsBefore = errors.size();
    // The exception does not leave the call. It ends the write and turns into exactly one more
    // logged error.
    data().updateObjectWithBlock([&] {
        b->cacheId = "changed";
        throw std::runtime_error("boom");
    });
    EXPECT_EQ(errors.size(), errorsBefore + 1);
    db->refresh();
    EXPECT_EQ(db->objects<ZRAPICache>().count(), 1u);

    auto images = data().runningResultCustomImagePath();
    // The folder exists by the time its path is handed out, so a caller can write an image there
    // at once.
    ASSERT_TRUE(images);
    EXPECT_TRUE(phone::AppFolders::directoryExists(*images));

    data().removeAllData();
    EXPECT_FALSE(data().user());
    EXPECT_FALSE(data().isDatabaseOpen());
    // removeAllData() has also ended the login, so this write finds no database and must simply
    // return.
    data().addObject(cache("card/add"));
    // The file is still there, and empty.
    auto reopened = phone::ObjectStore::open([&] {
        phone::StoreConfiguration c;
        c.path = root + "/Documents/u1001/database.store";
        c.schemaVersion = ZRDataService::kSchemaVersion;
        c.types = phone::StoreConfiguration::typesOf<ZRUser, ZRAPICache, ZRAPIDebugInfo>();
        return c;
    }());
    EXPECT_EQ(reopened->objects<ZRAPICache>().count(), 0u);
    EXPECT_EQ(reopened->objects<ZRUser>().count(), 0u);
}

// A full disk refuses a small write at its commit and a large one on the way (the page cache
// spills): every write answers false, so that no caller takes it for stored, and nothing of it
// is kept.
TEST_F(ZRDataServiceTest, AWriteTheDiskRefusesAnswersFalseAndKeepsNothing) {
    logIn();
    auto db = data().database();
    // One record is refused only at the commit. 3000 records of 1500 characters come to about 4.5
    // MB, more than the page cache holds, so SQLite has to write pages out while the transaction
    // is still running.
    for (size_t records : {size_t(1), size_t(3000)}) {
        SCOPED_TRACE(records);
        std::vector<std::shared_ptr<ZRAPICache>> batch;
        for (size_t i = 0; i < records; ++i) {
            batch.push_back(cache("card/add", "c" + std::to_string(i)));
            batch.back()->json = std::string(1500, 'x');
        }
        {
            zestrel::testing::FullDisk full;
            EXPECT_FALSE(data().addObjects(batch));
            // Adds through the database inside a write block, so the refusal is checked for that
            // route as well as for the service's own add methods.
            EXPECT_FALSE(data().updateObjectWithBlock([&] { db->add(batch); }));
            EXPECT_FALSE(data().addObject(batch.front()));
        }
        EXPECT_EQ(db->objects<ZRAPICache>().count(), 0u);
        // The objects must be free of the failed write, because the same batch is added again on
        // the next line, this time with room on the disk.
        EXPECT_FALSE(batch.front()->isManaged());
        EXPECT_TRUE(data().addObjects(batch));
        EXPECT_EQ(db->objects<ZRAPICache>().count(), records);
        {
            zestrel::testing::FullDisk full;
            // Deletion also needs disk space for its transaction, so it can be refused like an
            // insertion, and the rows then have to stay.
            EXPECT_FALSE(data().deleteObjects(batch));
            EXPECT_FALSE(data().updateObject(batch.front(), [&] { batch.front()->cacheId = "changed"; }));
        }
        EXPECT_EQ(db->objects<ZRAPICache>().count(), records);
        EXPECT_EQ(batch.front()->cacheId, "c0") << "the refused change is undone in memory too";
        // Besides checking the deletion, this empties the table, which the next round's count of 0
        // relies on.
        EXPECT_TRUE(data().deleteObjects(batch));
    }
}

TEST_F(ZRDataServiceTest, NewIdentifiersAreUuidHexAndTheLocalTime) {
    std::string a = ZRDataService::newObjectUDID(), b = ZRDataService::newObjectUDID();
    EXPECT_EQ(a.size(), 49u);
    // 32 hex digits and 17 digits of time make the 49. The time is the virtual clock's 2017-06-15
    // 12:00:00.000 in Shanghai, down to the millisecond.
    EXPECT_TRUE(std::regex_match(a, std::regex("[0-9A-F]{32}20170615120000000"))) << a;
    EXPECT_NE(a.substr(0, 32), b.substr(0, 32));
    // Made one after another on a clock that stands still (thousands in one millisecond, as a
    // merge of years of history makes them), they still sort in the order they were made.
    std::string last = b;
    // The time part is the same for every identifier here, so the order must come from the hex
    // part in front of it. ASSERT_LT compares the texts as a query that sorts by them would.
    for (int i = 0; i < 10000; ++i) {
        std::string next = ZRDataService::newObjectUDID();
        ASSERT_LT(last, next) << i;
        ASSERT_EQ(next.size(), 49u);
        last = std::move(next);
    }
}

// The dashed forms: 8-4-4-4-12 upper-case hex digits with the version's digit and the variant's
// bits in place.
TEST_F(ZRDataServiceTest, UuidTextsHaveTheStandardForm) {
    // The argument is the fixture's start time in milliseconds, 1497499200 times 1000.
    const std::string random = newUUIDString(), ordered = newTimeOrderedUUIDString(1497499200000.0);
    // The third group starts with the version, 4 for random and 7 for time-ordered. The fourth
    // starts with 8, 9, A or B, the four hex digits whose top two bits are 1 and 0.
    EXPECT_TRUE(std::regex_match(random, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}")))
        << random;
    EXPECT_TRUE(std::regex_match(ordered, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-7[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}")))
        << ordered;
}

// An older file is made first, then opened by a login with both hooks set. The hooks must be set
// before logIn(), since the migration and the start-up work run during the opening.
TEST_F(ZRDataServiceTest, AnOlderDatabaseIsMigratedWhileItOpens) {
    {
        phone::StoreConfiguration old;
        // The same path that the service will open for u1001; with another one, the login would
        // create a new database and migrate nothing.
        old.path = phone::AppFolders::userFolder("u1001") + "/database.store";
        old.schemaVersion = 5;
        old.types = phone::StoreConfiguration::typesOf<ZRUser, ZRAPICache, ZRAPIDebugInfo>();
        auto store = phone::ObjectStore::open(old);
        store->write([&] { store->add(cache("card/add", "old")); });
    }
    std::vector<uint64_t> migratedFrom;
    std::optional<uint64_t> startupSaw;
    int startupRuns = 0;
    // The block is given the version the file had, here 5, and changes the rows in place: "old"
    // becomes "old-v9".
    data().setMigrationBlock([&](phone::Migration& m, uint64_t version) {
        migratedFrom.push_back(version);
        m.enumerateObjects<ZRAPICache>([](const phone::MigrationObject&, ZRAPICache& now) { now.cacheId += "-v9"; });
    });
    // The argument is the version migrated from, or empty when the file was already current.
    data().setStartupWork([&](std::optional<uint64_t> from) {
        startupSaw = from;
        ++startupRuns;
    });
    logIn();
    EXPECT_EQ(migratedFrom, std::vector<uint64_t>{5});
    EXPECT_EQ(startupRuns, 1);
    EXPECT_EQ(startupSaw, 5u);
    auto db = data().database();
    EXPECT_EQ(db->schemaVersion(), ZRDataService::kSchemaVersion);
    EXPECT_EQ(db->objects<ZRAPICache>().first()->cacheId, "old-v9");

    // The next opening is at the current version already: no migration, start-up work again.
    data().setUser(nullptr);
    // The counts tell the hooks apart: migratedFrom stays at one entry while startupRuns goes to
    // 2, and the 5 seen before is replaced by an empty value.
    logIn();
    EXPECT_EQ(migratedFrom.size(), 1u);
    EXPECT_EQ(startupRuns, 2);
    EXPECT_FALSE(startupSaw);
}

TEST_F(ZRDataServiceTest, UserRecordReadsWeightSixtyForNone) {
    // 0.5 is kept as it is, so only a weight of zero is taken for none, not merely a small one.
    auto u = ZRUser::fromJson(Json{{"accountId", "a"}, {"weight", 0.5}, {"sex", 1}, {"iscompleteinfo", 1}});
    EXPECT_EQ(u->weight(), 0.5);
    EXPECT_TRUE(u->iscompleteinfo);
    u->setWeight(0);
    EXPECT_EQ(u->weight(), 60);
    // JSON that is not an object gives a null user instead of one with default values.
    EXPECT_FALSE(ZRUser::fromJson(Json::array()));
    Json form = u->toJson();
    EXPECT_EQ(form["accountId"], "a");
    EXPECT_EQ(form["sex"], 1);
    EXPECT_FALSE(form.contains("passWord"));
}

#include "app/DataCenter/ObjectStoreHelper.h"

TEST_F(ZRDataServiceTest, FirstMatchAndListHelpers) {
    // A null database is allowed and gives no match, so the helper can be called before a login.
    EXPECT_FALSE(ObjectStoreHelper::objectInDatabase<ZRAPICache>(nullptr, "url == %@", "card/add"));
    logIn();
    auto db = data().database();
    // No rows give no value at all instead of an empty list, so callers have to test the result
    // before using it.
    EXPECT_FALSE(ObjectStoreHelper::toArray(db->objects<ZRAPICache>()));
    data().addObjects(std::vector<std::shared_ptr<ZRAPICache>>{cache("card/add", "x"), cache("card/delete", "y")});
    auto found = ObjectStoreHelper::objectInDatabase<ZRAPICache>(db, "url == %@", "card/delete");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->cacheId, "y");
    EXPECT_FALSE(ObjectStoreHelper::objectInDatabase<ZRAPICache>(db, "url == %@", "card/other"));
    // Sorted, because the order of unsorted results is not something to rely on when the first
    // element is checked.
    auto all = ObjectStoreHelper::toArray(db->objects<ZRAPICache>().sorted("cacheId"));
    ASSERT_TRUE(all);
    ASSERT_EQ(all->size(), 2u);
    EXPECT_EQ((*all)[0]->cacheId, "x");
}

TEST_F(ZRDataServiceTest, LoginStateFromAReplyNeverHoldsThePassword) {
    Json userinfo = {{"accountId", "u5"}, {"passWord", "hunter2"}, {"newUser", 1}};
    data().saveLoginState(userinfo, "tok-5");
    auto state = phone::ProtectedStorage::standard().read(ZRPath::currentLoginUserInfoPath());
    ASSERT_TRUE(state);
    // Comparing the whole state, not single entries, also catches an additional key. Only passWord
    // is taken out; newUser is kept as the number 1 and reads as true once loaded.
    EXPECT_EQ(*state, (Json{{"ZRUserInfo", {{"accountId", "u5"}, {"newUser", 1}}}, {"ZRAPIToken", "tok-5"}}));
    data().loadUserInfo();
    ASSERT_TRUE(data().user());
    EXPECT_TRUE(data().user()->newUser);
    EXPECT_EQ(data().user()->token, "tok-5");
}

// Three kinds of damage follow one another on the same file: one broken page, content that is no
// database, and a length of zero. The user is dropped before each, so that the file is closed
// while it is changed and the next logIn() meets the damage.
TEST_F(ZRDataServiceTest, ADamagedDatabaseIsSetAsideAndRebuiltWithWhatStillReads) {
    logIn();
    const std::string file = phone::AppFolders::join(*data().currentUserPath(), ZRDataService::kDatabaseFileName);
    data().addObjects(std::vector<std::shared_ptr<ZRAPICache>>{cache("card/delete", "kept-1"), cache("card/add", "kept-2")});
    data().setUser(nullptr);
    // The store's own bookkeeping page is broken: the file no longer opens, its records still read.
    auto where = phone::SQLiteDatabase(file).query(
        "SELECT rootpage, (SELECT page_size FROM pragma_page_size) AS size FROM sqlite_master WHERE name = '_phone_meta'");
    ASSERT_EQ(where.size(), 1u);
    const int64_t page = where[0]["rootpage"].get<int64_t>(), size = where[0]["size"].get<int64_t>();
    {
        // Opening for both reading and writing does not truncate, so the other pages, with the
        // records in them, stay as they were.
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        // SQLite numbers pages from 1, so page 3 of 4096 bytes starts at byte 8192.
        f.seekp((page - 1) * size);
        f << std::string(static_cast<size_t>(size), '\xFF');
    }

    logIn();
    ASSERT_TRUE(data().isDatabaseOpen()) << "a damaged file no longer leaves the user without a database";
    EXPECT_TRUE(phone::AppFolders::fileExists(file + ".corrupt"));
    std::vector<std::string> kept;
    for (const auto& c : data().database()->objects<ZRAPICache>().sorted("cacheId")) kept.push_back(c->cacheId);
    EXPECT_EQ(kept, (std::vector<std::string>{"kept-1", "kept-2"}));
    // The rebuilt database must also accept writes, not just show what was salvaged.
    EXPECT_TRUE(data().addObject(cache("card/delete", "new")));
    EXPECT_FALSE(errors.empty()) << "the damage is logged";

    // A file that is no database at all: set aside too, the user starts with an empty one.
    data().setUser(nullptr);
    { std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(8192, 'x'); }
    logIn();
    ASSERT_TRUE(data().isDatabaseOpen());
    EXPECT_EQ(data().database()->objects<ZRAPICache>().count(), 0u);
    // The copy set aside earlier under this name has been replaced by the newer damaged file, byte
    // for byte.
    EXPECT_EQ(fileText(file + ".corrupt"), std::string(8192, 'x'));

    // A file cut to nothing held a database: damage too, said in the log and to the rebuild's work.
    std::vector<size_t> rebuilt;
    data().setRebuildWork([&](const ZRDataService::Salvage& salvaged) { rebuilt.push_back(salvaged.kept); });
    data().addObject(cache("card/add", "gone"));
    data().setUser(nullptr);
    // SQLite itself takes an empty file for a new database and would open it without complaint, so
    // this case has to be recognised separately.
    std::filesystem::resize_file(file, 0);
    // Clears what the earlier damage logged, so that the last error belongs to this opening.
    errors.clear();
    logIn();
    // TearDown does not reset this hook, and the block refers to a local vector, so it is removed
    // before the test ends.
    data().setRebuildWork(nullptr);
    ASSERT_TRUE(data().isDatabaseOpen());
    // The work runs once, even though nothing could be salvaged, and is told that 0 records were
    // kept.
    EXPECT_EQ(rebuilt, std::vector<size_t>{0});
    EXPECT_TRUE(phone::AppFolders::fileExists(file + ".corrupt"));
    EXPECT_EQ(fileText(file + ".corrupt"), "");
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("数据库已损坏"), std::string::npos) << errors.back();
}
