#include "app/DataCenter/ZRDataService.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "app/Category/UUIDString.h"
#include "app/DataCenter/ZRAPICache.h"
#include "app/DataCenter/ZRAPIOutbox.h"
#include "app/Foundation/ZRAPIDebugInfo.h"
#include "app/Foundation/ZRAppConfig.h"
#include "app/Foundation/ZRHTTPManager.h"
#include "app/Foundation/ZRPath.h"
#include "app/Foundation/ZRShellNotifications.h"
#include "phone/foundation/AppFolders.h"
#include "phone/foundation/Date.h"
#include "phone/foundation/DateFormatter.h"
#include "phone/foundation/Logger.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/foundation/ProtectedStorage.h"
#include "phone/foundation/RunLoop.h"
#include "phone/foundation/TimeZone.h"
#include "phone/store/StoreError.h"

namespace {

phone::Logger& logger() { return phone::Logger::shared(); }

// The id as it may be shown in a log line: control characters and bytes above ASCII escaped, so
// a hostile id cannot forge lines.
std::string printable(const std::string& id) {
    std::string out;
    for (unsigned char c : id.substr(0, 64)) {
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            out += char(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        }
    }
    return out;
}

// Makes room for a file of ours at `name`: a file or link there is removed (ours, from an earlier
// rebuild); anything else (a folder, whatever it holds) is moved aside to the first free
// "<name>.N", never deleted. False, with a line, where it stays in the way.
bool clearTheWay(const std::string& name) {
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(name, ec);
    if (ec || !std::filesystem::exists(status)) return true;
    if (std::filesystem::is_regular_file(status) || std::filesystem::is_symlink(status)) {
        std::filesystem::remove(name, ec);
        return !ec;
    }
    for (int n = 1; n <= 1000; ++n) {
        const std::string aside = name + "." + std::to_string(n);
        if (std::filesystem::exists(std::filesystem::symlink_status(aside, ec))) continue;
        std::filesystem::rename(name, aside, ec);
        if (!ec) {
            logger().error("数据库旁的 " + name + " 不是文件, 已移至 " + aside);
            return true;
        }
        break;
    }
    logger().error("数据库旁的 " + name + " 无法移开: " + (ec ? ec.message() : std::string("no free name")));
    return false;
}

}  // namespace

ZRDataService& ZRDataService::sharedService() {
    static ZRDataService service;
    return service;
}

ZRDataService::ZRDataService() {
    // The gateway hands each finished call to the log kept here; it knows nothing of databases.
    // Only developer builds keep the log: a release has no screen to read it.
#if ZESTREL_API_DEBUG_SCREENS
    ZRHTTPManager::sharedManager().setDebugRecorder(
        [this](const ZRHTTPManager::DebugRecord& call) { recordAPICall(call); });
#endif
}

void ZRDataService::recordAPICall(const ZRHTTPManager::DebugRecord& call) {
    if (!database_) return;  // nobody logged in: no log to write to
    auto info = std::make_shared<ZRAPIDebugInfo>();
    info->domain = call.domain;
    info->url = call.url;
    info->params = call.params;
    info->response = call.response;
    info->succeed = call.succeed;
    info->date = call.date;
    if (addObject(info)) {
        trimAPIDebugLog(ZRHTTPManager::kDebugLogLimit);
    } else if (database_ && database_->isDamaged() && heldCalls_.size() < ZRHTTPManager::kDebugLogLimit) {
        // The write met damage: the record goes into the rebuilt file instead of being lost.
        heldCalls_.push_back(call);
    }
}

bool ZRDataService::isValidAccountId(const std::string& id) {
    if (id.empty() || id.size() > 128) return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

void ZRDataService::loadUserInfo() {
    std::optional<phone::Json> state;
    try {
        state = phone::ProtectedStorage::standard().read(ZRPath::currentLoginUserInfoPath());
    } catch (const phone::Exception& e) {
        logger().error("登录信息读取失败: " + e.error().description());
        return;
    }
    if (!state || !state->is_object()) return;
    auto info = state->find(kUserInfoKey);
    auto token = state->find(kTokenKey);
    if (info == state->end() || !info->is_object() || token == state->end() || !token->is_string()) return;
    auto user = ZRUser::fromJson(*info);
    if (!user) return;
    user->token = token->get<std::string>();
    if (setUser(user)) logger().info("用户已登录, Data Service 建立成功!");
    toldRefusal_ = false;  // the alert is all the start shows
}

void ZRDataService::updateUser(const std::shared_ptr<ZRUser>& user) {
    if (!user) return;
    phone::Json state = {{kUserInfoKey, user->toJson()}, {kTokenKey, user->token}};
    try {
        phone::ProtectedStorage::standard().save(ZRPath::currentLoginUserInfoPath(), state);
    } catch (const phone::Exception& e) {
        logger().error("登录信息保存失败: " + e.error().description());
    }
}

void ZRDataService::saveLoginState(const phone::Json& userinfo, const std::string& token) {
    phone::Json info = userinfo.is_object() ? userinfo : phone::Json::object();
    info.erase("passWord");
    info.erase("token");
    phone::Json state = {{kUserInfoKey, info}, {kTokenKey, token}};
    try {
        phone::ProtectedStorage::standard().save(ZRPath::currentLoginUserInfoPath(), state);
    } catch (const phone::Exception& e) {
        logger().error("登录信息保存失败: " + e.error().description());
    }
}

void ZRDataService::removeLoginState() {
    try {
        phone::ProtectedStorage::standard().remove(ZRPath::currentLoginUserInfoPath());
    } catch (const phone::Exception& e) {
        logger().error("登录信息删除失败: " + e.error().description());
    }
}

bool ZRDataService::setUser(const std::shared_ptr<ZRUser>& user) { return open(user, false); }

bool ZRDataService::open(const std::shared_ptr<ZRUser>& user, bool damaged) {
    ++openings_;
    toldRefusal_ = false;
    if (!damaged) heldCalls_.clear();  // another user's, or one whose damage no rebuild followed
    database_.reset();
    userPath_.clear();
    user_.reset();
    if (!user) return true;

    if (!isValidAccountId(user->accountId)) {
        logger().error("账号 id 不可用作用户目录名, 拒绝登录: \"" + printable(user->accountId) + "\"");
        return false;
    }
    try {
        userPath_ = phone::AppFolders::userFolder(user->accountId);
    } catch (const phone::Exception& e) {
        logger().error("用户目录创建失败: " + e.error().description());
        return false;
    }
    user_ = user;
    // The folder's files written whole (the game's state, the companions, the calendar skin's
    // choice) go through a temporary beside them that a kill before its rename leaves behind.
    // One of another process is stale: one app holds the data folder at a time.
    for (const auto& name : phone::AppFolders::removeLeftoverTemporaries(userPath_))
        logger().info("用户目录中残留的临时文件已删除: " + name);

    phone::StoreConfiguration config;
    config.path = phone::AppFolders::join(userPath_, kDatabaseFileName);
    config.schemaVersion = kSchemaVersion;
    config.types = recordTypes();
    // Every version's tables are declared (addedIn): a file's tables tell what it is.
    config.everyVersionDeclared = true;
    std::optional<uint64_t> migratedFrom;
    Migration migration = migration_;
    config.migration = [&migratedFrom, migration](phone::Migration& m, uint64_t oldVersion) {
        migratedFrom = oldVersion;
        if (migration) migration(m, oldVersion);
    };
    std::optional<Salvage> salvaged;  // set when the file was rebuilt
    // A rebuild the app was stopped inside: its set-aside file is salvaged now, not dropped.
    const bool unfinished = !damaged && unfinishedRebuild(config.path);
    if (!damaged && !unfinished) {
        try {
            database_ = phone::ObjectStore::open(config);
        } catch (const phone::Exception& e) {
            logger().error("数据库打开失败: " + e.error().description());
            database_.reset();
            // A damaged file would fail every start the same way: it is set aside, a new one made,
            // and what still reads of the old one copied over (the rest comes back with the history).
            const bool store = e.error().domain == phone::kStoreErrorDomain;
            damaged = store && e.error().code == int64_t(phone::StoreError::Corrupt);
            if (store && e.error().code == int64_t(phone::StoreError::NewerVersion)) refuseNewerFile();
        }
    }
    if (damaged || unfinished) {
        migratedFrom.reset();
        Salvage kept;
        bool newer = false;
        database_ = unfinished ? rebuild(config, kept, newer) : reopenDamaged(config, kept, newer);
        if (database_) salvaged = kept;
        if (newer) refuseNewerFile();
    }
    if (!database_) {
        // Without a database nothing the user does could be kept: nobody is logged in.
        user_.reset();
        userPath_.clear();
        return false;
    }
    watchForDamage(salvaged.has_value());

    // The row never holds the token or the password: those members are not stored at all.
    auto row = std::make_shared<ZRUser>(*user);
    write([&](phone::ObjectStore& db) { db.addOrUpdate(row); });
    ZRHTTPManager::sharedManager().setToken(user->token);

    const uint64_t opening = openings_;
    phone::RunLoop::main().postAfter(kAPICacheDelaySeconds, [this, opening] {
        if (opening == openings_) checkAPICache();
    });
    if (startupWork_) startupWork_(migratedFrom);
    if (opening != openings_) return user_ != nullptr;  // the start-up work logged out or reopened
    // Damage met by the opening's own work: set aside now, before the screens read the file.
    if (!salvaged && database_->isDamaged()) return open(user, true);
    if (salvaged) {
        auto held = std::move(heldCalls_);
        heldCalls_.clear();
        for (const auto& call : held) recordAPICall(call);
        if (rebuildWork_) rebuildWork_(*salvaged);
        // Records read from the old file are invalid now: those who hold them read them again.
        if (opening == openings_) phone::NotificationCenter::defaultCenter().post(kZRDatabaseRebuiltNotification);
    }
    return true;
}

void ZRDataService::refuseNewerFile() {
    // Another app's file to this one: kept as it is for that app, and the user told why nobody is
    // signed in, until they close the alert (at start-up the screens are there the next turn of
    // the loop). Every sign-in meets it again until the app is updated.
    toldRefusal_ = true;
    phone::RunLoop::main().postAfter(0, [this] {
        if (alertHook_) alertHook_({kNewerVersionText, kNewerVersionButton, std::nullopt, nullptr});
    });
}

bool ZRDataService::takeToldRefusal() {
    const bool told = toldRefusal_;
    toldRefusal_ = false;
    return told;
}

void ZRDataService::watchForDamage(bool rebuilt) {
    const uint64_t opening = openings_;
    database_->setDamageHandler([this, opening, rebuilt](const std::string& what) {
        logger().error("数据库已损坏: " + what);
        // A file just rebuilt that fails again is not rebuilt in a loop: its reads answer nothing.
        if (rebuilt) return;
        // Not from here: the caller that met the damage is inside the store.
        phone::RunLoop::main().postAfter(0, [this, opening] {
            if (opening != openings_ || !user_) return;
            auto user = user_;
            open(user, true);
        });
    });
}

std::shared_ptr<phone::ObjectStore> ZRDataService::reopenDamaged(const phone::StoreConfiguration& config, Salvage& kept, bool& newer) {
    const std::string& path = config.path;
    const std::string aside = path + ".corrupt";
    std::error_code ec;
    for (const char* side : {"", "-wal", "-shm"}) clearTheWay(aside + side);
    std::filesystem::rename(path, aside, ec);
    if (ec) {
        logger().error("损坏的数据库无法移开: " + ec.message());
        return nullptr;
    }
    // The companions go with their file: a log left under the old name would be read into the
    // new one, and a newer version's file goes back with its own. A failed opening leaves none of
    // its own (the store removes them), so those beside it are the file's.
    Companions moved;
    for (const auto& [side, went] : {std::pair{"-wal", &moved.log}, std::pair{"-shm", &moved.index}}) {
        if (!std::filesystem::is_regular_file(path + side, ec)) continue;
        std::filesystem::rename(path + side, aside + side, ec);
        *went = !ec;
        if (ec) std::filesystem::remove(path + side, ec);
    }
    return rebuild(config, kept, newer, moved);
}

bool ZRDataService::unfinishedRebuild(const std::string& path) {
    std::error_code ec;
    return !std::filesystem::exists(path, ec) && std::filesystem::is_regular_file(path + ".corrupt", ec);
}

std::shared_ptr<phone::ObjectStore> ZRDataService::rebuild(const phone::StoreConfiguration& config, Salvage& kept, bool& newer,
                                                           std::optional<Companions> moved) {
    const std::string& path = config.path;
    const std::string aside = path + ".corrupt", building = path + ".rebuilding";
    std::error_code ec;
    // Stopped between setting the file aside and its log: the log is still under the file's name.
    if (std::filesystem::is_regular_file(path + "-wal", ec) && !std::filesystem::exists(aside + "-wal", ec))
        std::filesystem::rename(path + "-wal", aside + "-wal", ec);
    for (const std::string& stale : {path + "-wal", path + "-shm", building, building + "-wal", building + "-shm"})
        clearTheWay(stale);
    kept = Salvage{};
    try {
        phone::StoreConfiguration beside = config;
        beside.path = building;
        // Made as a file of the damaged file's own version: the opening below migrates it as the
        // start migrates any older file, the migration step with it.
        try {
            auto salvaged = phone::ObjectStore::salvageInto(beside, aside, leftOutOfSalvage_);
            kept.kept = salvaged.kept;
            kept.unread = std::move(salvaged.unread);
            kept.uncounted = std::move(salvaged.uncounted);
            kept.lostKeys = std::move(salvaged.lostKeys);
        } catch (const phone::Exception& e) {
            if (e.error().domain == phone::kStoreErrorDomain && e.error().code == int64_t(phone::StoreError::NewerVersion)) {
                // A newer version's file, damaged: that version salvages it. It goes back in its
                // place as it was (the rename is all that touched it), which no rebuild replaces.
                logger().error("数据库由更高版本的应用写入, 原样放回: " + e.error().description());
                for (const char* side : {"", "-wal", "-shm"}) clearTheWay(building + side);
                std::filesystem::rename(aside, path, ec);
                if (ec) {
                    logger().error("数据库放回失败: " + ec.message());
                } else {
                    // With the companions that version left, and none a reading of this one made.
                    if (!moved) {
                        std::error_code sizeEc;
                        const auto log = std::filesystem::file_size(aside + "-wal", sizeEc);
                        moved = Companions{!sizeEc && log > 0, false};
                    }
                    for (const auto& [side, back] : {std::pair{"-wal", moved->log}, std::pair{"-shm", moved->index}}) {
                        std::error_code sideEc;
                        if (back && std::filesystem::is_regular_file(aside + side, sideEc)) {
                            std::filesystem::rename(aside + side, path + side, sideEc);
                            if (sideEc) logger().error(std::string("数据库放回失败 (") + side + "): " + sideEc.message());
                        } else {
                            clearTheWay(aside + side);
                        }
                    }
                }
                newer = true;
                return nullptr;
            }
            logger().error("损坏的数据库读取失败: " + e.error().description());
            phone::ObjectStore::open(beside).reset();  // an empty file: the history comes back from the server
        }
        std::filesystem::rename(building, path, ec);
        if (!ec && std::filesystem::exists(building + "-wal", ec)) std::filesystem::rename(building + "-wal", path + "-wal", ec);
        if (ec) {
            logger().error("数据库重建失败: " + ec.message());
            return nullptr;
        }
        std::filesystem::remove(building + "-shm", ec);
        // The set-aside file is read no more: its log's index is nobody's.
        std::filesystem::remove(aside + "-shm", ec);
        size_t unread = 0;
        for (const auto& [type, rows] : kept.unread) unread += rows;
        logger().error("数据库已损坏, 移至 " + aside + " 并重建; 保留 " + std::to_string(kept.kept) + " 条记录" +
                       (unread ? ", " + std::to_string(unread) + " 条无法读取" : std::string()) +
                       (kept.uncounted.empty() ? std::string() : ", 另有无法计数的记录丢失"));
        return phone::ObjectStore::open(config);
    } catch (const phone::Exception& e) {
        logger().error("数据库重建失败: " + e.error().description());
        return nullptr;
    }
}

std::shared_ptr<phone::ObjectStore> ZRDataService::database() const {
    if (!database_) logger().error("数据库尚未初始化, 请先登录!");
    return database_;
}

std::optional<std::string> ZRDataService::currentUserPath() const {
    if (!user_ || userPath_.empty()) return std::nullopt;
    return userPath_;
}

std::optional<std::string> ZRDataService::runningResultCustomImagePath() const {
    auto base = currentUserPath();
    if (!base) return std::nullopt;
    std::string path = phone::AppFolders::join(*base, "RunResultCustomImage");
    try {
        phone::AppFolders::createDirectories(path);
    } catch (const phone::Exception& e) {
        logger().error(e.error().description());
        return std::nullopt;
    }
    return path;
}

bool ZRDataService::usable(const std::shared_ptr<phone::Object>& object) {
    return object && !object->isInvalidated();
}

bool ZRDataService::write(const std::function<void(phone::ObjectStore&)>& block) {
    auto db = database();
    if (!db) return false;
    try {
        db->write([&] { block(*db); });
        return true;
    } catch (const std::exception& e) {
        logger().error(std::string("数据库写入失败: ") + e.what());
        return false;
    }
}

bool ZRDataService::addObject(const std::shared_ptr<phone::Object>& object) {
    if (!usable(object)) return false;
    return write([&](phone::ObjectStore& db) { db.add(object); });
}

bool ZRDataService::addOrUpdateObject(const std::shared_ptr<phone::Object>& object) {
    if (!usable(object)) return false;
    return write([&](phone::ObjectStore& db) { db.addOrUpdate(object); });
}

bool ZRDataService::deleteObject(const std::shared_ptr<phone::Object>& object) {
    // A record that is not stored (or no longer) is what a deletion asks for.
    if (!usable(object) || !object->isManaged()) return database_ != nullptr;
    return write([&](phone::ObjectStore& db) { db.remove(object); });
}

bool ZRDataService::addObjects(const std::vector<std::shared_ptr<phone::Object>>& objects) {
    if (objects.empty()) return database_ != nullptr;
    return write([&](phone::ObjectStore& db) {
        for (const auto& o : objects) {
            if (usable(o)) db.add(o);
        }
    });
}

bool ZRDataService::deleteObjects(const std::vector<std::shared_ptr<phone::Object>>& objects) {
    if (objects.empty()) return database_ != nullptr;
    return write([&](phone::ObjectStore& db) {
        for (const auto& o : objects) {
            if (usable(o) && o->isManaged()) db.remove(o);
        }
    });
}

bool ZRDataService::updateObject(const std::shared_ptr<phone::Object>& object,
                                 const std::function<void()>& configBlock) {
    if (!usable(object)) return false;
    return write([&](phone::ObjectStore& db) {
        if (configBlock) configBlock();
        db.addOrUpdate(object);
    });
}

bool ZRDataService::updateObjectWithBlock(const std::function<void()>& block) {
    return write([&](phone::ObjectStore&) {
        if (block) block();
    });
}

void ZRDataService::removeAllData() {
    write([](phone::ObjectStore& db) { db.removeAll(); });
    setUser(nullptr);
}

void ZRDataService::trimAPIDebugLog(size_t limit) {
    if (!database_) return;
    auto all = database_->objects<ZRAPIDebugInfo>();
    size_t count = all.count();
    if (count <= limit) return;
    auto oldest = all.sorted("date").toVector();
    oldest.resize(count - limit);
    deleteObjects(oldest);
}

void ZRDataService::checkAPICache() { ZRAPIOutbox::shared().replay(); }

void ZRDataService::registerRecordTypes(const std::vector<const phone::Schema*>& types) {
    for (const phone::Schema* t : types) {
        if (t && std::find(extraTypes_.begin(), extraTypes_.end(), t) == extraTypes_.end()) extraTypes_.push_back(t);
    }
}

std::vector<const phone::Schema*> ZRDataService::recordTypes() const {
    auto types = phone::StoreConfiguration::typesOf<ZRUser, ZRAPICache, ZRAPIDebugInfo>();
    for (const phone::Schema* t : extraTypes_)
        if (std::find(types.begin(), types.end(), t) == types.end()) types.push_back(t);
    return types;
}

void ZRDataService::setMigrationBlock(Migration migration) { migration_ = std::move(migration); }
void ZRDataService::setStartupWork(StartupWork work) { startupWork_ = std::move(work); }
void ZRDataService::setTypesLeftOutOfSalvage(const std::vector<const phone::Schema*>& types) { leftOutOfSalvage_ = types; }
void ZRDataService::setRebuildWork(std::function<void(const Salvage&)> work) { rebuildWork_ = std::move(work); }
void ZRDataService::setAlertHook(ZRServiceAlertHook hook) { alertHook_ = std::move(hook); }
