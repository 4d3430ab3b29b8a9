#pragma once
// The one gateway to the logged-in user and that user's object database. Main thread only.
//
// The login (the user record and the API token) lives in protected storage only, under the id
// ZRPath::currentLoginUserInfoPath(). The user's folder is Documents/<accountId>; an account id
// that is not a plain identifier (letters, digits, '_' and '-') is refused. The database is
// "database.store" in that folder at schema version 10. Every write runs in one write
// transaction; a failed one is logged and leaves the database as it was, and the write answers
// false so that its caller can tell the user instead of going on as if it had been stored.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/Category/UUIDString.h"
#include "app/DataCenter/ZRUser.h"
#include "app/Foundation/ZRHTTPManager.h"
#include "app/Foundation/ZRServiceAlert.h"
#include "phone/foundation/Json.h"
#include "phone/store/ObjectStore.h"

class ZRDataService {
public:
    static constexpr uint64_t kSchemaVersion = 10;
    static constexpr const char* kUserInfoKey = "ZRUserInfo";
    static constexpr const char* kTokenKey = "ZRAPIToken";
    static constexpr const char* kDatabaseFileName = "database.store";
    static constexpr double kAPICacheDelaySeconds = 3;
    // What the user is told, in an alert that stays until closed, when the stored database was
    // written by a newer version of the app (damaged or not): it is not opened (nobody is logged
    // in), and kept as it is, where that version finds it.
    static constexpr const char* kNewerVersionText = "本机数据由更高版本的应用写入, 已原样保留, 请更新应用后登录~";
    static constexpr const char* kNewerVersionButton = "知道了";

    using Migration = std::function<void(phone::Migration& migration, uint64_t oldSchemaVersion)>;
    // Start-up work after each opening: `migratedFrom` is the stored version when the migration
    // step ran, nothing otherwise.
    using StartupWork = std::function<void(std::optional<uint64_t> migratedFrom)>;

    static ZRDataService& sharedService();

    // --- login
    // Restores a stored login (user record and token) and opens that user's database.
    void loadUserInfo();
    // Rewrites the login state from the user: its token and its JSON form without the password.
    void updateUser(const std::shared_ptr<ZRUser>& user);
    // What the login screens write after a successful login or profile update: the reply's
    // "userinfo" (less any "passWord") and token replace the login state as one unit.
    void saveLoginState(const phone::Json& userinfo, const std::string& token);
    // Forgets the stored login (user record and token) where it is kept, so that the next start
    // asks for a login. The open database is not touched.
    void removeLoginState();
    // Opens the user's database (nullptr closes it). A damaged file is set aside as
    // "database.store.corrupt" and replaced by a new one holding what still read of it. So is a
    // file whose damage a later query meets (the store tells the service, and reads that meet it
    // answer nothing meanwhile): during the opening's start-up work at once when it returns,
    // later at the next turn of the main loop, when no caller is inside the store; the new
    // file then goes through the steps of an opening again, and kZRDatabaseRebuiltNotification
    // (app/Foundation/ZRShellNotifications.h) tells the holders of the old file's records. A
    // rebuild the app was stopped inside is done at the next opening. False, with nobody logged
    // in, when the account id is not a plain identifier, the folder cannot be made or no
    // database could be opened.
    bool setUser(const std::shared_ptr<ZRUser>& user);
    std::shared_ptr<ZRUser> user() const { return user_; }

    // --- database
    // The open database; nullptr (and the error log "数据库尚未初始化, 请先登录!") when nobody is
    // logged in.
    std::shared_ptr<phone::ObjectStore> database() const;
    bool isDatabaseOpen() const { return database_ != nullptr; }
    // The open database's record of `id`: `record` itself while it belongs to the open file, else
    // the row of that id now (none when it was deleted, or did not survive a rebuild: damage met
    // under the running app sets aside the file `record` was read from). None with no database.
    template <class T>
    std::shared_ptr<T> currentRecord(const std::shared_ptr<T>& record, const std::string& id) const {
        if (!database_) return nullptr;
        if (record && record->store() == database_.get() && !record->isInvalidated()) return record;
        return database_->template objectForPrimaryKey<T>(id);
    }
    std::optional<std::string> currentUserPath() const;
    std::optional<std::string> runningResultCustomImagePath() const;

    // A new record's id (app/Category/UUIDString.h, where records below the data service take it).
    static std::string newObjectUDID() { return ::newObjectUDID(); }

    // Each write answers true when its transaction committed; false when no database is open,
    // the record to store is nil or deleted, or the transaction failed (logged; nothing of it is
    // kept). A list write with an empty list, and a deletion of a record that is not stored, do
    // nothing and answer true while a database is open.
    bool addObject(const std::shared_ptr<phone::Object>& object);
    bool addOrUpdateObject(const std::shared_ptr<phone::Object>& object);
    bool deleteObject(const std::shared_ptr<phone::Object>& object);
    bool addObjects(const std::vector<std::shared_ptr<phone::Object>>& objects);
    bool deleteObjects(const std::vector<std::shared_ptr<phone::Object>>& objects);
    template <class T>
    bool addObjects(const std::vector<std::shared_ptr<T>>& objects) {
        return addObjects(std::vector<std::shared_ptr<phone::Object>>(objects.begin(), objects.end()));
    }
    template <class T>
    bool deleteObjects(const std::vector<std::shared_ptr<T>>& objects) {
        return deleteObjects(std::vector<std::shared_ptr<phone::Object>>(objects.begin(), objects.end()));
    }
    // Runs the block (the caller's changes to the record), then adds or updates the record, in
    // one write transaction. Nothing, and no block, for a nil or deleted record.
    bool updateObject(const std::shared_ptr<phone::Object>& object, const std::function<void()>& configBlock);
    bool updateObjectWithBlock(const std::function<void()>& block);
    // Deletes every record in one write transaction, then closes the database (setUser(nullptr)).
    void removeAllData();

    // Re-sends the kept requests of the retry cache (ZRAPIOutbox::replay; scheduled 3 s after
    // each opening).
    void checkAPICache();
    // Keeps the latest `limit` API debug records.
    void trimAPIDebugLog(size_t limit);

    // --- wiring (at start-up, before the first login)
    // Record types of other subsystems that the user's database holds. The data service's own
    // (ZRUser, ZRAPICache, ZRAPIDebugInfo) are always there.
    void registerRecordTypes(const std::vector<const phone::Schema*>& types);
    // Every record type a user's database holds (those registered, the service's own first).
    std::vector<const phone::Schema*> recordTypes() const;
    void setMigrationBlock(Migration migration);
    void setStartupWork(StartupWork work);
    // Record types a rebuilt database does not take from the damaged file: the marks of the
    // history the server has sent, so that the next synchronisation brings back what was lost.
    void setTypesLeftOutOfSalvage(const std::vector<const phone::Schema*>& types);
    // What a rebuild took from the damaged file: the records copied, per record type the rows
    // found there that did not read (lost), and the record types that may have lost rows beyond
    // those (pages of theirs that did not read: how many rows they held is not known).
    struct Salvage {
        size_t kept = 0;
        std::map<std::string, size_t> unread;
        std::set<std::string> uncounted;
        // Per record type, the primary keys of those lost records whose keys the file still named.
        std::map<std::string, std::set<std::string>> lostKeys;
    };
    // Runs after a damaged file was set aside and its rebuilt database opened (after the start-up
    // work), given what was salvaged: the owners of the records tell the user what was lost.
    void setRebuildWork(std::function<void(const Salvage& salvaged)> work);
    // Shows the user an alert: why an opening refused the user's database, and what to do.
    void setAlertHook(ZRServiceAlertHook hook);
    // Whether the last setUser with a user refused it and told the user why (the alert above),
    // once: a sign-in screen then adds no "try again" of its own.
    bool takeToldRefusal();

    // Letters, digits, '_' and '-', 1 to 128 characters.
    static bool isValidAccountId(const std::string& accountId);

private:
    ZRDataService();
    // setUser with a user; `damaged`: the file met damage and is set aside before the opening.
    bool open(const std::shared_ptr<ZRUser>& user, bool damaged);
    // The store tells of damage: the file is set aside at a point where no caller is inside it.
    void watchForDamage(bool rebuilt);
    void recordAPICall(const ZRHTTPManager::DebugRecord& call);
    bool write(const std::function<void(phone::ObjectStore&)>& block);
    // Which of a database file's companions went aside with it: its write-ahead log and the
    // log's shared index.
    struct Companions {
        bool log = false, index = false;
    };
    // Sets a damaged database file aside ("<file>.corrupt") with its companions, and rebuilds it;
    // nullptr when even that fails.
    std::shared_ptr<phone::ObjectStore> reopenDamaged(const phone::StoreConfiguration& config, Salvage& salvaged, bool& newer);
    // Builds a new database beside the file's place from what still reads of the set-aside file
    // and puts it in that place once the salvage is stored, then opens it. Till then no database
    // is in the file's place: a start after the app was stopped inside a rebuild finds the
    // set-aside file alone and rebuilds it (unfinishedRebuild), and one after a rebuild that
    // finished does not salvage it again.
    // A set-aside file that a newer version wrote (a salvage refuses it) is put back in the file's
    // place as it was, with the companions `moved` aside with it and no other, and `newer` set
    // (without `moved`, a start after one stopped inside the rebuild: a log that holds frames
    // goes back, an empty log and an index, which hold nothing, do not).
    std::shared_ptr<phone::ObjectStore> rebuild(const phone::StoreConfiguration& config, Salvage& salvaged, bool& newer,
                                                std::optional<Companions> moved = std::nullopt);
    static bool unfinishedRebuild(const std::string& path);
    static bool usable(const std::shared_ptr<phone::Object>& object);

    std::shared_ptr<ZRUser> user_;
    std::shared_ptr<phone::ObjectStore> database_;
    std::string userPath_;
    std::vector<const phone::Schema*> extraTypes_;
    Migration migration_;
    StartupWork startupWork_;
    std::vector<const phone::Schema*> leftOutOfSalvage_;
    std::function<void(const Salvage&)> rebuildWork_;
    ZRServiceAlertHook alertHook_;
    bool toldRefusal_ = false;
    // A newer version's file: kept where it is, and the user told.
    void refuseNewerFile();
    // Calls of the API log whose write met damage, for the rebuilt file.
    std::vector<ZRHTTPManager::DebugRecord> heldCalls_;
    uint64_t openings_ = 0;  // tells a scheduled replay whether its opening is still current
};
