// phone/store against hand-written SQLite doing the same work on the same tables:
//   - 10,000 and 100,000 inserts in one transaction;
//   - predicate queries over 100,000 and 1,000,000 rows (an indexed one and a full scan), reading
//     every match.
// Both sides use the file the store created (same columns and indexes) and the same pragmas;
// the inserts' time includes closing the connection (the store's close frees its identity map)
// and their CPU time is the process's: the store copies its log into the file on a thread of its
// own, where SQLite alone does it in the commit.
// The summary at the end prints each pair and the ratio store / SQLite (goal: at most 1.2).
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/AnchoredRatios.h"
#include "phone/store/ObjectStore.h"

namespace {

struct BenchRow : phone::Object {
    PHONE_RECORD(BenchRow)
    std::string resultId;
    std::string cardId;
    std::string name;
    int64_t type = 0;
    double value = 0;
    double timeIntervalSince1970 = 0;
    bool punchSucceed = false;

    static const phone::Schema& schema() {
        static const phone::Schema s = phone::SchemaBuilder<BenchRow>("BenchRow")
                                           .primaryKey("resultId", &BenchRow::resultId)
                                           .property("cardId", &BenchRow::cardId)
                                           .property("name", &BenchRow::name)
                                           .property("type", &BenchRow::type)
                                           .property("value", &BenchRow::value)
                                           .property("timeIntervalSince1970", &BenchRow::timeIntervalSince1970)
                                           .property("punchSucceed", &BenchRow::punchSucceed)
                                           .indexed("cardId")
                                           .build();
        return s;
    }
};

struct PlainRow {
    int64_t id = 0;
    std::string resultId, cardId, name;
    int64_t type = 0;
    double value = 0, time = 0;
    bool punchSucceed = false;
};

PlainRow rowData(int i) {
    PlainRow r;
    r.resultId = "R" + std::to_string(1000000 + i) + "0123456789ABCDEF";
    r.cardId = std::to_string(i % 50);
    r.name = "card name " + std::to_string(i % 50);
    r.type = i % 3;
    r.value = (i % 1000) * 0.5;
    r.time = 1.5e9 + i * 60.0;
    r.punchSucceed = i % 2 == 0;
    return r;
}

std::string folder() {
    static std::string dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("bench-store-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d.string();
    }();
    return dir;
}

phone::StoreConfiguration config(const std::string& name) {
    phone::StoreConfiguration c;
    c.path = folder() + "/" + name;
    c.schemaVersion = 1;
    c.types = phone::StoreConfiguration::typesOf<BenchRow>();
    return c;
}

void removeFile(const std::string& path) {
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
}

// The plain side's insert of one row: its text bound in place, so `d` outlives the step.
const char* const kInsertPlainRow =
    "INSERT INTO BenchRow (resultId, cardId, name, type, value, timeIntervalSince1970, punchSucceed) "
    "VALUES (?, ?, ?, ?, ?, ?, ?)";

void bindPlainRow(sqlite3_stmt* ins, const PlainRow& d) {
    sqlite3_bind_text(ins, 1, d.resultId.c_str(), static_cast<int>(d.resultId.size()), SQLITE_STATIC);
    sqlite3_bind_text(ins, 2, d.cardId.c_str(), static_cast<int>(d.cardId.size()), SQLITE_STATIC);
    sqlite3_bind_text(ins, 3, d.name.c_str(), static_cast<int>(d.name.size()), SQLITE_STATIC);
    sqlite3_bind_int64(ins, 4, d.type);
    sqlite3_bind_double(ins, 5, d.value);
    sqlite3_bind_double(ins, 6, d.time);
    sqlite3_bind_int64(ins, 7, d.punchSucceed ? 1 : 0);
}

sqlite3* openRaw(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;", nullptr, nullptr, nullptr);
    return db;
}


void BM_StoreInsert(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    auto c = config("insert-store.db");
    for (auto _ : state) {
        state.PauseTiming();
        removeFile(c.path);
        auto store = phone::ObjectStore::open(c);
        std::vector<PlainRow> data;
        data.reserve(size_t(rows));
        for (int i = 0; i < rows; ++i) data.push_back(rowData(i));
        state.ResumeTiming();
        store->write([&] {
            for (const auto& d : data) {
                auto r = std::make_shared<BenchRow>();
                r->resultId = d.resultId;
                r->cardId = d.cardId;
                r->name = d.name;
                r->type = d.type;
                r->value = d.value;
                r->timeIntervalSince1970 = d.time;
                r->punchSucceed = d.punchSucceed;
                store->add(r);
            }
        });
        store.reset();  // the close frees what the identity map kept: part of the cost
    }
    state.counters["rows/s"] = benchmark::Counter(double(rows), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_SQLiteInsert(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    auto c = config("insert-raw.db");
    for (auto _ : state) {
        state.PauseTiming();
        removeFile(c.path);
        phone::ObjectStore::open(c);  // the same tables and indexes
        sqlite3* db = openRaw(c.path);
        // Warm up as the store's own open does: the write-ahead log exists before timing starts.
        sqlite3_exec(db, "BEGIN IMMEDIATE; DELETE FROM BenchRow; COMMIT;", nullptr, nullptr, nullptr);
        std::vector<PlainRow> data;
        data.reserve(size_t(rows));
        for (int i = 0; i < rows; ++i) data.push_back(rowData(i));
        state.ResumeTiming();
        sqlite3_stmt* ins = nullptr;
        sqlite3_prepare_v2(db, kInsertPlainRow, -1, &ins, nullptr);
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (const auto& d : data) {
            bindPlainRow(ins, d);
            if (sqlite3_step(ins) != SQLITE_DONE) state.SkipWithError("insert failed");
            sqlite3_reset(ins);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_finalize(ins);
        sqlite3_close(db);
    }
    state.counters["rows/s"] = benchmark::Counter(double(rows), benchmark::Counter::kIsIterationInvariantRate);
}

// The file of `rows` rows both query benchmarks read: the store makes the tables and indexes,
// the rows go in through plain SQLite (a million objects in one write would only cost memory).
const std::string& queryFile(int rows) {
    static std::map<int, std::string> files;
    auto& path = files[rows];
    if (!path.empty()) return path;
    auto c = config("query-" + std::to_string(rows) + ".db");
    removeFile(c.path);
    phone::ObjectStore::open(c);
    sqlite3* db = openRaw(c.path);
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db, kInsertPlainRow, -1, &ins, nullptr);
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (int i = 0; i < rows; ++i) {
        const PlainRow d = rowData(i);
        bindPlainRow(ins, d);
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(ins);
    sqlite3_close(db);
    path = c.path;
    return path;
}

// The plain side of a query: every match of the bound statement read into a PlainRow, then the
// statement reset; the values summed as the store's side sums them. Answers the matches.
size_t readPlainRows(sqlite3_stmt* q) {
    std::vector<PlainRow> rows;
    while (sqlite3_step(q) == SQLITE_ROW) {
        PlainRow r;
        r.id = sqlite3_column_int64(q, 0);
        r.resultId = reinterpret_cast<const char*>(sqlite3_column_text(q, 1));
        r.cardId = reinterpret_cast<const char*>(sqlite3_column_text(q, 2));
        r.name = reinterpret_cast<const char*>(sqlite3_column_text(q, 3));
        r.type = sqlite3_column_int64(q, 4);
        r.value = sqlite3_column_double(q, 5);
        r.time = sqlite3_column_double(q, 6);
        r.punchSucceed = sqlite3_column_int64(q, 7) != 0;
        rows.push_back(std::move(r));
    }
    sqlite3_reset(q);
    double sum = 0;
    for (const auto& r : rows) sum += r.value;
    benchmark::DoNotOptimize(sum);
    return rows.size();
}

// The plain side's query over the query file of `rows` rows: the columns a PlainRow takes, the
// rows that match `where`; the statement and its connection close at the end.
struct PlainQuery {
    sqlite3* db;
    sqlite3_stmt* q = nullptr;

    PlainQuery(int rows, const std::string& where) : db(openRaw(queryFile(rows))) {
        const std::string sql =
            "SELECT _id, resultId, cardId, name, type, value, timeIntervalSince1970, punchSucceed FROM BenchRow WHERE " +
            where;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &q, nullptr);
    }
    ~PlainQuery() {
        sqlite3_finalize(q);
        sqlite3_close(db);
    }
    PlainQuery(const PlainQuery&) = delete;
    PlainQuery& operator=(const PlainQuery&) = delete;
};

// The store over the same file.
std::shared_ptr<phone::ObjectStore> queryStore(int rows) {
    queryFile(rows);
    return phone::ObjectStore::open(config("query-" + std::to_string(rows) + ".db"));
}

const double kFrom = 1.5e9 + 20000 * 60.0, kTo = 1.5e9 + 70000 * 60.0;

void BM_StoreQueryIndexed(benchmark::State& state) {
    auto store = queryStore(static_cast<int>(state.range(0)));
    size_t matches = 0;
    for (auto _ : state) {
        double sum = 0;
        matches = 0;
        auto results = store->objects<BenchRow>().where("cardId == %@ AND timeIntervalSince1970 BETWEEN {%@, %@}",
                                                         std::string("7"), kFrom, kTo);
        for (const auto& r : results) {
            sum += r->value;
            ++matches;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["matches"] = double(matches);
}

void BM_SQLiteQueryIndexed(benchmark::State& state) {
    PlainQuery query(static_cast<int>(state.range(0)), "cardId = ? AND timeIntervalSince1970 BETWEEN ? AND ?");
    size_t matches = 0;
    for (auto _ : state) {
        sqlite3_bind_text(query.q, 1, "7", 1, SQLITE_STATIC);
        sqlite3_bind_double(query.q, 2, kFrom);
        sqlite3_bind_double(query.q, 3, kTo);
        matches = readPlainRows(query.q);
    }
    state.counters["matches"] = double(matches);
}

void BM_StoreQueryScan(benchmark::State& state) {
    auto store = queryStore(static_cast<int>(state.range(0)));
    size_t matches = 0;
    for (auto _ : state) {
        double sum = 0;
        matches = 0;
        for (const auto& r : store->objects<BenchRow>().where("value >= %@ AND punchSucceed == YES", 450.0)) {
            sum += r->value;
            ++matches;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["matches"] = double(matches);
}

void BM_SQLiteQueryScan(benchmark::State& state) {
    PlainQuery query(static_cast<int>(state.range(0)), "value >= ? AND punchSucceed = 1");
    size_t matches = 0;
    for (auto _ : state) {
        sqlite3_bind_double(query.q, 1, 450.0);
        matches = readPlainRows(query.q);
    }
    state.counters["matches"] = double(matches);
}

BENCHMARK(BM_StoreInsert)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_SQLiteInsert)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_StoreQueryIndexed)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SQLiteQueryIndexed)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreQueryScan)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SQLiteQueryScan)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    std::vector<zestrel::bench::AnchorPair> pairs;
    for (const char* n : {"10000", "100000"})
        pairs.push_back({std::string("BM_StoreInsert/") + n, std::string("BM_SQLiteInsert/") + n,
                         std::string("insert ") + n + " and close"});
    for (const char* n : {"100000", "1000000"}) {
        pairs.push_back({std::string("BM_StoreQueryIndexed/") + n, std::string("BM_SQLiteQueryIndexed/") + n,
                         std::string("indexed query of ") + n});
        pairs.push_back({std::string("BM_StoreQueryScan/") + n, std::string("BM_SQLiteQueryScan/") + n,
                         std::string("scan of ") + n});
    }
    const int rc = zestrel::bench::runAnchored(argc, argv, "phone/store vs hand-written SQLite (goal <= 1.2)", std::move(pairs));
    std::filesystem::remove_all(folder());
    return rc;
}
