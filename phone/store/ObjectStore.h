#pragma once
// The embedded object database: one SQLite file (one per user), one table per record type.
//
//   phone::StoreConfiguration config;
//   config.path = userFolder + "/database.store";
//   config.schemaVersion = 9;
//   config.types = phone::StoreConfiguration::typesOf<ZRCalendarCard, ZRCardResult, ZRUser>();
//   config.migration = [](phone::Migration& m, uint64_t oldVersion) { ... };   // Migration.h
//   auto store = phone::ObjectStore::open(config);
//
//   store->write([&] { store->add(card); card->status = 2; });        // commits on return
//   auto r = store->objects<ZRCalendarCard>().where("cardId == %@", "1").sorted("date");
//
// Contract:
// - Every mutation (add, addOrUpdate, remove, removeAll) must run inside a write transaction,
//   else it throws StoreError::NotInWriteTransaction. Changes to the members of managed objects
//   made inside a write are written at commit (and before any query inside the write). A managed
//   object changed outside a write makes the next beginWrite throw ModifiedOutsideWrite; that
//   object is reloaded from the file so the store stays usable.
// - write() commits when the block returns and rolls back when it throws (the exception is
//   rethrown). A write() inside a write() joins the outer transaction. After a rollback, objects
//   added in it are unmanaged again, objects deleted in it are valid again, and every managed
//   object holds its stored values.
// - One object per row: two fetches of a row give the same shared_ptr while anyone holds it.
// - Failures throw phone::Exception with the domain "phone.store" (StoreError.h).
// - Main thread only: a store and its objects are not shared between threads.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "phone/store/Migration.h"
#include "phone/store/Object.h"
#include "phone/store/Results.h"
#include "phone/store/Schema.h"

namespace phone {

struct StoreConfiguration {
    std::string path;
    uint64_t schemaVersion = 0;
    // Runs when the file's version is lower than schemaVersion (see Migration.h).
    std::function<void(Migration&, uint64_t oldSchemaVersion)> migration;
    // Every record type the store holds (linked types included).
    std::vector<const Schema*> types;
    // How long to wait for another connection's lock before StoreError::Locked: long enough for
    // a quick write of another connection to end, short enough that a lock nobody lets go of
    // (a deadlock) still ends in an error.
    int busyTimeoutMs = 3000;
    // The record types declare, with `addedIn`, the tables of every schema version a file of
    // theirs may have (a migration step only fills in values). The file's tables then decide
    // what it is, whatever its version row says: one holding every table of today's and a table
    // or a column more is a newer version's (NewerVersion), and one holding a table no version
    // declares so (a flipped letter of a name) is damaged (Corrupt), as is a schema row that
    // names its table otherwise than its declaration does.
    bool everyVersionDeclared = false;

    template <class... T>
    static std::vector<const Schema*> typesOf() { return {&T::schema()...}; }
};

class ObjectStore : public std::enable_shared_from_this<ObjectStore> {
public:
    // Opens (creating when missing) the file and brings it to the configured schema, running the
    // migration step when its version is lower. A file that is there but empty (no byte, and no
    // log holding its pages) held a database once: it is Corrupt, not a new one; so is one whose
    // header reads otherwise than the store writes it, and one the opening fails on for its own
    // bytes, whatever SQLite's error (only the disk's, the permissions', the lock's and memory's
    // are not). Throws OpenFailed, Corrupt (damage met, by the migration step too), Locked, NewerVersion (a newer
    // version of the code wrote the file; it is left as it is), SchemaMismatch (the schema changed
    // without a new version), MigrationFailed (the migration step threw; the file is unchanged) or
    // InvalidSchema.
    static std::shared_ptr<ObjectStore> open(const StoreConfiguration& config);
    // Closes the file; the store's objects become invalidated.
    ~ObjectStore();
    ObjectStore(const ObjectStore&) = delete;
    ObjectStore& operator=(const ObjectStore&) = delete;

    const std::string& path() const;
    uint64_t schemaVersion() const;

    // --- Write transactions
    // Runs block in a write transaction: commit on return, rollback (and rethrow) on exception.
    void write(const std::function<void()>& block);
    // Throws AlreadyInWriteTransaction, Locked, ModifiedOutsideWrite.
    void beginWrite();
    // Writes changed members, then commits. On failure rolls back and throws.
    void commitWrite();
    // Rolls back. Throws NotInWriteTransaction.
    void cancelWrite();
    bool isInWriteTransaction() const;

    // --- Mutations (inside a write)
    // Adds an unmanaged object with its unmanaged links and list elements. Adding an object this
    // store already holds does nothing. Throws DuplicatePrimaryKey, WrongStore, InvalidatedObject.
    template <class T>
    void add(const std::shared_ptr<T>& obj) { addObject(toObject(obj), false); }
    template <class T>
    void add(const std::vector<std::shared_ptr<T>>& objs) {
        addObjects(std::vector<std::shared_ptr<Object>>(objs.begin(), objs.end()), false);
    }
    // The same, for objects the caller hands over: those that only the list holds are let go as
    // they are stored (nothing can change them any more), instead of being kept to the commit.
    // Years of history are stored this way. The list is left empty.
    template <class T>
    void add(std::vector<std::shared_ptr<T>>&& objs) {
        std::vector<std::shared_ptr<Object>> own;
        own.reserve(objs.size());
        for (auto& o : objs) own.push_back(std::move(o));
        objs.clear();
        addObjects(own, true);
    }
    // Adds the object, or writes its values into the stored object with the same primary key;
    // links and list elements are added or updated the same way. Answers the managed object: the
    // given one, or the one the store already held for that key (the given one then stays
    // unmanaged). For a type without primary key: adds an unmanaged object, writes a managed one.
    template <class T>
    std::shared_ptr<T> addOrUpdate(const std::shared_ptr<T>& obj) {
        return std::static_pointer_cast<T>(addObject(toObject(obj), true));
    }
    template <class T>
    void addOrUpdate(const std::vector<std::shared_ptr<T>>& objs) { for (const auto& o : objs) addOrUpdate(o); }
    // Deletes a managed object: it is invalidated, links to it become null and lists drop it.
    // Throws NotManaged for an unmanaged object, InvalidatedObject for one already deleted.
    template <class T>
    void remove(const std::shared_ptr<T>& obj) { removeObject(toObject(obj)); }
    template <class T>
    void remove(const std::vector<std::shared_ptr<T>>& objs) { for (const auto& o : objs) remove(o); }
    template <class T>
    void remove(const Results<T>& results) { remove(results.toVector()); }
    // Deletes every object of one type / of every type.
    template <class T>
    void removeAll() { removeAllOf(T::schema()); }
    void removeAll();

    // --- Reads
    template <class T>
    Results<T> objects() {
        requireType(T::schema());
        return Results<T>(weak_from_this(), &T::schema());
    }
    // The object with that primary key, or nullptr. Throws InvalidQuery for a type without one.
    template <class T, class K>
    std::shared_ptr<T> objectForPrimaryKey(const K& key) {
        return std::static_pointer_cast<T>(objectForKey(T::schema(), detail::makeArg(key)));
    }
    // Reloads every managed object from the file (changes made through another connection);
    // objects whose rows are gone are invalidated. Does nothing inside a write.
    void refresh();

    // --- Recovery
    // Damage (StoreError::Corrupt) can lie in any page, and is met by whatever operation reads
    // it, long after open(). With a handler set, the first operation that meets damage tells it
    // (once, with what failed) and the store goes on: a read that meets damage answers nothing
    // (an empty list, a count of 0, nullptr), a write still fails and throws. The handler is the
    // owner's cue to set the file aside (salvage below) once no caller is inside the store.
    // Without a handler such reads throw Corrupt.
    void setDamageHandler(std::function<void(const std::string& what)> handler);
    // Whether an operation met damage since the store was opened (with a handler set).
    bool isDamaged() const;

    // Copies into this store every row that still reads from a damaged store file of the same
    // record types (one that open() refused as Corrupt, or whose operations met damage, set aside
    // first): table by table in the order of their row ids, reading on past a damaged page where
    // the rows after it can still be found, each row with its own row id. What it keeps and how it
    // ends whatever the damage is told in StoreSalvage.h: only true rows, in a time that grows with
    // the damaged file's size. The rows of a table that did not read to its end (its top page
    // damaged, say), or whose declaration does not read as the store writes it, are also read
    // straight from the table leaf pages that no b-tree which still walks reaches, where they fit
    // the columns of that table alone; so are those of every table when the file's schema does
    // not read (its first page damaged, the file cut short). A file of an older schema version is
    // read as that version laid its tables out and migrated as open() would migrate it, before its
    // rows come over. Tables that hold rows in this store already, or whose types are in `leaveOut`
    // (and their lists), are left out, as are rows that would repeat a primary key. A row the
    // reading finds but refuses (its record damaged, or not of its table), or one a leaf of its
    // table's own tree holds that did not come over, is skipped, logged and counted per table in
    // `unread` (when given), as is a row the table's indexes name that did not come over (a leaf
    // written over by another that reads, say). Rows may also be lost that no reading met: those
    // on pages a table's tree names that did not read as its own (damaged, written over, past the
    // end of a file cut short), or, without the file's schema, on pages that cannot be told
    // apart. The tables salvaged that may have lost such rows, so that their count in `unread` is
    // not all that was lost, are put in `uncounted` (when given); a table whose every page read,
    // or one of whose indexes read whole, is not. A table the file's readable schema does not
    // have lost nothing. Answers the rows copied (0 when nothing reads). Throws
    // AlreadyInWriteTransaction inside a write, NewerVersion for a file a newer version of the
    // store wrote (its tables show it; nothing is copied), and the errors of a failing write to
    // this store.
    size_t salvage(const std::string& damagedPath, const std::vector<const Schema*>& leaveOut = {},
                   std::map<std::string, size_t>* unread = nullptr, std::set<std::string>* uncounted = nullptr);

    struct SalvageResult {
        size_t kept = 0;
        std::map<std::string, size_t> unread;
        std::set<std::string> uncounted;
        // Per table, the primary keys (as text) of rows lost that the table's index of its
        // primary key still names; an index that reads whole names every row the table held, so
        // that table is not uncounted for pages of its own that did not read.
        std::map<std::string, std::set<std::string>> lostKeys;
        uint64_t schemaVersion = 0;  // of the file made: the damaged file's own, as far as it tells
    };
    // The same, into a new file at config.path (where nothing may be yet) made as a file of the
    // damaged file's own schema version: open(config) then migrates it as it migrates any older
    // file, the configuration's migration step with it. Throws OpenFailed where the file cannot be
    // made, and the errors of a failing write to it (the file is removed then).
    static SalvageResult salvageInto(const StoreConfiguration& config, const std::string& damagedPath,
                                     const std::vector<const Schema*>& leaveOut = {});

    class Impl;

private:
    friend class Migration;
    friend detail::ObjectList detail::runQuery(const detail::Query&, int64_t);
    friend size_t detail::runCount(const detail::Query&);
    friend uint64_t detail::storeVersion(const detail::Query&);
    explicit ObjectStore(const StoreConfiguration& config);

    template <class T>
    static std::shared_ptr<Object> toObject(const std::shared_ptr<T>& o) {
        static_assert(std::is_base_of_v<Object, T>, "records derive from phone::Object");
        return o;
    }
    std::shared_ptr<Object> addObject(const std::shared_ptr<Object>& obj, bool update);
    void addObjects(const std::vector<std::shared_ptr<Object>>& objs, bool letGo);
    void removeObject(const std::shared_ptr<Object>& obj);
    void removeAllOf(const Schema& schema);
    std::shared_ptr<Object> objectForKey(const Schema& schema, const QueryArg& key);
    void requireType(const Schema& schema);

    std::unique_ptr<Impl> impl_;
};

}  // namespace phone
