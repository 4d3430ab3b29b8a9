#include "phone/store/ObjectStore.h"

// Inlined: a fingerprint is taken for every row read and every object written.
#define XXH_INLINE_ALL
#include <xxhash.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <thread>
#include <unordered_set>

#include "phone/foundation/Logger.h"
#include "phone/store/FileHeader.h"
#include "phone/store/SQLiteSupport.h"
#include "phone/store/StoreLayout.h"
#include "phone/store/StoreSalvage.h"

namespace phone {

using detail::ObjectAccess;
using detail::ObjectState;
using detail::quoteId;
using detail::sqlType;
using detail::Value;
using detail::ValueView;

namespace {

Value typeDefault(PropertyType t) {
    switch (t) {
        case PropertyType::Bool:
        case PropertyType::Int: return int64_t(0);
        case PropertyType::Double:
        case PropertyType::Date: return 0.0;
        case PropertyType::String: return std::string();
        case PropertyType::Json: return std::string("null");
        case PropertyType::Data: return Data();
        default: return Value();
    }
}

// Reads a column in the form the property's accessor produces (for the migration's comparison of
// old and new values), even when an older schema stored another storage class.
Value readColumn(sqlite3_stmt* st, int col, const Property& p) {
    int ct = sqlite3_column_type(st, col);
    if (ct == SQLITE_NULL) {
        if (p.optional || p.type == PropertyType::Link) return Value();
        return typeDefault(p.type);
    }
    switch (p.type) {
        case PropertyType::Bool: return int64_t(sqlite3_column_int64(st, col) != 0 ? 1 : 0);
        case PropertyType::Int:
        case PropertyType::Link: return static_cast<int64_t>(sqlite3_column_int64(st, col));
        case PropertyType::Double:
        case PropertyType::Date: return sqlite3_column_double(st, col);
        case PropertyType::String: {
            auto s = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
            return std::string(s, static_cast<size_t>(sqlite3_column_bytes(st, col)));
        }
        case PropertyType::Json: {
            auto s = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
            return detail::jsonFromText(std::string(s, static_cast<size_t>(sqlite3_column_bytes(st, col)))).dump();
        }
        case PropertyType::Data: {
            auto b = static_cast<const uint8_t*>(sqlite3_column_blob(st, col));
            return Data(b, b + sqlite3_column_bytes(st, col));
        }
        case PropertyType::List: break;
    }
    return Value();
}

void columnViewOther(sqlite3_stmt* st, int col, const Property& p, ValueView& v);

// The column as the property's loader takes it, in place: NULL in a column that is not optional
// reads as the type's default, as readColumn does. Inline for the common columns (numbers and
// text that are not optional), the rest out of line: a scan reads every column of every match.
inline void columnView(sqlite3_stmt* st, int col, const Property& p, ValueView& v) {
    // Without the storage class asked first where NULL reads as the default anyway: SQLite gives
    // 0 for a NULL number and no pointer for NULL text.
    if (!p.optional) {
        switch (p.type) {
            case PropertyType::Bool:
            case PropertyType::Int: v.setInt(sqlite3_column_int64(st, col)); return;
            case PropertyType::Double:
            case PropertyType::Date: v.setReal(sqlite3_column_double(st, col)); return;
            case PropertyType::String: {
                // One look-up of the column, then its text and length from the value: a
                // sqlite3_column_* call per part would look the column up (and check the
                // connection's state) twice. The connection is only used from this thread.
                sqlite3_value* cv = sqlite3_column_value(st, col);
                auto s = reinterpret_cast<const char*>(sqlite3_value_text(cv));
                if (s) v.setText(s, static_cast<size_t>(sqlite3_value_bytes(cv)));
                else v.setText("", 0);
                return;
            }
            default: break;
        }
    }
    columnViewOther(st, col, p, v);
}

void columnViewOther(sqlite3_stmt* st, int col, const Property& p, ValueView& v) {
    if (!p.optional) {
        switch (p.type) {
            case PropertyType::Json: {
                auto s = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
                if (!s) v.setText("null", 4);
                else v.setText(s, static_cast<size_t>(sqlite3_column_bytes(st, col)));
                return;
            }
            case PropertyType::Data: {
                const void* b = sqlite3_column_blob(st, col);
                v.setBlob(b, b ? static_cast<size_t>(sqlite3_column_bytes(st, col)) : 0);
                return;
            }
            default: break;  // links: NULL is no link
        }
    }
    if (sqlite3_column_type(st, col) == SQLITE_NULL) {
        if (p.optional || p.type == PropertyType::Link) {
            v.setNull();
            return;
        }
        switch (p.type) {
            case PropertyType::Bool:
            case PropertyType::Int: v.setInt(0); return;
            case PropertyType::Double:
            case PropertyType::Date: v.setReal(0); return;
            case PropertyType::String: v.setText("", 0); return;
            case PropertyType::Json: v.setText("null", 4); return;
            case PropertyType::Data: v.setBlob(nullptr, 0); return;
            default: v.setNull(); return;
        }
    }
    switch (p.type) {
        case PropertyType::Bool:
        case PropertyType::Int:
        case PropertyType::Link: v.setInt(sqlite3_column_int64(st, col)); return;
        case PropertyType::Double:
        case PropertyType::Date: v.setReal(sqlite3_column_double(st, col)); return;
        case PropertyType::String:
        case PropertyType::Json: {
            auto s = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
            v.setText(s, static_cast<size_t>(sqlite3_column_bytes(st, col)));
            return;
        }
        case PropertyType::Data: {
            const void* b = sqlite3_column_blob(st, col);
            v.setBlob(b, static_cast<size_t>(sqlite3_column_bytes(st, col)));
            return;
        }
        case PropertyType::List: break;
    }
    v.setNull();
}

// Binds a view without copying: what it points at outlives the statement's step.
void bindView(sqlite3_stmt* st, int index, const ValueView& v) {
    switch (v.kind) {
        case 1: sqlite3_bind_int64(st, index, v.i); break;
        case 2: sqlite3_bind_double(st, index, v.d); break;
        case 3: sqlite3_bind_text(st, index, v.size ? static_cast<const char*>(v.data) : "", static_cast<int>(v.size), SQLITE_STATIC); break;
        case 4: sqlite3_bind_blob(st, index, v.size ? v.data : "", static_cast<int>(v.size), SQLITE_STATIC); break;
        default: sqlite3_bind_null(st, index); break;
    }
}

// The identity map of one record type: row id -> the object while anyone holds it. Open
// addressing with linear probing, so a row costs no node of its own; entries whose object is gone
// stay until sweep(). raw is the object while obj has not expired (never read after), and marks
// a used slot. Nothing may change the map while forEach runs.
class ObjectStoreLiveMap {
public:
    struct Slot {
        int64_t row = 0;
        Object* raw = nullptr;
        std::weak_ptr<Object> obj;
    };

    size_t size() const { return count_; }

    Slot* find(int64_t row) {
        if (count_ == 0) return nullptr;
        for (size_t i = home(row);; i = (i + 1) & mask_) {
            Slot& s = slots_[i];
            if (!s.raw) return nullptr;
            if (s.row == row) return &s;
        }
    }

    void set(int64_t row, const std::shared_ptr<Object>& o) {
        // At most half full; fourfold past 1,024 slots. Neighbouring rows share runs of slots
        // (home()), so a fuller table makes runs meet and probes long: doubling instead measured
        // no faster in a scan of 50,000 matches and slower in a sync of 30 years of history.
        if ((count_ + 1) * 2 > slots_.size()) rehash(std::max<size_t>(16, slots_.size() * (slots_.size() >= 1024 ? 4 : 2)));
        for (size_t i = home(row);; i = (i + 1) & mask_) {
            Slot& s = slots_[i];
            if (!s.raw) {
                s.row = row;
                ++count_;
            } else if (s.row != row) {
                continue;
            }
            s.raw = o.get();
            s.obj = o;
            return;
        }
    }

    void erase(int64_t row) {
        if (count_ == 0) return;
        size_t hole = home(row);
        while (true) {
            if (!slots_[hole].raw) return;
            if (slots_[hole].row == row) break;
            hole = (hole + 1) & mask_;
        }
        // Backward shift: the entries after the hole that may live in it move up, so that probing
        // never meets a gap before an entry.
        for (size_t j = (hole + 1) & mask_; slots_[j].raw; j = (j + 1) & mask_) {
            size_t h = home(slots_[j].row);
            bool homeBetween = hole <= j ? (h > hole && h <= j) : (h > hole || h <= j);
            if (!homeBetween) {
                slots_[hole] = std::move(slots_[j]);
                hole = j;
            }
        }
        slots_[hole].raw = nullptr;
        slots_[hole].obj.reset();
        --count_;
    }

    template <class F>
    void forEach(F&& f) {
        for (auto& s : slots_)
            if (s.raw) f(s);
    }

    // Forgets the entries whose object is gone, and gives their memory back.
    void sweep() {
        size_t alive = 0;
        for (auto& s : slots_)
            if (s.raw && !s.obj.expired()) ++alive;
        size_t cap = 16;
        while (cap < alive * 2 + 2) cap *= 2;
        rehash(cap, true);
    }

    void clear() {
        slots_.clear();
        count_ = 0;
        mask_ = 0;
    }

private:
    size_t home(int64_t row) const {
        // Runs of 16 neighbouring rows keep their order (walks over rows loaded or added together
        // then visit objects made together, mostly neighbours in memory, and a query's matches
        // look up slots that follow each other, 512 bytes a run, which the cache fetches ahead
        // instead of missing on each: with runs of 8, one miss a match in a scan of a big
        // table); the runs themselves are spread, so rows in strides do not pile up on one slot.
        uint64_t run = (static_cast<uint64_t>(row) >> 4) * 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>((run ^ (run >> 31)) << 4 | (static_cast<uint64_t>(row) & 15)) & mask_;
    }
    void rehash(size_t cap, bool dropExpired = false) {
        std::vector<Slot> old = std::move(slots_);
        slots_.clear();
        slots_.resize(cap);
        mask_ = cap - 1;
        count_ = 0;
        for (auto& s : old) {
            if (!s.raw || (dropExpired && s.obj.expired())) continue;
            size_t i = home(s.row);
            while (slots_[i].raw) i = (i + 1) & mask_;
            slots_[i] = std::move(s);
            ++count_;
        }
    }

    std::vector<Slot> slots_;
    size_t count_ = 0;
    size_t mask_ = 0;
};

// The control blocks of the objects the store builds from rows, kept by each thread for the next
// ones instead of given back to malloc and asked for again: a query that runs again lets go of
// the objects of its last run and makes as many new ones. Bounded, so that a scan of a big table
// keeps no more than a few hundred kilobytes; given back when the thread ends. One pool a block
// size, so that every block it keeps fits whatever asks it.
class LoadedBlockPool {
public:
    static constexpr size_t kKeep = 4096;

    template <size_t Bytes>
    static LoadedBlockPool& of() {
        // Trivially destructible, so still usable once its closer has run: a block let go later
        // in the thread's end (an object a static holds) goes back to malloc.
        thread_local LoadedBlockPool pool;
        thread_local Closer closer{&pool};
        return pool;
    }

    void* get(size_t bytes) {
        if (!head_) return ::operator new(bytes);
        Node* n = head_;
        head_ = n->next;
        --count_;
        return n;
    }
    void put(void* p) {
        if (closed_ || count_ >= kKeep) return ::operator delete(p);
        auto n = static_cast<Node*>(p);
        n->next = head_;
        head_ = n;
        ++count_;
    }

private:
    struct Node {
        Node* next;
    };
    struct Closer {
        LoadedBlockPool* pool;
        ~Closer() {
            while (pool->head_) {
                Node* next = pool->head_->next;
                ::operator delete(pool->head_);
                pool->head_ = next;
            }
            pool->count_ = 0;
            pool->closed_ = true;
        }
    };
    Node* head_ = nullptr;
    size_t count_ = 0;
    bool closed_ = false;
};

template <class U>
struct LoadedBlockAllocator {
    using value_type = U;
    LoadedBlockAllocator() = default;
    template <class V>
    LoadedBlockAllocator(const LoadedBlockAllocator<V>&) noexcept {}
    U* allocate(size_t n) {
        static_assert(sizeof(U) >= sizeof(void*) && alignof(U) <= alignof(std::max_align_t), "a block holds its pool's link");
        if (n != 1) return std::allocator<U>().allocate(n);
        return static_cast<U*>(LoadedBlockPool::of<sizeof(U)>().get(sizeof(U)));
    }
    void deallocate(U* p, size_t n) noexcept {
        if (n != 1) return std::allocator<U>().deallocate(p, n);
        LoadedBlockPool::of<sizeof(U)>().put(p);
    }
    template <class V>
    bool operator==(const LoadedBlockAllocator<V>&) const noexcept { return true; }
    template <class V>
    bool operator!=(const LoadedBlockAllocator<V>&) const noexcept { return false; }
};

// Copies the write-ahead log into the database file on a thread and connection of its own, once
// the log has grown past SQLite's usual threshold, so that the commits of the main thread do not
// pay for it (a sync of years of history writes thousands of pages). Passive: it never waits for
// or blocks the store's reads and writes. Without its connection the store checkpoints itself.
class ObjectStoreCheckpointer {
public:
    static constexpr int kPages = 1000;

    explicit ObjectStoreCheckpointer(std::string path) : path_(std::move(path)) {}
    ~ObjectStoreCheckpointer() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        if (thread_.joinable()) thread_.join();
    }
    ObjectStoreCheckpointer(const ObjectStoreCheckpointer&) = delete;
    ObjectStoreCheckpointer& operator=(const ObjectStoreCheckpointer&) = delete;

    // False when there is no connection to do it with.
    bool request() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (failed_) return false;
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
        pending_ = true;
        wake_.notify_one();
        return true;
    }

private:
    void run() {
        sqlite3* db = nullptr;
        if (detail::openConnection(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX) != SQLITE_OK) {
            sqlite3_close_v2(db);
            std::lock_guard<std::mutex> lock(mutex_);
            failed_ = true;
            return;
        }
        // A connection learns that the file keeps a log only once it has read it.
        sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr);
        std::unique_lock<std::mutex> lock(mutex_);
        while (true) {
            wake_.wait(lock, [this] { return pending_ || stopping_; });
            if (stopping_) break;
            pending_ = false;
            lock.unlock();
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            lock.lock();
        }
        lock.unlock();
        sqlite3_close_v2(db);
    }

    std::string path_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::thread thread_;
    bool pending_ = false, stopping_ = false, failed_ = false;
};

int objectStoreWalHook(void* checkpointer, sqlite3* db, const char*, int pages) {
    if (pages >= ObjectStoreCheckpointer::kPages &&
        (!checkpointer || !static_cast<ObjectStoreCheckpointer*>(checkpointer)->request()))
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return SQLITE_OK;
}

}  // namespace

// Per record type: its table, statements and live objects.
struct TypeInfo {
    const Schema* schema = nullptr;
    std::string table;                      // quoted table name
    std::vector<int> columns;               // property indices stored as columns
    std::vector<int> lists;                 // property indices of lists
    std::vector<std::string> listTables;    // quoted, parallel to lists
    std::vector<TypeInfo*> columnTargets;   // per column: the linked type, or nullptr
    std::vector<const detail::PropertyAccess*> columnAccess;  // per column: its accessor
    // Per column: how a row's value is read into its member and its fingerprint, worked out once
    // from the declaration so that reading a row looks nothing up (a scan reads every column of
    // every match).
    struct ColumnRead {
        enum How : uint8_t { Int, Real, Text, Other };
        How how = Other;
        detail::RowFingerprint fingerprint = detail::RowFingerprint::Member;
        const detail::PropertyAccess* access = nullptr;
        const Property* prop = nullptr;
    };
    std::vector<ColumnRead> reads;
    std::vector<TypeInfo*> listTargets;     // per list: the element type
    int pkColumn = -1;                      // index into columns
    bool hasLinks = false;
    std::string insertSql, updateSql, selectSql, selectByIdSql, pkLookupSql;
    std::string insertRowsSql;              // kInsertRows rows a statement (see insertRows)
    std::unique_ptr<detail::Statement> insertStmt, updateStmt, selectByIdStmt, pkLookupStmt, insertRowsStmt;
    std::string columnList;                 // t0."a", t0."b", ...
    ObjectStoreLiveMap live;
    size_t sweepAt = 256;
    struct Incoming {
        TypeInfo* from;
        int index;  // into from->columns (links) or from->lists (lists)
    };
    std::vector<Incoming> incomingLinks, incomingLists;

    const Property& columnProp(size_t i) const { return schema->properties()[columns[i]]; }
    const Property& listProp(size_t i) const { return schema->properties()[lists[i]]; }
};

class ObjectStore::Impl {
public:
    Impl(ObjectStore& s, StoreConfiguration c) : self(s), config(std::move(c)) {}
    ~Impl() {
        mapAdded();
        for (auto& t : types)
            t->live.forEach([](ObjectStoreLiveMap::Slot& slot) {
                if (slot.obj.expired()) return;
                auto& st = ObjectAccess::state(*slot.raw);
                st.store = nullptr;
                st.invalidated = true;
            });
        if (inWrite && db) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        cache.reset();
        checkpointer.reset();  // first: the store's own connection, closed last, empties the log
        if (db) sqlite3_close_v2(db);
    }

    ObjectStore& self;
    StoreConfiguration config;
    sqlite3* db = nullptr;
    std::unique_ptr<detail::StatementCache> cache;
    std::unique_ptr<ObjectStoreCheckpointer> checkpointer;
    std::vector<std::unique_ptr<TypeInfo>> types;
    std::unordered_map<const Schema*, TypeInfo*> bySchema;
    std::unordered_map<std::string, TypeInfo*> byName;
    bool inWrite = false;
    int writeDepth = 0;
    // Told once of the first damage an operation meets (see setDamageHandler).
    std::function<void(const std::string&)> damageHandler;
    bool damageReported = false;
    // For an error of an operation on the open file: true when it is damage and a handler has
    // taken it (told once); the caller then answers as if nothing matched.
    bool takeDamage(const Exception& e) {
        if (e.error().domain != kStoreErrorDomain || e.error().code != static_cast<int64_t>(StoreError::Corrupt)) return false;
        if (!damageHandler) return false;
        if (!damageReported) {
            damageReported = true;
            auto handler = damageHandler;  // the handler may let go of the store
            handler(e.error().message);
        }
        return true;
    }
    std::vector<std::shared_ptr<Object>> added, removed;
    // The objects a write inserted (indices into added) that are not in their identity map yet:
    // most are let go before the commit, and those never need an entry. Whatever looks into the
    // maps during the write puts them there first (mapAdded); the commit keeps the ones still held.
    //
    // An object inserted into a table without links has no fingerprint yet: its entry keeps the
    // encoding of the row as inserted (in insertBytes), and the checks before the object is let
    // go or at the commit compare the members' encoding with it, byte for byte. Most inserted
    // objects are let go unchanged and never need a fingerprint; one is taken from the bytes
    // when the object goes into its map (mapAdded, or kept by the commit).
    struct Unmapped {
        TypeInfo* type;
        size_t index;                // into added
        size_t bytesAt = 0;          // its row as inserted, in insertBytes
        size_t bytesLen = kHashed;   // kHashed: the object has its fingerprint
    };
    static constexpr size_t kHashed = SIZE_MAX;
    std::vector<Unmapped> unmapped;
    std::vector<char> insertBytes;
    size_t insertBytesUsed = 0;
    // Gives every inserted object that has none its fingerprint, from its row as inserted.
    void takePendingFingerprints() {
        for (auto& u : unmapped) {
            if (u.bytesLen == kHashed) continue;
            auto& st = ObjectAccess::state(*added[u.index]);
            if (!st.hasFingerprint) {
                hashBytes(insertBytes.data() + u.bytesAt, u.bytesLen, st.fingerprint);
                st.hasFingerprint = true;
            }
            u.bytesLen = kHashed;
        }
        insertBytesUsed = 0;
    }
    // Whether an inserted object's members differ from its row as inserted (or last written).
    bool changedSinceInsert(const Unmapped& u) {
        Object& o = *added[u.index];
        if (u.bytesLen == kHashed || ObjectAccess::state(o).hasFingerprint) return isChanged(*u.type, o);
        TypeInfo& t = *u.type;
        Views v(*this, t.columns.size());
        columnViews(t, o, v.v);
        const size_t len = encodeRow(v.v, t.columns.size(), fingerprintBytes, 0);
        return len != u.bytesLen || std::memcmp(fingerprintBytes.data(), insertBytes.data() + u.bytesAt, len) != 0;
    }
    // An inserted object that nobody else holds can no longer change: once its members still
    // match the row as inserted, the write lets go of it rather than keeping it to the commit, so
    // a long batch of inserts keeps a few objects alive, not all of them. Looked at in small
    // batches before the next add, each object once: added[letGoFrom..] are the ones not looked
    // at yet. Small, so that what is let go is freed a few at a time, and the next objects the
    // caller makes reuse that memory while it is still in the cache and the allocator's fast lists.
    static constexpr size_t kLetGoBatch = 8;
    size_t letGoFrom = 0;
    void letGoOfUnheld();
    // Every managed object seen during a write is held until it ends: the identity map only
    // watches, so a record changed and then let go before the commit would lose its change.
    std::vector<std::shared_ptr<Object>> pinned;
    uint64_t version = 1;
    uint64_t storedVersion = 0;
    std::unordered_map<TypeInfo*, std::set<std::string>> oldColumns;  // during a migration
    // Fingerprints are never stored: a seed of this store's own keeps crafted values from
    // colliding on purpose.
    uint64_t fingerprintSeed = std::random_device{}() * 0x100000001B3ull ^ std::random_device{}();
    std::vector<char> fingerprintBytes;
    std::vector<std::vector<ValueView>> spareViews;

    // --- Set-up
    void registerTypes();
    void openFile();
    bool checked = false;  // the file passed the opening's checks
    void checkHeader();
    void checkFile();
    void prepareSchema();
    std::set<std::string> tableColumns(const std::string& table);
    bool tableExists(const std::string& table);
    void createTable(TypeInfo& t, const std::string& name);
    void createListTables(TypeInfo& t);
    void createIndexes(TypeInfo& t);
    void rebuildTable(TypeInfo& t);

    // --- Helpers
    TypeInfo& info(const Schema& s) {
        // Batches add or read one type after another: the last type found answers without a look-up.
        if (&s == lastSchema) return *lastInfo;
        auto it = bySchema.find(&s);
        if (it == bySchema.end())
            throwStoreError(StoreError::UnknownType,
                            "record type " + s.className() + " is not in the store's configuration (StoreConfiguration::types)");
        lastSchema = &s;
        lastInfo = it->second;
        return *it->second;
    }
    const Schema* lastSchema = nullptr;
    TypeInfo* lastInfo = nullptr;
    TypeInfo& infoOf(const Object& o) {
        const Schema& s = o.objectSchema();
        if (std::type_index(typeid(o)) != s.type())
            throwStoreError(StoreError::InvalidSchema, std::string("an object of class ") + typeid(o).name() +
                                                           " reports the schema of " + s.className() +
                                                           ": declare PHONE_RECORD and schema() in that class");
        return info(s);
    }
    void requireWrite(const char* op) {
        if (!inWrite)
            throwStoreError(StoreError::NotInWriteTransaction,
                            std::string(op) + " outside a write transaction: wrap it in store.write([&]{ ... })");
    }
    detail::StatementCache::Lease stmt(const std::string& sql) { return cache->get(sql); }

    void linkView(const std::shared_ptr<Object>& target, ValueView& v) {
        if (!target) return v.setNull();
        const auto& st = ObjectAccess::state(*target);
        if (st.store == &self) return v.setInt(st.rowId);
        if (st.invalidated) return v.setNull();
        v.setInt(-1);  // unmanaged: must be added
    }
    // The views of one object's columns, from a pool: writes nest (a link's target is added
    // while its owner is written).
    struct Views {
        Impl& impl;
        std::vector<ValueView> v;
        Views(Impl& i, size_t n) : impl(i) {
            if (!i.spareViews.empty()) {
                v = std::move(i.spareViews.back());
                i.spareViews.pop_back();
            }
            v.resize(n);
        }
        ~Views() { impl.spareViews.push_back(std::move(v)); }
        Views(const Views&) = delete;
        Views& operator=(const Views&) = delete;
    };
    void columnViews(TypeInfo& t, const Object& o, std::vector<ValueView>& v) { columnViews(t, o, v.data()); }
    void columnViews(TypeInfo& t, const Object& o, ValueView* out) {
        const void* p = t.schema->cast(o);
        const size_t n = t.columns.size();
        for (size_t i = 0; i < n; ++i) {
            if (t.columnTargets[i]) linkView(t.columnAccess[i]->link(p), out[i]);
            else t.columnAccess[i]->view(p, out[i]);
        }
    }
    // The fingerprint of column values: XXH3's 128-bit hash of an encoding that tells every
    // sequence of values apart (a tag per value, numbers as their 8 bytes, text and bytes after
    // their length). Two different rows share one only by a 128-bit collision, which is
    // practically impossible, so an equal fingerprint is taken as an unchanged object.
    void fingerprintOf(const std::vector<ValueView>& v, size_t n, uint64_t out[2]) {
        const size_t len = encodeRow(v, n, fingerprintBytes, 0);
        hashBytes(fingerprintBytes.data(), len, out);
    }
    // The encoding the fingerprint hashes, written into b at `at` (b grows as needed). Answers
    // its length.
    static size_t encodeRow(const std::vector<ValueView>& v, size_t n, std::vector<char>& b, size_t at) {
        return encodeRow(v.data(), n, b, at);
    }
    static size_t encodeRow(const ValueView* v, size_t n, std::vector<char>& b, size_t at) {
        const size_t start = at;
        for (size_t i = 0; i < n; ++i) at = appendEncoded(b, at, v[i]);
        return at - start;
    }
    // One value of that encoding, written into b at `at`: its tag and one 8-byte word (the
    // number, the length of text or bytes, 0 for NULL), then the text or bytes. Answers the end.
    static size_t appendEncoded(std::vector<char>& b, size_t at, const ValueView& x) {
        const size_t bytes = encodedBytes(x);
        if (b.size() < at + 9 + bytes) b.resize((at + 9 + bytes) * 2 + 256);
        return at + encodeInto(b.data() + at, x, bytes);
    }
    // The text or bytes that follow a value's 9 bytes in the encoding.
    static size_t encodedBytes(const ValueView& x) { return x.kind >= 3 ? x.size : 0; }
    // Writes one value of the encoding at w, which has room for it (9 + bytes); answers its length.
    static size_t encodeInto(char* w, const ValueView& x, size_t bytes) {
        const int kind = x.kind;
        uint64_t word = 0;
        if (kind == 2) std::memcpy(&word, &x.d, 8);
        else if (kind == 1) word = static_cast<uint64_t>(x.i);
        else if (kind >= 3) word = x.size;
        w[0] = static_cast<char>(kind);
        std::memcpy(w + 1, &word, 8);
        if (bytes) std::memcpy(w + 9, x.data, bytes);
        return 9 + bytes;
    }
    void hashBytes(const char* p, size_t len, uint64_t out[2]) const {
        XXH128_hash_t h = XXH3_128bits_withSeed(p, len, fingerprintSeed);
        out[0] = h.low64;
        out[1] = h.high64;
    }
    // Takes the object's members as what its row holds.
    void takeFingerprint(TypeInfo& t, Object& o) {
        Views v(*this, t.columns.size());
        columnViews(t, o, v.v);
        auto& st = ObjectAccess::state(o);
        fingerprintOf(v.v, t.columns.size(), st.fingerprint);
        st.hasFingerprint = true;
    }
    std::vector<int64_t> listRows(TypeInfo& t, const Object& o, size_t li, bool* pending) {
        std::vector<int64_t> rows;
        for (const auto& e : t.listProp(li).access->list(t.schema->cast(o))) {
            if (!e) continue;
            const auto& st = ObjectAccess::state(*e);
            if (st.store == &self) rows.push_back(st.rowId);
            else if (!st.invalidated && pending) *pending = true;
        }
        return rows;
    }
    bool isChanged(TypeInfo& t, const Object& o) {
        const auto& st = ObjectAccess::state(o);
        if (!st.hasFingerprint) return true;
        {
            Views v(*this, t.columns.size());
            columnViews(t, o, v.v);
            uint64_t now[2];
            fingerprintOf(v.v, t.columns.size(), now);
            if (now[0] != st.fingerprint[0] || now[1] != st.fingerprint[1]) return true;
        }
        for (size_t li = 0; li < t.lists.size(); ++li) {
            bool pending = false;
            if (listRows(t, o, li, &pending) != st.listSnapshot[li] || pending) return true;
        }
        return false;
    }
    // The row ids a loaded row's links hold, one per column (nullopt for none and non-links),
    // until resolveLinks sets the members.
    using LinkRows = std::vector<std::optional<int64_t>>;
    struct PendingLinks {
        TypeInfo* type;
        std::shared_ptr<Object> object;
        LinkRows rows;
    };

    // --- Rows
    std::shared_ptr<Object> add(const std::shared_ptr<Object>& obj, bool update);
    // Adds each object as add(obj, false) does, the unmanaged ones of types without links or
    // lists kInsertRows rows a statement: a statement of one row pays SQLite's start, a cursor on
    // the table and on each index, and its end again for every row (a card's row has five
    // indexes, and a sync of years writes tens of thousands). With letGo, the objects that only
    // `objs` holds are not kept for the commit: nothing can change them.
    void addAll(const std::vector<std::shared_ptr<Object>>& objs, bool letGo);
    static constexpr size_t kInsertRows = 16;
    void insertRows(TypeInfo& t, const std::shared_ptr<Object>* const* objs, bool letGo);
    // What an insert leaves on a new row's object of a type without links (see add).
    void inserted(TypeInfo& t, const std::shared_ptr<Object>& obj, int64_t row, const ValueView* values, bool letGo);
    void writeObject(TypeInfo& t, const std::shared_ptr<Object>& obj, bool cascadeUpdate);
    void writeLists(TypeInfo& t, Object& o);
    int64_t lookupPrimaryKey(TypeInfo& t, const Value& key);
    void remove(const std::shared_ptr<Object>& obj);
    void removeAllOf(TypeInfo& t);
    void detachLinksTo(TypeInfo& t, int64_t rowId);
    // Writes the changed objects. committing: the inserted objects not in their map yet are
    // checked where they are, and stay out of it.
    void flush(bool committing = false);
    void mapAdded() {
        takePendingFingerprints();
        for (auto& u : unmapped) u.type->live.set(ObjectAccess::state(*added[u.index]).rowId, added[u.index]);
        unmapped.clear();
    }
    void sweep(TypeInfo& t);

    // Loads the row's values into a new or existing object (its fingerprint too, for a type
    // without links). Links and lists are resolved afterwards by resolveLinks, once no statement
    // is stepping, which takes the fingerprint.
    void readRow(TypeInfo& t, Object& o, sqlite3_stmt* st, int firstColumn, LinkRows* links);
    void resolveLinks(TypeInfo& t, Object& o, const LinkRows& links);
    std::shared_ptr<Object> objectByRowId(TypeInfo& t, int64_t rowId);
    bool reload(TypeInfo& t, const std::shared_ptr<Object>& o);
    void reloadAllLive();
    // The caller maps the write's inserted objects first (mapAdded): once for all of a query's rows.
    std::shared_ptr<Object> materialize(TypeInfo& t, sqlite3_stmt* st, std::vector<PendingLinks>& pending);
    // Deletes an object the store built from a row, once its last holder lets go: the identity
    // map's entry lets go of it first, so that its memory (and its control block) is freed with
    // it. Kept by the map, the memory of every object a query made would stay until the row is
    // read again, in between the memory of their texts, which the allocator could then not merge.
    // Only resets an entry in place: runs safely while the map is walked.
    struct LoadedDeleter {
        TypeInfo* type;  // read only while the object's store is open, which keeps it
        void operator()(Object* o) const noexcept;
    };

    // --- Transactions
    void begin();
    void commit();
    void rollback();
    // A file opened on a read-only folder keeps a read-only connection after the folder takes
    // writes again: before a write the connection is opened anew, so it can write when it may.
    void reopenIfReadOnly();
};

// ---------------------------------------------------------------------------------------------
// Set-up

void ObjectStore::Impl::registerTypes() {
    std::vector<const Schema*> pending = config.types;
    for (size_t i = 0; i < pending.size(); ++i) {
        const Schema* s = pending[i];
        if (!s || bySchema.count(s)) continue;
        if (!s->isStorable())
            throwStoreError(StoreError::InvalidSchema, s->className() + " does not derive from phone::Object and cannot be stored");
        if (byName.count(s->className()))
            throwStoreError(StoreError::InvalidSchema, "two record types named " + s->className());
        auto t = std::make_unique<TypeInfo>();
        t->schema = s;
        t->table = quoteId(s->className());
        const auto& props = s->properties();
        for (size_t p = 0; p < props.size(); ++p) {
            if (props[p].isColumn()) {
                // A property of a later version than the store's is not stored (an older app's file).
                if (props[p].addedIn <= config.schemaVersion) t->columns.push_back(static_cast<int>(p));
            } else {
                t->lists.push_back(static_cast<int>(p));
            }
            if (props[p].target) {
                t->hasLinks = true;
                pending.push_back(&props[p].target());  // linked types are stored too
            }
        }
        bySchema[s] = t.get();
        byName[s->className()] = t.get();
        types.push_back(std::move(t));
    }
    for (auto& tp : types) {
        TypeInfo& t = *tp;
        const auto& props = t.schema->properties();
        std::string cols, qs, sets, sel;
        for (size_t i = 0; i < t.columns.size(); ++i) {
            const Property& p = props[t.columns[i]];
            std::string q = quoteId(p.name);
            cols += (i ? ", " : "") + q;
            qs += i ? ", ?" : "?";
            sets += (i ? ", " : "") + q + " = ?";
            sel += ", t0." + q;
            if (p.primaryKey) t.pkColumn = static_cast<int>(i);
            t.columnTargets.push_back(p.target ? bySchema.at(&p.target()) : nullptr);
            t.columnAccess.push_back(p.access.get());
            TypeInfo::ColumnRead r;
            r.access = p.access.get();
            r.prop = &p;
            r.fingerprint = p.rowFingerprint;
            // As columnView reads them: numbers and text that are not optional in place.
            if (!p.optional) {
                switch (p.type) {
                    case PropertyType::Bool:
                    case PropertyType::Int: r.how = TypeInfo::ColumnRead::Int; break;
                    case PropertyType::Double:
                    case PropertyType::Date: r.how = TypeInfo::ColumnRead::Real; break;
                    case PropertyType::String: r.how = TypeInfo::ColumnRead::Text; break;
                    default: break;
                }
            }
            t.reads.push_back(r);
            if (p.target) bySchema.at(&p.target())->incomingLinks.push_back({&t, static_cast<int>(i)});
        }
        for (size_t i = 0; i < t.lists.size(); ++i) {
            const Property& p = props[t.lists[i]];
            t.listTables.push_back(quoteId(detail::listTableName(*t.schema, p)));
            t.listTargets.push_back(bySchema.at(&p.target()));
            bySchema.at(&p.target())->incomingLists.push_back({&t, static_cast<int>(i)});
        }
        t.columnList = "t0.\"_id\"" + sel;
        t.insertSql = t.columns.empty() ? "INSERT INTO " + t.table + " DEFAULT VALUES"
                                        : "INSERT INTO " + t.table + " (" + cols + ") VALUES (" + qs + ")";
        // OR FAIL: a refused row leaves the rows before it stored, as a loop of adds would, and
        // the statement needs no journal of its own to take back its earlier rows (which wrote a
        // copy of every page it changed to a temporary file).
        if (!t.columns.empty()) {
            t.insertRowsSql = "INSERT OR FAIL INTO " + t.table + " (" + cols + ") VALUES (" + qs + ")";
            for (size_t r = 1; r < kInsertRows; ++r) t.insertRowsSql += ", (" + qs + ")";
        }
        // With a primary key the row must still hold it: an update that finds no row tells of a
        // changed key (see writeObject).
        t.updateSql = t.columns.empty() ? "" : "UPDATE " + t.table + " SET " + sets + " WHERE \"_id\" = ?";
        if (!t.updateSql.empty() && t.pkColumn >= 0) t.updateSql += " AND " + quoteId(t.columnProp(t.pkColumn).name) + " = ?";
        t.selectSql = "SELECT " + t.columnList + " FROM " + t.table + " t0";
        t.selectByIdSql = t.selectSql + " WHERE t0.\"_id\" = ?";
        if (t.pkColumn >= 0)
            t.pkLookupSql = "SELECT \"_id\" FROM " + t.table + " WHERE " + quoteId(t.columnProp(t.pkColumn).name) + " = ?";
    }
}

void ObjectStore::Impl::openFile() {
    // Reading the schema fails at once for a file that is not a database, and after the busy
    // timeout for one another connection keeps locked. On a full disk or a read-only folder the
    // log's shared index file cannot be made (an I/O error, or "cannot open"): the file is then opened in exclusive locking mode, which keeps that index
    // in memory, and on a read-only folder without a log file, as an unchanging file. Its data
    // can be read (and, but for the last way, written once there is room) instead of there being
    // no database at all; a read-only connection is opened anew before a write (begin()).
    enum class Mode { Shared, Exclusive, Immutable };
    int rc = SQLITE_OK;
    Mode mode = Mode::Shared;
    for (Mode m : {Mode::Shared, Mode::Exclusive, Mode::Immutable}) {
        if (db) sqlite3_close_v2(db);
        db = nullptr;
        mode = m;
        if (m == Mode::Immutable) {
            std::error_code ec;
            if (std::filesystem::exists(config.path + "-wal", ec)) break;  // its changes would be missed
            const std::string uri = detail::fileUri(config.path) + "?immutable=1";
            rc = detail::openConnection(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX);
        } else {
            rc = detail::openConnection(config.path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX);
        }
        if (rc != SQLITE_OK) {
            std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
            if (db) sqlite3_close_v2(db);
            db = nullptr;
            throwStoreError(StoreError::OpenFailed, "cannot open the database " + config.path + " (" + msg + ")");
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, config.busyTimeoutMs);
        // Until the file is checked, its log stays its own: closing the connection would copy
        // the log's pages into the file, a write into a file that may be damaged, or a newer
        // app's, which is put back as that app left it.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, checked ? 0 : 1, nullptr);
        if (m == Mode::Exclusive) detail::exec(db, "PRAGMA locking_mode = EXCLUSIVE", "opening " + config.path);
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        if ((rc & 0xff) != SQLITE_IOERR && (rc & 0xff) != SQLITE_CANTOPEN) break;
    }
    if (rc != SQLITE_OK) detail::throwSQLite(db, rc, "opening " + config.path);
    cache = std::make_unique<detail::StatementCache>(db);
    // Takes the place of SQLite's own checkpoint after a commit; an exclusive connection does its
    // own (no other connection may read the file).
    if (mode == Mode::Shared) checkpointer = std::make_unique<ObjectStoreCheckpointer>(config.path);
    sqlite3_wal_hook(db, objectStoreWalHook, checkpointer.get());
    if (mode == Mode::Immutable) return;
    detail::exec(db, "PRAGMA journal_mode = WAL", "opening " + config.path);
    // What is deleted is gone from the file: a salvage, reading pages without the schema, finds
    // no deleted row on a freed page.
    detail::exec(db, "PRAGMA secure_delete = ON", "opening " + config.path);
    detail::exec(db, "PRAGMA synchronous = NORMAL", "opening " + config.path);
}

void ObjectStore::Impl::reopenIfReadOnly() {
    if (!db || sqlite3_db_readonly(db, "main") != 1) return;
    for (auto& t : types) {
        t->insertStmt.reset();
        t->updateStmt.reset();
        t->selectByIdStmt.reset();
        t->pkLookupStmt.reset();
        t->insertRowsStmt.reset();
    }
    cache.reset();
    checkpointer.reset();
    sqlite3_close_v2(db);
    db = nullptr;
    openFile();
}

void ObjectStore::Impl::checkHeader() {
    // Before the connection: a field SQLite reads every page by, damaged, can leave the file open
    // read-only for good (the write version), refused outright (the schema format) or read with
    // every cell cut short (the reserved bytes), none of which a check of its pages shows, and
    // the opening's own first write (the journal mode) would fail on it.
    uint8_t header[detail::kFileHeaderBytes];
    std::FILE* f = std::fopen(config.path.c_str(), "rb");
    const bool whole = f && std::fread(header, 1, sizeof header, f) == sizeof header;
    if (f) std::fclose(f);
    // A new file, all of whose pages are still in its log, has no header yet.
    const std::string fault = whole ? detail::headerFault(header) : std::string();
    if (!fault.empty()) throwStoreError(StoreError::Corrupt, "checking " + config.path + ": " + fault);
}

void ObjectStore::Impl::checkFile() {
    // Before anything writes: a write into a damaged file spreads its damage (a free page that a
    // tree still holds is handed out again, a migration's rewrite of every row carries a foreign
    // page's rows into the pages around it), and what the salvage could have kept is lost. The
    // whole check, not the quick one: a leaf written over by an empty one that reads leaves a
    // sound tree, and only the indexes, which still name its rows, tell. About 10 ms for two
    // years of check-ins.
    detail::Statement s(db, "PRAGMA integrity_check(1)");
    const int rc = sqlite3_step(s.get());
    if (rc != SQLITE_ROW) {
        if ((rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB)
            throwStoreError(StoreError::Corrupt, "checking " + config.path + ": " + sqlite3_errmsg(db));
        detail::throwSQLite(db, rc, "checking " + config.path);
    }
    const char* verdict = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
    const std::string what = verdict ? verdict : "";
    if (what != "ok") throwStoreError(StoreError::Corrupt, "checking " + config.path + ": " + what);
}

bool ObjectStore::Impl::tableExists(const std::string& table) {
    auto s = stmt("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
    s.bind(1, table);
    return s.step(db, "reading the schema");
}

std::set<std::string> ObjectStore::Impl::tableColumns(const std::string& table) {
    std::set<std::string> out;
    detail::Statement s(db, "SELECT name FROM pragma_table_info(?)");
    detail::bindValue(s.get(), 1, table);
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW)
        out.insert(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0)));
    if (rc != SQLITE_DONE) detail::throwSQLite(db, rc, "reading the columns of " + table);
    out.erase("_id");
    return out;
}

void ObjectStore::Impl::createTable(TypeInfo& t, const std::string& name) {
    std::vector<std::string> columns{"_id"};
    for (size_t i = 0; i < t.columns.size(); ++i) columns.push_back(t.columnProp(i).name);
    detail::exec(db, detail::tableDeclaration(name, t.schema, columns), "creating the table of " + t.schema->className());
}

void ObjectStore::Impl::createListTables(TypeInfo& t) {
    for (const auto& lt : t.listTables) {
        detail::exec(db, "CREATE TABLE IF NOT EXISTS " + lt + " (\"owner\" INTEGER NOT NULL, \"pos\" INTEGER NOT NULL, \"target\" INTEGER NOT NULL)",
                     "creating a list table of " + t.schema->className());
        std::string base = lt.substr(1, lt.size() - 2);
        detail::exec(db, "CREATE INDEX IF NOT EXISTS " + quoteId(base + "_owner") + " ON " + lt + " (\"owner\", \"pos\")", "indexing a list");
        detail::exec(db, "CREATE INDEX IF NOT EXISTS " + quoteId(base + "_target") + " ON " + lt + " (\"target\")", "indexing a list");
    }
}

void ObjectStore::Impl::createIndexes(TypeInfo& t) {
    const std::string& cls = t.schema->className();
    for (size_t i = 0; i < t.columns.size(); ++i) {
        const Property& p = t.columnProp(i);
        if (!p.primaryKey && !p.indexed && p.type != PropertyType::Link) continue;
        const std::string sql = detail::indexDeclaration(*t.schema, p, true);
        char* err = nullptr;
        int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
        if (err) sqlite3_free(err);
        if ((rc & 0xff) == SQLITE_CONSTRAINT)
            throwStoreError(StoreError::DuplicatePrimaryKey,
                            cls + ": stored rows repeat the primary key " + p.name + " (remove the duplicates in the migration)");
        if (rc != SQLITE_OK) detail::throwSQLite(db, rc, "indexing " + cls + "." + p.name);
    }
}

void ObjectStore::Impl::rebuildTable(TypeInfo& t) {
    // Drops the columns that the schema no longer declares (and their indexes).
    const std::string tmp = "_rebuild_" + t.schema->className();
    createTable(t, tmp);
    std::string cols = "\"_id\"";
    for (size_t i = 0; i < t.columns.size(); ++i) cols += ", " + quoteId(t.columnProp(i).name);
    detail::exec(db, "INSERT INTO " + quoteId(tmp) + " (" + cols + ") SELECT " + cols + " FROM " + t.table, "migrating " + t.schema->className());
    detail::exec(db, "DROP TABLE " + t.table, "migrating " + t.schema->className());
    detail::exec(db, "ALTER TABLE " + quoteId(tmp) + " RENAME TO " + t.table, "migrating " + t.schema->className());
}

void ObjectStore::Impl::prepareSchema() {
    const std::string ctx = "opening " + config.path;
    detail::exec(db, "BEGIN IMMEDIATE", ctx);
    inWrite = true;  // the migration step may write
    try {
        const bool strict = config.everyVersionDeclared;
        if (strict) {
            const std::string fault = detail::schemaRowsFault(db);
            if (!fault.empty()) throwStoreError(StoreError::Corrupt, "opening " + config.path + ": " + fault);
        }
        const auto declared = detail::fileTableDeclarations(db);
        const bool hasMeta = tableExists("_phone_meta");
        bool storeTables = false;
        for (const auto& entry : declared) storeTables = storeTables || !detail::isFileOwnTable(entry.first);
        // Where the types declare every version's tables, a file that lost its meta table is
        // still what its tables are.
        bool fresh = !hasMeta && !(strict && storeTables);
        bool versionRowWrong = false;
        if (!hasMeta) detail::exec(db, detail::kMetaTableDeclaration, ctx);
        if (!fresh) {
            std::optional<int64_t> stored;
            if (hasMeta) {
                auto s = stmt("SELECT \"value\" FROM \"_phone_meta\" WHERE \"key\" = 'schemaVersion'");
                if (s.step(db, ctx.c_str()) && sqlite3_column_type(s, 0) == SQLITE_INTEGER) stored = sqlite3_column_int64(s, 0);
            }
            const auto judged = detail::judgeFileVersion(stored, declared, config.types, config.schemaVersion, strict);
            const std::string row = stored ? std::to_string(*stored) : std::string("nothing");
            switch (judged.kind) {
                case detail::FileVersion::Damaged:
                    throwStoreError(StoreError::Corrupt, "opening " + config.path + ": its tables are not as any version of the store writes them (" +
                                                             judged.why + ")");
                case detail::FileVersion::Newer:
                    throwStoreError(StoreError::NewerVersion, config.path + " is a file of a version newer than this code's " +
                                                                    std::to_string(config.schemaVersion) + " (its tables show it; its version row reads " +
                                                                    row + ")");
                case detail::FileVersion::Unknown:
                    throwStoreError(StoreError::Corrupt, "opening " + config.path + ": its schema version reads " + row +
                                                             ", and its tables are of no version this store knows");
                case detail::FileVersion::Tables:
                    // One value damaged: the file is what its tables are, and the row is written anew.
                    Logger::shared().error("store: the schema version of " + config.path + " reads " + row +
                                           ", but its tables are those of version " + std::to_string(judged.version) + ": read as that version");
                    versionRowWrong = true;
                    storedVersion = judged.version;
                    break;
                case detail::FileVersion::Stored: storedVersion = judged.version; break;
            }
        }
        bool migrating = !fresh && storedVersion < config.schemaVersion;
        for (auto& tp : types) {
            TypeInfo& t = *tp;
            const std::string& name = t.schema->className();
            if (!tableExists(name)) {
                createTable(t, name);
                oldColumns[&t] = {};
            } else {
                auto existing = tableColumns(name);
                std::set<std::string> expected;
                for (size_t i = 0; i < t.columns.size(); ++i) expected.insert(t.columnProp(i).name);
                if (!migrating && existing != expected)
                    throwStoreError(StoreError::SchemaMismatch,
                                    name + " in " + config.path + " stores other properties than it declares: raise the schema version (now " +
                                        std::to_string(config.schemaVersion) + ") to migrate");
                oldColumns[&t] = existing;
                if (migrating) {
                    std::shared_ptr<Object> proto;
                    for (size_t i = 0; i < t.columns.size(); ++i) {
                        const Property& p = t.columnProp(i);
                        if (existing.count(p.name)) continue;
                        detail::exec(db, "ALTER TABLE " + t.table + " ADD COLUMN " + quoteId(p.name) + " " + sqlType(p.type),
                                     "migrating " + name);
                        // Written into every row, a link's NULL too: SQLite leaves the records it
                        // does not rewrite short, and a salvage tells a record's version by its length.
                        auto up = stmt("UPDATE " + t.table + " SET " + quoteId(p.name) + " = ?");
                        if (p.type != PropertyType::Link) {
                            if (!proto) proto = t.schema->create();
                            up.bind(1, p.access->get(t.schema->cast(*proto)));
                        }
                        up.step(db, "migrating");
                    }
                }
            }
            createListTables(t);
        }
        if (migrating && config.migration) {
            Migration m(self, storedVersion);
            try {
                config.migration(m, storedVersion);
            } catch (const Exception& e) {
                // Damage the step met is damage, for the owner to set aside like any other.
                if (e.error().domain == kStoreErrorDomain && e.error().code == static_cast<int64_t>(StoreError::Corrupt))
                    throwStoreError(StoreError::Corrupt, "migration of " + config.path + " met damage: " + e.error().message);
                throwStoreError(StoreError::MigrationFailed, "migration of " + config.path + " failed: " + e.error().message);
            } catch (const std::exception& e) {
                throwStoreError(StoreError::MigrationFailed, "migration of " + config.path + " failed: " + e.what());
            }
        }
        if (migrating) {
            for (auto& tp : types) {
                std::set<std::string> now = tableColumns(tp->schema->className());
                std::set<std::string> expected;
                for (size_t i = 0; i < tp->columns.size(); ++i) expected.insert(tp->columnProp(i).name);
                if (now != expected) rebuildTable(*tp);
            }
        }
        for (auto& tp : types) createIndexes(*tp);
        if (fresh || migrating || versionRowWrong) {
            auto s = stmt("INSERT OR REPLACE INTO \"_phone_meta\" (\"key\", \"value\") VALUES ('schemaVersion', ?)");
            s.bind(1, static_cast<int64_t>(config.schemaVersion));
            s.step(db, ctx.c_str());
        }
        oldColumns.clear();
        mapAdded();
        inWrite = false;
        pinned.clear();
        detail::exec(db, "COMMIT", ctx);
    } catch (...) {
        mapAdded();
        inWrite = false;
        pinned.clear();
        oldColumns.clear();
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    storedVersion = config.schemaVersion;
}

// ---------------------------------------------------------------------------------------------
// Reading rows

void ObjectStore::Impl::readRow(TypeInfo& t, Object& o, sqlite3_stmt* st, int first, LinkRows* links) {
    auto& state = ObjectAccess::state(o);
    void* p = t.schema->cast(o);
    if (!t.lists.empty() || !state.listSnapshot.empty()) state.listSnapshot.assign(t.lists.size(), {});
    if (t.hasLinks) {
        // The fingerprint waits for resolveLinks.
        links->assign(t.columns.size(), std::nullopt);
        ValueView v;
        for (size_t i = 0; i < t.columns.size(); ++i) {
            const Property& prop = t.columnProp(i);
            const int col = first + static_cast<int>(i);
            if (prop.type == PropertyType::Link) {
                if (sqlite3_column_type(st, col) != SQLITE_NULL) (*links)[i] = sqlite3_column_int64(st, col);
                continue;
            }
            columnView(st, col, prop, v);
            prop.access->load(p, v);
        }
        state.hasFingerprint = false;
        return;
    }
    // The fingerprint is of what the members hold once set: numbers went through the member's
    // own type (float, int32), so an unchanged member never reads as changed. Where the member
    // gives back the column's value, the column's view stands for it (the row's text stays in
    // place until the next step).
    // Each value goes into the fingerprint's encoding as soon as it is read: one view serves
    // every column (encoded as fingerprintOf encodes a row's views).
    ValueView v;
    size_t at = 0;
    const TypeInfo::ColumnRead* reads = t.reads.data();
    const size_t n = t.reads.size();
    // Room for every column's 9 bytes from the start; text and bytes make more as they come, so
    // that what is left always has room for the columns after them.
    if (fingerprintBytes.size() < n * 9 + 256) fingerprintBytes.resize(n * 9 + 256);
    char* bytesOut = fingerprintBytes.data();
    size_t room = fingerprintBytes.size();
    for (size_t i = 0; i < n; ++i) {
        const TypeInfo::ColumnRead& c = reads[i];
        const int col = first + static_cast<int>(i);
        switch (c.how) {
            case TypeInfo::ColumnRead::Int: v.setInt(sqlite3_column_int64(st, col)); break;
            case TypeInfo::ColumnRead::Real: v.setReal(sqlite3_column_double(st, col)); break;
            case TypeInfo::ColumnRead::Text: {
                // One look-up of the column for its text and length (see columnView).
                sqlite3_value* cv = sqlite3_column_value(st, col);
                auto s = reinterpret_cast<const char*>(sqlite3_value_text(cv));
                if (s) v.setText(s, static_cast<size_t>(sqlite3_value_bytes(cv)));
                else v.setText("", 0);
                break;
            }
            case TypeInfo::ColumnRead::Other: columnViewOther(st, col, *c.prop, v); break;
        }
        c.access->load(p, v);
        switch (c.fingerprint) {
            case detail::RowFingerprint::Exact: break;
            case detail::RowFingerprint::Bool:
                if (v.kind == 1) {
                    v.i = v.i != 0 ? 1 : 0;
                    break;
                }
                [[fallthrough]];
            case detail::RowFingerprint::Member: c.access->view(p, v); break;
        }
        const size_t bytes = encodedBytes(v);
        if (bytes && at + 9 + bytes + (n - i - 1) * 9 > room) {
            fingerprintBytes.resize((at + 9 + bytes + n * 9) * 2 + 256);
            bytesOut = fingerprintBytes.data();
            room = fingerprintBytes.size();
        }
        at += encodeInto(bytesOut + at, v, bytes);
    }
    hashBytes(bytesOut, at, state.fingerprint);
    state.hasFingerprint = true;
}

void ObjectStore::Impl::resolveLinks(TypeInfo& t, Object& o, const LinkRows& links) {
    auto& state = ObjectAccess::state(o);
    void* p = t.schema->cast(o);
    for (size_t i = 0; i < t.columns.size(); ++i) {
        if (!t.columnTargets[i]) continue;
        std::shared_ptr<Object> target;
        // A row id whose row is gone reads as no link.
        if (i < links.size() && links[i]) target = objectByRowId(*t.columnTargets[i], *links[i]);
        t.columnProp(i).access->setLink(p, target);
    }
    for (size_t li = 0; li < t.lists.size(); ++li) {
        std::vector<int64_t> rows;
        {
            auto s = stmt("SELECT \"target\" FROM " + t.listTables[li] + " WHERE \"owner\" = ? ORDER BY \"pos\"");
            s.bind(1, state.rowId);
            while (s.step(db, "reading a list")) rows.push_back(sqlite3_column_int64(s, 0));
        }
        std::vector<std::shared_ptr<Object>> elems;
        std::vector<int64_t> kept;
        for (int64_t r : rows)
            if (auto e = objectByRowId(*t.listTargets[li], r)) {
                elems.push_back(e);
                kept.push_back(r);
            }
        t.listProp(li).access->setList(p, std::move(elems));
        state.listSnapshot[li] = std::move(kept);
    }
    takeFingerprint(t, o);
}

void ObjectStore::Impl::LoadedDeleter::operator()(Object* o) const noexcept {
    const auto& st = ObjectAccess::state(*o);
    if (st.store) {
        // The entry of this object: its weak reference has expired now that it is being deleted.
        ObjectStoreLiveMap::Slot* slot = type->live.find(st.rowId);
        if (slot && slot->raw == o && slot->obj.expired()) slot->obj.reset();
    }
    delete o;
}

std::shared_ptr<Object> ObjectStore::Impl::materialize(TypeInfo& t, sqlite3_stmt* st, std::vector<PendingLinks>& pending) {
    int64_t row = sqlite3_column_int64(st, 0);
    ObjectStoreLiveMap::Slot* slot = t.live.find(row);
    if (slot) {
        if (auto o = slot->obj.lock()) return o;
        slot->obj.reset();  // gives the gone object's memory back before the new one is made
    }
    std::shared_ptr<Object> o(t.schema->newForRow(), LoadedDeleter{&t}, LoadedBlockAllocator<Object>());
    auto& state = ObjectAccess::state(*o);
    state.store = &self;
    state.rowId = row;
    LinkRows* links = nullptr;
    if (t.hasLinks) {
        pending.push_back({&t, o, {}});
        links = &pending.back().rows;
    }
    readRow(t, *o, st, 1, links);
    // Nothing above touches the map: the slot found is still the row's.
    if (slot) {
        slot->raw = o.get();
        slot->obj = o;
    } else {
        t.live.set(row, o);
    }
    if (inWrite) pinned.push_back(o);
    return o;
}

std::shared_ptr<Object> ObjectStore::Impl::objectByRowId(TypeInfo& t, int64_t rowId) {
    mapAdded();
    if (auto* slot = t.live.find(rowId))
        if (auto o = slot->obj.lock()) return o;
    std::vector<PendingLinks> pending;
    std::shared_ptr<Object> o;
    {
        auto s = cache->get(t.selectByIdStmt, t.selectByIdSql);
        s.bind(1, rowId);
        if (s.step(db, "reading a row")) o = materialize(t, s, pending);
    }
    for (auto& pl : pending) resolveLinks(*pl.type, *pl.object, pl.rows);
    return o;
}

bool ObjectStore::Impl::reload(TypeInfo& t, const std::shared_ptr<Object>& o) {
    mapAdded();
    auto& state = ObjectAccess::state(*o);
    bool found = false;
    LinkRows links;
    {
        auto s = cache->get(t.selectByIdStmt, t.selectByIdSql);
        s.bind(1, state.rowId);
        if (s.step(db, "reloading a row")) {
            readRow(t, *o, s, 1, t.hasLinks ? &links : nullptr);
            found = true;
        }
    }
    if (!found) {
        t.live.erase(state.rowId);
        state.store = nullptr;
        state.invalidated = true;
        return false;
    }
    if (t.hasLinks) resolveLinks(t, *o, links);
    return true;
}

void ObjectStore::Impl::reloadAllLive() {
    mapAdded();
    std::vector<std::pair<TypeInfo*, std::shared_ptr<Object>>> all;
    for (auto& t : types)
        t->live.forEach([&](ObjectStoreLiveMap::Slot& slot) {
            if (auto o = slot.obj.lock()) all.emplace_back(t.get(), std::move(o));
        });
    for (auto& [t, o] : all) reload(*t, o);
    ++version;
}

void ObjectStore::Impl::sweep(TypeInfo& t) {
    t.live.sweep();
    t.sweepAt = std::max<size_t>(256, t.live.size() * 2);
}

// ---------------------------------------------------------------------------------------------
// Writing rows

int64_t ObjectStore::Impl::lookupPrimaryKey(TypeInfo& t, const Value& key) {
    auto s = cache->get(t.pkLookupStmt, t.pkLookupSql);
    s.bind(1, key, false);
    return s.step(db, "looking up a primary key") ? sqlite3_column_int64(s, 0) : 0;
}

std::shared_ptr<Object> ObjectStore::Impl::add(const std::shared_ptr<Object>& obj, bool update) {
    requireWrite(update ? "addOrUpdate" : "add");
    if (!obj) throwStoreError(StoreError::NotManaged, "add of a null object");
    TypeInfo& t = infoOf(*obj);
    auto& state = ObjectAccess::state(*obj);
    const std::string& cls = t.schema->className();
    if (state.store == &self) {
        if (update) {
            takePendingFingerprints();
            if (isChanged(t, *obj)) writeObject(t, obj, true);
        }
        return obj;
    }
    if (state.store) throwStoreError(StoreError::WrongStore, "a " + cls + " of another store cannot be added here");
    if (state.invalidated) throwStoreError(StoreError::InvalidatedObject, "a deleted " + cls + " cannot be added again");

    if (update && t.pkColumn >= 0) {
        const Property& pk = t.columnProp(t.pkColumn);
        Value key = pk.access->get(t.schema->cast(*obj));
        if (int64_t row = lookupPrimaryKey(t, key)) {
            mapAdded();
            std::shared_ptr<Object> live;
            if (auto* slot = t.live.find(row)) live = slot->obj.lock();
            if (live) {
                // One object per key: the held object takes the new values.
                const void* src = t.schema->cast(*obj);
                void* dst = t.schema->cast(*live);
                for (const auto& p : t.schema->properties()) p.access->copy(dst, src);
                writeObject(t, live, true);
                return live;
            }
            state.store = &self;
            state.rowId = row;
            state.hasFingerprint = false;
            state.listSnapshot.assign(t.lists.size(), {-1});  // unknown: rewrite the lists
            t.live.set(row, obj);
            added.push_back(obj);
            writeObject(t, obj, true);
            return obj;
        }
    }

    // Insert with links empty first, so that cycles between new objects resolve. The values are
    // bound in place from the members.
    Views views(*this, t.columns.size());
    std::vector<ValueView>& values = views.v;
    columnViews(t, *obj, values);
    bool needsLinkPass = false;
    for (size_t i = 0; i < t.columns.size(); ++i)
        if (t.columnTargets[i] && values[i].kind == 1 && values[i].i == -1) {
            values[i].setNull();
            needsLinkPass = true;
        }
    {
        auto s = cache->get(t.insertStmt, t.insertSql);
        for (size_t i = 0; i < t.columns.size(); ++i) bindView(s, static_cast<int>(i + 1), values[i]);
        int rc = sqlite3_step(s);
        if (rc != SQLITE_DONE) {
            if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY)
                throwStoreError(StoreError::DuplicatePrimaryKey,
                                cls + " with primary key " +
                                    detail::valueToString(values[t.pkColumn < 0 ? 0 : t.pkColumn].toValue()) +
                                    " already exists (use addOrUpdate)");
            detail::throwSQLite(db, rc, "adding a " + cls);
        }
    }
    int64_t row = sqlite3_last_insert_rowid(db);
    if (!t.hasLinks) {
        inserted(t, obj, row, values.data(), false);
        ++version;
        return obj;
    }
    state.store = &self;
    state.rowId = row;
    state.listSnapshot.assign(t.lists.size(), {});
    fingerprintOf(values, t.columns.size(), state.fingerprint);  // the row as inserted
    state.hasFingerprint = true;
    unmapped.push_back(Unmapped{&t, added.size()});
    added.push_back(obj);
    ++version;
    {
        bool listsPending = false;
        for (size_t li = 0; li < t.lists.size(); ++li)
            if (!t.listProp(li).access->list(t.schema->cast(*obj)).empty()) listsPending = true;
        if (needsLinkPass || listsPending) writeObject(t, obj, update);
    }
    return obj;
}

void ObjectStore::Impl::inserted(TypeInfo& t, const std::shared_ptr<Object>& obj, int64_t row, const ValueView* values,
                                 bool letGo) {
    auto& state = ObjectAccess::state(*obj);
    state.store = &self;
    state.rowId = row;
    state.listSnapshot.clear();  // a type without links has no lists
    state.hasFingerprint = false;
    if (letGo && obj.use_count() == 1) return;  // goes with the caller's list
    // The row as inserted, kept until the object is let go or mapped (see Unmapped).
    Unmapped entry{&t, added.size()};
    entry.bytesAt = insertBytesUsed;
    entry.bytesLen = encodeRow(values, t.columns.size(), insertBytes, insertBytesUsed);
    insertBytesUsed += entry.bytesLen;
    unmapped.push_back(entry);
    added.push_back(obj);
}

void ObjectStore::Impl::insertRows(TypeInfo& t, const std::shared_ptr<Object>* const* objs, bool letGo) {
    const size_t n = t.columns.size();
    Views views(*this, n * kInsertRows);
    ValueView* values = views.v.data();
    for (size_t r = 0; r < kInsertRows; ++r) columnViews(t, **objs[r], values + r * n);
    int rc;
    {
        auto s = cache->get(t.insertRowsStmt, t.insertRowsSql);
        for (size_t i = 0; i < n * kInsertRows; ++i) bindView(s, static_cast<int>(i + 1), values[i]);
        rc = sqlite3_step(s);
    }
    const bool refused = (rc & 0xff) == SQLITE_CONSTRAINT;
    if (rc != SQLITE_DONE && !refused)
        detail::throwSQLite(db, rc, "adding " + std::to_string(kInsertRows) + " " + t.schema->className());
    // New rows take the next row ids in their order (the table's largest id and one, each): the
    // last of them is the connection's last insert.
    const size_t stored = refused ? static_cast<size_t>(sqlite3_changes(db)) : kInsertRows;
    const int64_t first = sqlite3_last_insert_rowid(db) - static_cast<int64_t>(stored) + 1;
    for (size_t r = 0; r < stored; ++r) inserted(t, *objs[r], first + static_cast<int64_t>(r), values + r * n, letGo);
    // The refused row again, alone, for add()'s error; then the rest, should it not be refused.
    for (size_t r = stored; r < kInsertRows; ++r) add(*objs[r], false);
}

void ObjectStore::Impl::addAll(const std::vector<std::shared_ptr<Object>>& objs, bool letGo) {
    if (objs.empty()) return;  // as a loop of adds
    requireWrite("add");
    letGoOfUnheld();
    // The objects waiting for a statement of rows, by type, in their order; pointers into objs,
    // so that the list stays their only holder (see inserted).
    std::vector<std::pair<TypeInfo*, std::vector<const std::shared_ptr<Object>*>>> waiting;
    std::unordered_set<const Object*> queued;  // an object listed twice is added once
    auto flushAll = [&] {
        for (auto& [t, list] : waiting)
            for (const auto* o : list) add(*o, false);
        waiting.clear();
        queued.clear();
    };
    for (const auto& obj : objs) {
        const bool batchable = obj && !ObjectAccess::state(*obj).store && !obj->isInvalidated() &&
                               !infoOf(*obj).hasLinks && !infoOf(*obj).columns.empty();
        if (!batchable) {
            // In its place among the others: what it links to or throws about is stored before it.
            flushAll();
            add(obj, false);
            continue;
        }
        if (!queued.insert(obj.get()).second) continue;
        TypeInfo* t = &infoOf(*obj);
        auto it = std::find_if(waiting.begin(), waiting.end(), [&](const auto& w) { return w.first == t; });
        if (it == waiting.end()) it = waiting.insert(waiting.end(), {t, {}});
        it->second.push_back(&obj);
        if (it->second.size() == kInsertRows) {
            insertRows(*t, it->second.data(), letGo);
            ++version;
            for (const auto* o : it->second) queued.erase(o->get());
            it->second.clear();
        }
    }
    flushAll();
}

void ObjectStore::Impl::writeObject(TypeInfo& t, const std::shared_ptr<Object>& obj, bool cascadeUpdate) {
    auto& state = ObjectAccess::state(*obj);
    void* p = t.schema->cast(*obj);
    const std::string& cls = t.schema->className();
    // Unmanaged link targets and list elements are stored with their owner.
    auto manage = [&](const std::shared_ptr<Object>& target) -> std::shared_ptr<Object> {
        if (!target) return nullptr;
        const auto& ts = ObjectAccess::state(*target);
        if (ts.store == &self) return target;
        if (ts.invalidated) return nullptr;
        if (ts.store) throwStoreError(StoreError::WrongStore, cls + " links to an object of another store");
        return add(target, cascadeUpdate);
    };
    for (size_t i = 0; i < t.columns.size(); ++i) {
        if (!t.columnTargets[i]) continue;
        const auto& access = t.columnProp(i).access;
        auto target = access->link(p);
        auto managed = manage(target);
        if (managed != target) access->setLink(p, managed);
    }
    for (size_t li = 0; li < t.lists.size(); ++li) {
        const auto& access = t.listProp(li).access;
        auto elems = access->list(p);
        bool replaced = false;
        std::vector<std::shared_ptr<Object>> out;
        out.reserve(elems.size());
        for (auto& e : elems) {
            auto m = manage(e);
            if (m != e) replaced = true;
            if (m) out.push_back(std::move(m));
        }
        if (replaced) access->setList(p, std::move(out));
    }
    Views views(*this, t.columns.size());
    columnViews(t, *obj, views.v);
    uint64_t fingerprint[2];
    fingerprintOf(views.v, t.columns.size(), fingerprint);
    const bool same = state.hasFingerprint && fingerprint[0] == state.fingerprint[0] && fingerprint[1] == state.fingerprint[1];
    if (!same && !t.updateSql.empty()) {
        bool updated = true;
        {
            auto s = cache->get(t.updateStmt, t.updateSql);
            int n = 1;
            for (const auto& v : views.v) bindView(s, n++, v);
            s.bind(n++, state.rowId);
            if (t.pkColumn >= 0) bindView(s, n, views.v[t.pkColumn]);
            int rc = sqlite3_step(s);
            if (rc != SQLITE_DONE) {
                if ((rc & 0xff) == SQLITE_CONSTRAINT)
                    throwStoreError(StoreError::DuplicatePrimaryKey, cls + ": the primary key is already used");
                detail::throwSQLite(db, rc, "writing a " + cls);
            }
            updated = sqlite3_changes(db) > 0;
        }
        // The update matches the row only with its stored key: a row that is there did not match
        // because the member holds another key. (A row deleted through another connection is
        // simply not there.)
        if (!updated && t.pkColumn >= 0) {
            auto s = stmt("SELECT 1 FROM " + t.table + " WHERE \"_id\" = ?");
            s.bind(1, state.rowId);
            if (s.step(db, "checking a primary key"))
                throwStoreError(StoreError::InvalidSchema, "the primary key of a stored " + cls + " cannot change");
        }
    }
    state.fingerprint[0] = fingerprint[0];
    state.fingerprint[1] = fingerprint[1];
    state.hasFingerprint = true;
    writeLists(t, *obj);
    ++version;
}

void ObjectStore::Impl::writeLists(TypeInfo& t, Object& o) {
    auto& state = ObjectAccess::state(o);
    for (size_t li = 0; li < t.lists.size(); ++li) {
        std::vector<int64_t> rows = listRows(t, o, li, nullptr);
        if (rows == state.listSnapshot[li]) continue;
        {
            auto d = stmt("DELETE FROM " + t.listTables[li] + " WHERE \"owner\" = ?");
            d.bind(1, state.rowId);
            d.step(db, "writing a list");
        }
        auto ins = stmt("INSERT INTO " + t.listTables[li] + " (\"owner\", \"pos\", \"target\") VALUES (?, ?, ?)");
        for (size_t i = 0; i < rows.size(); ++i) {
            sqlite3_bind_int64(ins, 1, state.rowId);
            sqlite3_bind_int64(ins, 2, static_cast<int64_t>(i));
            sqlite3_bind_int64(ins, 3, rows[i]);
            ins.step(db, "writing a list");
            sqlite3_reset(ins);
        }
        state.listSnapshot[li] = std::move(rows);
    }
}

void ObjectStore::Impl::detachLinksTo(TypeInfo& t, int64_t rowId) {
    mapAdded();
    // rowId 0: every object of the type. The removed objects are already invalidated.
    auto isRemoved = [&](const Object& target) {
        const auto& ts = ObjectAccess::state(target);
        return &target.objectSchema() == t.schema && (ts.store == &self || ts.invalidated) && (rowId == 0 || ts.rowId == rowId);
    };
    for (const auto& in : t.incomingLinks) {
        TypeInfo& from = *in.from;
        const Property& prop = from.columnProp(in.index);
        {
            std::string col = quoteId(prop.name);
            auto s = rowId ? stmt("UPDATE " + from.table + " SET " + col + " = NULL WHERE " + col + " = ?")
                           : stmt("UPDATE " + from.table + " SET " + col + " = NULL WHERE " + col + " IS NOT NULL");
            if (rowId) s.bind(1, rowId);
            s.step(db, "clearing links");
        }
        // The rows are cleared above; a held object that linked here now differs from its
        // fingerprint and is written again with the commit, with its other changes if any.
        from.live.forEach([&](ObjectStoreLiveMap::Slot& slot) {
            if (slot.obj.expired()) return;
            void* p = from.schema->cast(*slot.raw);
            auto target = prop.access->link(p);
            if (target && isRemoved(*target)) prop.access->setLink(p, nullptr);
        });
    }
    for (const auto& in : t.incomingLists) {
        TypeInfo& from = *in.from;
        {
            auto s = rowId ? stmt("DELETE FROM " + from.listTables[in.index] + " WHERE \"target\" = ?")
                           : stmt("DELETE FROM " + from.listTables[in.index]);
            if (rowId) s.bind(1, rowId);
            s.step(db, "clearing lists");
        }
        const auto& access = from.listProp(in.index).access;
        from.live.forEach([&](ObjectStoreLiveMap::Slot& slot) {
            if (slot.obj.expired()) return;
            Object* o = slot.raw;
            auto& st = ObjectAccess::state(*o);
            if (st.listSnapshot.size() <= static_cast<size_t>(in.index)) return;
            auto& snap = st.listSnapshot[in.index];
            if (rowId) snap.erase(std::remove(snap.begin(), snap.end(), rowId), snap.end());
            else snap.clear();
            void* p = from.schema->cast(*o);
            auto elems = access->list(p);
            auto gone = [&](const std::shared_ptr<Object>& e) { return e && isRemoved(*e); };
            if (std::any_of(elems.begin(), elems.end(), gone)) {
                elems.erase(std::remove_if(elems.begin(), elems.end(), gone), elems.end());
                access->setList(p, std::move(elems));
            }
        });
    }
}

void ObjectStore::Impl::remove(const std::shared_ptr<Object>& obj) {
    requireWrite("remove");
    if (!obj) throwStoreError(StoreError::NotManaged, "remove of a null object");
    auto& state = ObjectAccess::state(*obj);
    const std::string cls = obj->objectSchema().className();
    if (state.invalidated) throwStoreError(StoreError::InvalidatedObject, "this " + cls + " was already deleted");
    if (!state.store) throwStoreError(StoreError::NotManaged, "this " + cls + " is not in a store");
    if (state.store != &self) throwStoreError(StoreError::WrongStore, "this " + cls + " belongs to another store");
    TypeInfo& t = infoOf(*obj);
    mapAdded();
    {
        auto s = stmt("DELETE FROM " + t.table + " WHERE \"_id\" = ?");
        s.bind(1, state.rowId);
        s.step(db, "deleting a row");
    }
    for (const auto& lt : t.listTables) {
        auto s = stmt("DELETE FROM " + lt + " WHERE \"owner\" = ?");
        s.bind(1, state.rowId);
        s.step(db, "deleting a list");
    }
    t.live.erase(state.rowId);
    state.store = nullptr;
    state.invalidated = true;
    detachLinksTo(t, state.rowId);
    removed.push_back(obj);
    ++version;
}

void ObjectStore::Impl::removeAllOf(TypeInfo& t) {
    requireWrite("removeAll");
    mapAdded();
    detail::exec(db, "DELETE FROM " + t.table, "deleting " + t.schema->className());
    for (const auto& lt : t.listTables) detail::exec(db, "DELETE FROM " + lt, "deleting lists");
    t.live.forEach([&](ObjectStoreLiveMap::Slot& slot) {
        if (auto o = slot.obj.lock()) {
            auto& st = ObjectAccess::state(*o);
            st.store = nullptr;
            st.invalidated = true;
            removed.push_back(std::move(o));
        }
    });
    t.live.clear();
    detachLinksTo(t, 0);
    ++version;
}

void ObjectStore::Impl::letGoOfUnheld() {
    if (added.size() < letGoFrom + kLetGoBatch) return;
    // The unmapped entries of the batch: the last ones, their indices ascending, and the rows as
    // inserted of those without a fingerprint, the last bytes of insertBytes in the same order.
    size_t u = unmapped.size();
    while (u > 0 && unmapped[u - 1].index >= letGoFrom) --u;
    size_t kept = letGoFrom, keptUnmapped = u;
    size_t bytesTo = insertBytesUsed;
    for (size_t k = u; k < unmapped.size(); ++k)
        if (unmapped[k].bytesLen != kHashed) {
            bytesTo = unmapped[k].bytesAt;
            break;
        }
    for (size_t i = letGoFrom; i < added.size(); ++i) {
        if (u < unmapped.size() && unmapped[u].index == i) {
            Unmapped entry = unmapped[u++];
            if (added[i].use_count() == 1 && !changedSinceInsert(entry)) {
                added[i].reset();
                continue;
            }
            if (entry.bytesLen != kHashed) {
                std::memmove(insertBytes.data() + bytesTo, insertBytes.data() + entry.bytesAt, entry.bytesLen);
                entry.bytesAt = bytesTo;
                bytesTo += entry.bytesLen;
            }
            entry.index = kept;
            unmapped[keptUnmapped++] = entry;
        }
        if (kept != i) added[kept] = std::move(added[i]);
        ++kept;
    }
    added.resize(kept);
    unmapped.resize(keptUnmapped);
    insertBytesUsed = bytesTo;
    letGoFrom = added.size();
}

void ObjectStore::Impl::flush(bool committing) {
    if (!committing) mapAdded();
    std::vector<std::pair<TypeInfo*, std::shared_ptr<Object>>> changed;
    for (auto& tp : types)
        tp->live.forEach([&](ObjectStoreLiveMap::Slot& slot) {
            if (!slot.obj.expired() && isChanged(*tp, *slot.raw)) changed.emplace_back(tp.get(), slot.obj.lock());
        });
    for (const auto& u : unmapped)
        if (changedSinceInsert(u)) changed.emplace_back(u.type, added[u.index]);
    for (auto& [t, o] : changed)
        if (ObjectAccess::state(*o).store == &self) writeObject(*t, o, true);
}

// ---------------------------------------------------------------------------------------------
// Transactions

void ObjectStore::Impl::begin() {
    if (inWrite) throwStoreError(StoreError::AlreadyInWriteTransaction, "a write transaction is already open");
    reopenIfReadOnly();
    mapAdded();
    // Managed objects may only change inside a write: find the ones changed since. The same walk
    // holds every live object for the write (see `pinned`) and forgets the dead ones.
    std::vector<std::pair<TypeInfo*, std::shared_ptr<Object>>> changed;
    std::vector<std::shared_ptr<Object>> held;
    for (auto& tp : types) {
        size_t gone = 0;
        tp->live.forEach([&](ObjectStoreLiveMap::Slot& slot) {
            auto o = slot.obj.lock();
            if (!o) {
                ++gone;
                return;
            }
            if (isChanged(*tp, *o)) changed.emplace_back(tp.get(), o);
            held.push_back(std::move(o));
        });
        if (gone) sweep(*tp);
    }
    if (!changed.empty()) {
        for (auto& [t, o] : changed) reload(*t, o);
        ++version;
        throwStoreError(StoreError::ModifiedOutsideWrite,
                        "a stored " + changed.front().first->schema->className() +
                            " was changed outside a write transaction; its changes were dropped");
    }
    auto s = stmt("BEGIN IMMEDIATE");
    s.step(db, "beginning a write transaction");
    inWrite = true;
    added.clear();
    letGoFrom = 0;
    removed.clear();
    pinned = std::move(held);
}

void ObjectStore::Impl::commit() {
    if (!inWrite) throwStoreError(StoreError::NotInWriteTransaction, "commitWrite without a write transaction");
    try {
        flush(true);
        auto s = stmt("COMMIT");
        s.step(db, "committing");
    } catch (...) {
        rollback();
        throw;
    }
    inWrite = false;
    // An inserted object only the write holds goes with it: nothing can fetch it any more.
    for (const auto& u : unmapped) {
        const auto& o = added[u.index];
        if (o.use_count() <= 1) continue;
        auto& st = ObjectAccess::state(*o);
        if (u.bytesLen != kHashed && !st.hasFingerprint) {
            hashBytes(insertBytes.data() + u.bytesAt, u.bytesLen, st.fingerprint);
            st.hasFingerprint = true;
        }
        u.type->live.set(st.rowId, o);
    }
    unmapped.clear();
    insertBytesUsed = 0;
    added.clear();
    letGoFrom = 0;
    removed.clear();
    pinned.clear();
    ++version;
    // The write held every object it saw; those let go are swept now, not during the write.
    for (auto& tp : types)
        if (tp->live.size() >= tp->sweepAt) sweep(*tp);
}

void ObjectStore::Impl::rollback() {
    if (!inWrite) throwStoreError(StoreError::NotInWriteTransaction, "cancelWrite without a write transaction");
    mapAdded();
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    inWrite = false;
    writeDepth = 0;
    for (auto& o : removed) {
        auto& st = ObjectAccess::state(*o);
        st.store = &self;
        st.invalidated = false;
        infoOf(*o).live.set(st.rowId, o);
    }
    for (auto& o : added) {
        auto& st = ObjectAccess::state(*o);
        TypeInfo& t = infoOf(*o);
        auto* slot = t.live.find(st.rowId);
        if (slot && slot->raw == o.get() && !slot->obj.expired()) t.live.erase(st.rowId);
        st.store = nullptr;
        st.rowId = 0;
        st.invalidated = false;
        st.hasFingerprint = false;
        st.listSnapshot.clear();
    }
    added.clear();
    letGoFrom = 0;
    removed.clear();
    reloadAllLive();
    pinned.clear();
}

// ---------------------------------------------------------------------------------------------
// ObjectStore

ObjectStore::ObjectStore(const StoreConfiguration& config) : impl_(std::make_unique<Impl>(*this, config)) {}

ObjectStore::~ObjectStore() = default;

std::shared_ptr<ObjectStore> ObjectStore::open(const StoreConfiguration& config) {
    // The store writes its header when it makes a file: a file without a byte was cut (a phone's
    // flash, a copy that failed), and opening it as new would lose the loss without a word.
    std::error_code ec;
    if (std::filesystem::is_regular_file(config.path, ec) && std::filesystem::file_size(config.path, ec) == 0 && !ec) {
        std::error_code walEc;
        const auto wal = std::filesystem::file_size(config.path + "-wal", walEc);
        if (walEc || wal == 0) throwStoreError(StoreError::Corrupt, "opening " + config.path + ": the file is empty");
    }
    std::shared_ptr<ObjectStore> store(new ObjectStore(config));
    store->impl_->registerTypes();
    // An opening that fails leaves the file with the companions it had: a damaged file is set
    // aside and a newer app's kept as they were found.
    const detail::SideFiles sides(config.path);
    try {
        detail::FileFaultsAreDamage opening;
        store->impl_->checkHeader();
        store->impl_->openFile();
        store->impl_->checkFile();
        store->impl_->prepareSchema();
    } catch (...) {
        store.reset();
        sides.removeMade();
        throw;
    }
    store->impl_->checked = true;
    sqlite3_db_config(store->impl_->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return store;
}

const std::string& ObjectStore::path() const { return impl_->config.path; }
uint64_t ObjectStore::schemaVersion() const { return impl_->storedVersion; }

void ObjectStore::write(const std::function<void()>& block) {
    if (impl_->inWrite) {  // joins the outer transaction
        block();
        return;
    }
    try {
        beginWrite();
        try {
            block();
        } catch (...) {
            if (impl_->inWrite) impl_->rollback();
            throw;
        }
        if (impl_->inWrite) commitWrite();
    } catch (const Exception& e) {
        impl_->takeDamage(e);  // a write that met damage still fails
        throw;
    }
}

void ObjectStore::beginWrite() {
    try {
        impl_->begin();
    } catch (const Exception& e) {
        impl_->takeDamage(e);
        throw;
    }
}

void ObjectStore::commitWrite() {
    try {
        impl_->commit();
    } catch (const Exception& e) {
        impl_->takeDamage(e);
        throw;
    }
}

void ObjectStore::setDamageHandler(std::function<void(const std::string& what)> handler) {
    impl_->damageHandler = std::move(handler);
}

bool ObjectStore::isDamaged() const { return impl_->damageReported; }
void ObjectStore::cancelWrite() { impl_->rollback(); }
bool ObjectStore::isInWriteTransaction() const { return impl_->inWrite; }

std::shared_ptr<Object> ObjectStore::addObject(const std::shared_ptr<Object>& obj, bool update) {
    // Here, where no walk over the write's objects is under way; before the add, as the objects
    // added before are mostly let go by their callers by then (a loop's record of the last turn).
    impl_->letGoOfUnheld();
    return impl_->add(obj, update);
}

void ObjectStore::addObjects(const std::vector<std::shared_ptr<Object>>& objs, bool letGo) { impl_->addAll(objs, letGo); }

void ObjectStore::removeObject(const std::shared_ptr<Object>& obj) { impl_->remove(obj); }

void ObjectStore::removeAllOf(const Schema& schema) { impl_->removeAllOf(impl_->info(schema)); }

void ObjectStore::removeAll() {
    impl_->requireWrite("removeAll");
    for (auto& t : impl_->types) impl_->removeAllOf(*t);
}

void ObjectStore::requireType(const Schema& schema) { impl_->info(schema); }

std::shared_ptr<Object> ObjectStore::objectForKey(const Schema& schema, const QueryArg& key) {
    TypeInfo& t = impl_->info(schema);
    if (t.pkColumn < 0) throwStoreError(StoreError::InvalidQuery, schema.className() + " has no primary key");
    if (impl_->inWrite) impl_->flush();
    Value k = key.value;
    if (t.columnProp(t.pkColumn).type == PropertyType::String && !std::holds_alternative<std::string>(k))
        throwStoreError(StoreError::InvalidQuery, "the primary key of " + schema.className() + " is text");
    if (t.columnProp(t.pkColumn).type == PropertyType::Int && !std::holds_alternative<int64_t>(k))
        throwStoreError(StoreError::InvalidQuery, "the primary key of " + schema.className() + " is an integer");
    try {
        int64_t row = impl_->lookupPrimaryKey(t, k);
        return row ? impl_->objectByRowId(t, row) : nullptr;
    } catch (const Exception& e) {
        if (!impl_->takeDamage(e)) throw;
        return nullptr;
    }
}

void ObjectStore::refresh() {
    if (impl_->inWrite) return;
    try {
        impl_->reloadAllLive();
    } catch (const Exception& e) {
        if (!impl_->takeDamage(e)) throw;
    }
}

// ---------------------------------------------------------------------------------------------
// Queries

std::shared_ptr<ObjectStore> detail::Query::store() const {
    auto s = store_.lock();
    if (!s) throwStoreError(StoreError::InvalidatedObject, "the store of this query was closed");
    return s;
}

detail::ObjectList detail::runQuery(const Query& q, int64_t limit) {
    auto store = q.store();
    auto& impl = *store->impl_;
    try {
        if (impl.inWrite) impl.flush();
        TypeInfo& t = impl.info(q.schema());
        std::string sql = "SELECT " + t.columnList + " " + q.fromWhereSql() + q.orderSql();
        if (limit >= 0) sql += " LIMIT " + std::to_string(limit);
        ObjectList out;
        std::vector<ObjectStore::Impl::PendingLinks> pending;
        impl.mapAdded();
        {
            auto s = impl.stmt(sql);
            int n = 1;
            for (const auto& v : q.params()) s.bind(n++, v, false);
            // The same query again mostly matches as many rows as the last time.
            size_t& lastRows = s.statement().lastRows;
            out.reserve(limit >= 0 ? std::min<size_t>(lastRows, static_cast<size_t>(limit)) : lastRows);
            while (s.step(impl.db, "running a query")) out.push_back(impl.materialize(t, s, pending));
            lastRows = out.size();
        }
        // A run that matched far fewer than the last one does not keep the room it was given.
        if (out.capacity() > out.size() * 2 + 64) out.shrink_to_fit();
        for (auto& pl : pending) impl.resolveLinks(*pl.type, *pl.object, pl.rows);
        // Inside a write every watched object is held until it ends: nothing to sweep.
        if (!impl.inWrite && t.live.size() >= t.sweepAt) impl.sweep(t);
        return out;
    } catch (const Exception& e) {
        if (!impl.takeDamage(e)) throw;
        return {};
    }
}

size_t detail::runCount(const Query& q) {
    auto store = q.store();
    auto& impl = *store->impl_;
    try {
        if (impl.inWrite) impl.flush();
        auto s = impl.stmt("SELECT COUNT(*) " + q.fromWhereSql());
        int n = 1;
        for (const auto& v : q.params()) s.bind(n++, v, false);
        s.step(impl.db, "counting");
        return static_cast<size_t>(sqlite3_column_int64(s, 0));
    } catch (const Exception& e) {
        if (!impl.takeDamage(e)) throw;
        return 0;
    }
}

uint64_t detail::storeVersion(const Query& q) {
    auto store = q.store();
    auto& impl = *store->impl_;
    // Inside a write, members may change without the store seeing it: never reuse a result.
    if (impl.inWrite) return ++impl.version;
    return impl.version;
}

// ---------------------------------------------------------------------------------------------
// Migration

Json MigrationObject::operator[](const std::string& name) const {
    auto it = values_.find(name);
    if (it == values_.end()) throwStoreError(StoreError::InvalidQuery, "the old row has no property '" + name + "'");
    const Value& v = it->second;
    switch (v.index()) {
        case 1: return std::get<int64_t>(v);
        case 2: return std::get<double>(v);
        case 3: return std::get<std::string>(v);
        case 4: return Json::binary(std::get<Data>(v));
        default: return Json();
    }
}

void Migration::enumerate(const Schema& schema, const std::function<void(const MigrationObject&, Object&)>& fn) {
    auto& impl = *store_.impl_;
    TypeInfo& t = impl.info(schema);
    const auto& oldCols = impl.oldColumns[&t];
    std::vector<std::pair<int64_t, MigrationObject>> rows;
    std::vector<std::vector<Value>> current;
    {
        detail::Statement s(impl.db, "SELECT * FROM " + t.table);
        int n = sqlite3_column_count(s.get());
        std::vector<int> colFor(t.columns.size(), -1);
        for (size_t i = 0; i < t.columns.size(); ++i)
            for (int c = 0; c < n; ++c)
                if (t.columnProp(i).name == sqlite3_column_name(s.get(), c)) colFor[i] = c;
        int rc;
        while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
            MigrationObject old;
            int64_t row = 0;
            for (int c = 0; c < n; ++c) {
                std::string name = sqlite3_column_name(s.get(), c);
                if (name == "_id") row = sqlite3_column_int64(s.get(), c);
                else if (oldCols.count(name)) old.values_[name] = detail::columnValue(s.get(), c);
            }
            std::vector<Value> cur(t.columns.size());
            for (size_t i = 0; i < t.columns.size(); ++i)
                if (colFor[i] >= 0) cur[i] = readColumn(s.get(), colFor[i], t.columnProp(i));
            rows.emplace_back(row, std::move(old));
            current.push_back(std::move(cur));
        }
        if (rc != SQLITE_DONE) detail::throwSQLite(impl.db, rc, "migrating " + schema.className());
    }
    for (size_t r = 0; r < rows.size(); ++r) {
        std::shared_ptr<Object> obj = schema.create();
        void* p = schema.cast(*obj);
        for (size_t i = 0; i < t.columns.size(); ++i)
            if (t.columnProp(i).type != PropertyType::Link) t.columnProp(i).access->set(p, current[r][i]);
        current_.push_back(obj.get());
        currentRows_.push_back(rows[r].first);
        fn(rows[r].second, *obj);
        current_.pop_back();
        currentRows_.pop_back();
        if (std::find(toDelete_.begin(), toDelete_.end(), rows[r].first) != toDelete_.end()) continue;
        for (size_t i = 0; i < t.columns.size(); ++i) {
            const Property& prop = t.columnProp(i);
            if (prop.type == PropertyType::Link || prop.access->equals(p, current[r][i])) continue;
            auto s = impl.stmt("UPDATE " + t.table + " SET " + quoteId(prop.name) + " = ? WHERE \"_id\" = ?");
            s.bind(1, prop.access->get(p));
            s.bind(2, rows[r].first);
            s.step(impl.db, "migrating");
        }
    }
    for (int64_t row : toDelete_) {
        auto s = impl.stmt("DELETE FROM " + t.table + " WHERE \"_id\" = ?");
        s.bind(1, row);
        s.step(impl.db, "migrating");
        for (const auto& lt : t.listTables) {
            auto d = impl.stmt("DELETE FROM " + lt + " WHERE \"owner\" = ?");
            d.bind(1, row);
            d.step(impl.db, "migrating");
        }
    }
    toDelete_.clear();
}

void Migration::deleteObject(const Object& now) {
    for (size_t i = 0; i < current_.size(); ++i)
        if (current_[i] == &now) {
            toDelete_.push_back(currentRows_[i]);
            return;
        }
    throwStoreError(StoreError::NotManaged, "deleteObject takes the object being enumerated");
}

void Migration::renameProperty(const std::string& className, const std::string& oldName, const std::string& newName) {
    auto& impl = *store_.impl_;
    auto it = impl.byName.find(className);
    if (it == impl.byName.end()) throwStoreError(StoreError::UnknownType, "rename in unknown record type " + className);
    TypeInfo& t = *it->second;
    if (!t.schema->property(newName)) throwStoreError(StoreError::InvalidQuery, className + " declares no property " + newName);
    auto cols = impl.tableColumns(className);
    if (!cols.count(oldName)) throwStoreError(StoreError::InvalidQuery, className + " stored no property " + oldName);
    detail::exec(impl.db, "UPDATE " + t.table + " SET " + quoteId(newName) + " = " + quoteId(oldName), "renaming " + oldName);
}

void Migration::deleteData(const std::string& className) {
    auto& impl = *store_.impl_;
    auto it = impl.byName.find(className);
    if (it != impl.byName.end()) {
        detail::exec(impl.db, "DELETE FROM " + it->second->table, "deleting " + className);
        for (const auto& lt : it->second->listTables) detail::exec(impl.db, "DELETE FROM " + lt, "deleting " + className);
    } else if (impl.tableExists(className)) {
        detail::exec(impl.db, "DROP TABLE " + quoteId(className), "deleting " + className);
    }
}

// ---------------------------------------------------------------------------------------------
// Salvage (StoreSalvage.cpp reads the damaged file)

namespace {

void removeWithSides(const std::string& path) {
    std::error_code ec;
    for (const char* side : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(path + side, ec);
}

}  // namespace

ObjectStore::SalvageResult ObjectStore::salvageInto(const StoreConfiguration& config, const std::string& damagedPath,
                                                    const std::vector<const Schema*>& leaveOut) {
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(config.path, ec)))
        throwStoreError(StoreError::OpenFailed, "salvage into " + config.path + ": something is there already");
    sqlite3* db = nullptr;
    if (detail::openConnection(config.path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX) != SQLITE_OK) {
        std::string msg = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close_v2(db);
        throwStoreError(StoreError::OpenFailed, "cannot make " + config.path + " (" + msg + ")");
    }
    sqlite3_extended_result_codes(db, 1);
    detail::SalvageReport report;
    try {
        report = detail::salvageRows({db, config.types, config.schemaVersion, true, config.everyVersionDeclared}, damagedPath, leaveOut);
    } catch (...) {
        sqlite3_close_v2(db);
        removeWithSides(config.path);
        throw;
    }
    sqlite3_close_v2(db);
    return {report.copied, std::move(report.unread), std::move(report.uncounted), std::move(report.lostKeys), report.version};
}

size_t ObjectStore::salvage(const std::string& damagedPath, const std::vector<const Schema*>& leaveOut,
                            std::map<std::string, size_t>* unread, std::set<std::string>* uncounted) {
    if (unread) unread->clear();
    if (uncounted) uncounted->clear();
    if (impl_->inWrite) throwStoreError(StoreError::AlreadyInWriteTransaction, "salvage inside a write transaction");
    std::vector<const Schema*> types;
    for (const auto& t : impl_->types) types.push_back(t->schema);
    detail::SalvageReport report = detail::salvageRows({impl_->db, types, impl_->config.schemaVersion, false, impl_->config.everyVersionDeclared}, damagedPath, leaveOut);
    if (report.otherVersion) {
        // A file of an older version: salvaged as a file of its own version beside this one,
        // migrated there as an opening migrates one, and copied from there.
        StoreConfiguration beside = impl_->config;
        beside.path = impl_->config.path + ".salvaged";
        removeWithSides(beside.path);
        try {
            SalvageResult first = salvageInto(beside, damagedPath, leaveOut);
            const detail::SalvageWork work = detail::lastSalvageWorkOnThisThread();
            ObjectStore::open(beside).reset();
            report = detail::salvageRows({impl_->db, types, impl_->config.schemaVersion, false, impl_->config.everyVersionDeclared}, beside.path, leaveOut);
            detail::setLastSalvageWork(work);
            report.unread = std::move(first.unread);
            report.uncounted = std::move(first.uncounted);
        } catch (...) {
            removeWithSides(beside.path);
            throw;
        }
        removeWithSides(beside.path);
    }
    if (unread) *unread = std::move(report.unread);
    if (uncounted) *uncounted = std::move(report.uncounted);
    ++impl_->version;
    return report.copied;
}

}  // namespace phone
