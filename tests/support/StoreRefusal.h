#pragma once
// One kind of change to one record type that the database refuses for the length of a scope, as
// a disk that fills between two writes refuses the second: every statement that inserts, updates
// or deletes rows of the table fails, the rest of the file goes on. Made with a trigger the test
// adds to the file beside the app's own connection; it is dropped when the scope ends.
//
//   {
//       zestrel::testing::StoreRefusal refused(ZRDataService::sharedService().database()->path(),
//                                              "ZRCalendarCard", "UPDATE");
//       ... the check-in's rows may be added, but not changed
//   }
//
// A full disk refuses every write (FullDisk.h); this one picks the write, so a test can keep the
// one before it.
#include <sqlite3.h>

#include <stdexcept>
#include <string>

namespace zestrel::testing {

class StoreRefusal {
public:
    // `change` is "INSERT", "UPDATE" or "DELETE"; `table` the record type's name.
    StoreRefusal(std::string databaseFile, const std::string& table, const std::string& change)
        : file_(std::move(databaseFile)), trigger_("\"zestrel_test_refuse_" + table + "_" + change + "\"") {
        exec("CREATE TRIGGER " + trigger_ + " BEFORE " + change + " ON \"" + table +
             "\" BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
    }
    ~StoreRefusal() {
        try {
            exec("DROP TRIGGER IF EXISTS " + trigger_);
        } catch (const std::exception&) {
            // The test reports what it found; a trigger left behind goes with its temporary folder.
        }
    }
    StoreRefusal(const StoreRefusal&) = delete;
    StoreRefusal& operator=(const StoreRefusal&) = delete;

private:
    void exec(const std::string& sql) {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(db, 2000);
            rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        }
        std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        if (rc != SQLITE_OK) throw std::runtime_error("StoreRefusal: " + sql + ": " + message);
    }

    std::string file_;
    std::string trigger_;
};

}  // namespace zestrel::testing
