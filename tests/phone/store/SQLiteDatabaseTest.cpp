/*
 * Builds a small card database with the raw SQLite C API, then reads it back through
 * SQLiteDatabase to pin down value types, argument binding and error codes. The fixture recreates
 * the table before each test, so row counts and ids in the assertions depend on its three inserts.
 */
#include <sqlite3.h>

#include <fstream>

#include "StoreFixtures.h"
#include "phone/store/SQLiteDatabase.h"

using namespace storetest;
using phone::Json;
using phone::SQLiteDatabase;
using phone::StoreError;

namespace {

class SQLiteDatabaseTest : public TempFolder {
protected:
    void SetUp() override {
        TempFolder::SetUp();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path("database.db").c_str(), &db), SQLITE_OK);
        // In SQL a doubled quote stands for one, so the third name is stored as x' OR '1'='1. The
        // binding tests search for exactly that text.
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TABLE CARD (card_id INTEGER, card_name TEXT, card_style INTEGER, ratio REAL, icon BLOB);"
                               "INSERT INTO CARD VALUES (1, '健走', 3, 0.5, NULL);"
                               "INSERT INTO CARD VALUES (50, 'Weight', 3, NULL, x'0102');"
                               "INSERT INTO CARD VALUES (7, 'x'' OR ''1''=''1', 2, 1.0, NULL);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
};

TEST_F(SQLiteDatabaseTest, RowsAreDictionariesWithTypedValues) {
    SQLiteDatabase db(path("database.db"));
    // Ids 1 and 50 both have style 3; excluding 50 leaves only row 1.
    Json rows = db.query("SELECT * FROM CARD WHERE card_style = ? AND card_id != ?", {3, 50});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (Json{{"card_id", 1}, {"card_name", "健走"}, {"card_style", 3}, {"ratio", 0.5}, {"icon", nullptr}}));
    EXPECT_TRUE(rows[0]["card_id"].is_number_integer());
    EXPECT_TRUE(rows[0]["ratio"].is_number_float());

    Json all = db.query("SELECT card_id, icon FROM CARD ORDER BY card_id");
    ASSERT_EQ(all.size(), 3u);
    // Ascending ids are 1, 7, 50, so index 2 is the row holding the two-byte blob.
    EXPECT_TRUE(all[2]["icon"].is_binary());
    EXPECT_TRUE(db.query("SELECT * FROM CARD WHERE card_id = ?", {"9999"}).empty());
}

TEST_F(SQLiteDatabaseTest, ArgumentsAreBoundNeverSpliced) {
    SQLiteDatabase db(path("database.db"));
    // Spliced into the SQL, this text would make the condition true for all three rows; bound, it
    // matches only card 7.
    EXPECT_EQ(db.query("SELECT card_id FROM CARD WHERE card_name LIKE ?", {"%' OR '1'='1%"}), (Json{{{"card_id", 7}}}));
    EXPECT_EQ(db.query("SELECT card_id FROM CARD WHERE card_name = ?", {"x' OR '1'='1"}), (Json{{{"card_id", 7}}}));
    EXPECT_EQ(db.query("SELECT card_id FROM CARD WHERE card_name LIKE ?", {"%" + std::string("; DROP TABLE CARD") + "%"}).size(), 0u);
    EXPECT_STORE_ERROR(db.query("SELECT 1; DROP TABLE CARD"), StoreError::InvalidQuery);
    EXPECT_STORE_ERROR(db.query("SELECT * FROM CARD WHERE card_id = ?"), StoreError::InvalidQuery);
    EXPECT_STORE_ERROR(db.query("SELECT * FROM NOPE"), StoreError::InvalidQuery);
    // A write fails with OpenFailed, unlike the malformed queries above.
    EXPECT_STORE_ERROR(db.query("DELETE FROM CARD"), StoreError::OpenFailed);  // read-only
    EXPECT_EQ(db.query("SELECT count(*) AS n FROM CARD")[0]["n"], 3);
}

TEST_F(SQLiteDatabaseTest, MissingOrCorruptFilesThrow) {
    EXPECT_STORE_ERROR(SQLiteDatabase{path("missing.db")}, StoreError::FileNotFound);
    EXPECT_STORE_ERROR(SQLiteDatabase{dir_}, StoreError::FileNotFound);
    {
        // The inner scope closes the stream, flushing the junk to disk before the database opens
        // it.
        std::ofstream f(path("junk.db"));
        for (int i = 0; i < 200; ++i) f << "junk junk junk ";
    }
    EXPECT_STORE_ERROR(SQLiteDatabase{path("junk.db")}, StoreError::Corrupt);
}

}  // namespace
