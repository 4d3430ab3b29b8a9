/*
 * Stores settings as one JSON object in memory and rewrites the whole file, then its backup, on
 * each change. Typed setters wrap their value as JSON and go through setObject, which updates the
 * map and calls changed; typed getters take a copy from objectForKey and convert it. Registered
 * defaults live in a second object that answers only for keys without a set value. A damaged file
 * is moved aside at loading and the backup is read in its place.
 */
#include "phone/foundation/UserDefaults.h"

#include "phone/foundation/AppFolders.h"
#include "phone/foundation/Base64.h"
#include "phone/foundation/Error.h"
#include "phone/foundation/LenientJson.h"
#include "phone/foundation/Logger.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace phone {

namespace {
std::string fileIn(const std::string& folder) {
    return AppFolders::join(folder.empty() ? AppFolders::preferences() : folder, "UserDefaults.json");
}

std::mutex& standardMutex() {
    static std::mutex m;
    return m;
}
std::unique_ptr<UserDefaults>& standardSlot() {
    static std::unique_ptr<UserDefaults> p;
    return p;
}
}  // namespace

struct UserDefaults::Impl {
    // find, write and changed do not lock: their callers hold this mutex, except the constructor,
    // whose object nobody else can reach yet.
    mutable std::mutex m;
    std::string path;
    Json values = Json::object();
    Json defaults = Json::object();
    bool dirty = false;      // the file lacks a change (its write failed)
    bool unflushed = false;  // the file is current but may not be on the disk yet

    // A set value hides the registered default: with default 5 and value 3 the answer is 3, and 5
    // again once the value is removed. The pointer leads into the maps, so use it only while the
    // lock is held.
    const Json* find(const std::string& key) const {
        auto it = values.find(key);
        if (it != values.end()) return &*it;
        it = defaults.find(key);
        if (it != defaults.end()) return &*it;
        return nullptr;
    }

    // The copy read when the file itself is damaged: the same settings, written after the file.
    std::string backupPath() const { return path + ".bak"; }

    // Every change is written at once (atomically, so never half a file); synchronize() also
    // flushes it to the disk. The backup follows the file; a failed backup leaves the file good.
    void write(bool durable) {
        const std::string text = values.dump(2) + "\n";
        AppFolders::writeFileAtomically(path, text, 0600, durable);
        // Reached only if the main file was written; an exception above leaves both flags as they
        // were.
        dirty = false;
        unflushed = !durable;
        try {
            AppFolders::writeFileAtomically(backupPath(), text, 0600, durable);
        } catch (const std::exception& e) {
            Logger::shared().error("phone::UserDefaults: no backup " + backupPath() + " (" + e.what() + ")");
        }
    }

    // The settings in `file`, or a discarded value with `error` set; `dropped` lists the keys whose
    // values nested too deep.
    static Json read(const std::string& file, std::vector<std::string>& dropped, std::string& error) {
        try {
            Json j = parseJsonDictionary(AppFolders::readFile(file), dropped, &error);
            // The constructor passes the same list on to the read of the backup, so keys from an
            // unusable file must not stay in it.
            if (j.is_discarded()) dropped.clear();
            return j;
        } catch (const std::exception& e) {
            error = e.what();
            dropped.clear();
            return Json(Json::value_t::discarded);
        }
    }

    // A failed write is logged and not thrown. The new value stays in memory, and dirty makes
    // synchronize() try again; a later change also writes it, since the whole object is written
    // each time.
    void changed() {
        dirty = true;
        try {
            write(false);
        } catch (const std::exception& e) {
            Logger::shared().error(std::string("phone::UserDefaults: ") + e.what());
        }
    }
};

UserDefaults& UserDefaults::standard() {
    std::lock_guard<std::mutex> lk(standardMutex());
    auto& slot = standardSlot();
    if (!slot) slot.reset(new UserDefaults(fileIn(std::string())));
    return *slot;
}

void UserDefaults::resetStandard(const std::string& folder) {
    std::lock_guard<std::mutex> lk(standardMutex());
    auto& slot = standardSlot();
    if (!slot) {
        slot.reset(new UserDefaults(fileIn(folder)));
        return;
    }
    // The same object stays in place so references held by callers remain valid.
    UserDefaults fresh(fileIn(folder));
    // Declared after fresh, so the old mutex is unlocked before fresh, which by then holds the old
    // Impl, is destroyed.
    std::lock_guard<std::mutex> l2(slot->impl_->m);
    std::swap(slot->impl_, fresh.impl_);
}

UserDefaults::UserDefaults(std::string filePath) : impl_(new Impl) {
    impl_->path = std::move(filePath);
    // No file is the normal first start: values stays an empty object.
    if (!AppFolders::fileExists(impl_->path)) return;
    std::string error;
    std::vector<std::string> dropped;
    Json j = Impl::read(impl_->path, dropped, error);
    bool restored = false;
    if (j.is_discarded()) {
        // Keeps the damaged file under another name, where the next write does not replace it.
        std::rename(impl_->path.c_str(), (impl_->path + ".corrupt").c_str());
        std::string backupError;
        if (AppFolders::fileExists(impl_->backupPath())) j = Impl::read(impl_->backupPath(), dropped, backupError);
        // Still discarded if there was no backup or it could not be read either.
        if (j.is_discarded()) {
            Logger::shared().error("phone::UserDefaults: unreadable " + impl_->path + " (" + error + "); starting empty");
            return;
        }
        Logger::shared().error("phone::UserDefaults: unreadable " + impl_->path + " (" + error + "); read " +
                               impl_->backupPath() + " instead");
        restored = true;
    }
    impl_->values = std::move(j);
    // The other settings stay; the file loses the damaged values at the next write.
    for (const std::string& key : dropped)
        Logger::shared().error("phone::UserDefaults: " + impl_->path + ": the value of \"" + key + "\" is nested deeper than " +
                               std::to_string(kJsonMaxDepth) + " levels; dropped");
    // The main file was renamed away above. Without this write, the next start would find no file
    // at the path and begin empty, without looking at the backup.
    if (restored) impl_->changed();
}

UserDefaults::~UserDefaults() = default;

void UserDefaults::registerDefaults(const Json& defaults) {
    if (!defaults.is_object()) throw Exception("phone.defaults", 1, "registered defaults must be a JSON object");
    std::lock_guard<std::mutex> lk(impl_->m);
    // Merged key by key: a later registration replaces the same key and keeps the others. Defaults
    // are not saved, as write() dumps only values, so they must be registered again in each
    // process.
    for (auto it = defaults.begin(); it != defaults.end(); ++it) impl_->defaults[it.key()] = it.value();
}

Json UserDefaults::objectForKey(const std::string& key) const {
    std::lock_guard<std::mutex> lk(impl_->m);
    const Json* v = impl_->find(key);
    // Returns a copy made under the lock, or JSON null when neither map has the key.
    return v ? *v : Json();
}

bool UserDefaults::boolForKey(const std::string& key) const {
    return LenientJson::boolValue(objectForKey(key)).value_or(false);
}

std::int64_t UserDefaults::integerForKey(const std::string& key) const {
    return LenientJson::integerValue(objectForKey(key)).value_or(0);
}

double UserDefaults::doubleForKey(const std::string& key) const {
    return LenientJson::doubleValue(objectForKey(key)).value_or(0);
}

std::optional<std::string> UserDefaults::stringForKey(const std::string& key) const {
    return LenientJson::stringValue(objectForKey(key));
}

std::optional<Date> UserDefaults::dateForKey(const std::string& key) const {
    Json v = objectForKey(key);
    // Dates are stored as an object with the single member "$date". The size check keeps ordinary
    // objects apart: {"$date": 0} is a date, {"$date": 0, "x": 1} is not.
    if (v.is_object() && v.size() == 1 && v.contains("$date") && v["$date"].is_number())
        return Date(v["$date"].get<double>());
    return std::nullopt;
}

std::optional<UserDefaults::Data> UserDefaults::dataForKey(const std::string& key) const {
    Json v = objectForKey(key);
    if (v.is_object() && v.size() == 1 && v.contains("$data") && v["$data"].is_string())
        return Base64::decode(v["$data"].get<std::string>());
    return std::nullopt;
}

void UserDefaults::setObject(const std::string& key, const Json& value) {
    // Null means removal, because a stored null would hide the registered default. This has to
    // happen before the lock is taken, since removeObjectForKey takes it too.
    if (value.is_null()) {
        removeObjectForKey(key);
        return;
    }
    std::lock_guard<std::mutex> lk(impl_->m);
    impl_->values[key] = value;
    impl_->changed();
}

void UserDefaults::setBool(const std::string& key, bool value) { setObject(key, Json(value)); }
void UserDefaults::setInteger(const std::string& key, std::int64_t value) { setObject(key, Json(value)); }
void UserDefaults::setDouble(const std::string& key, double value) {
    // JSON has no NaN or infinity: they would not survive the file.
    setObject(key, std::isfinite(value) ? Json(value) : Json(0.0));
}
void UserDefaults::setString(const std::string& key, const std::string& value) { setObject(key, Json(value)); }
void UserDefaults::setDate(const std::string& key, Date value) {
    setObject(key, Json{{"$date", value.timeIntervalSince1970()}});
}
void UserDefaults::setData(const std::string& key, const Data& value) { setObject(key, Json{{"$data", Base64::encode(value)}}); }

void UserDefaults::removeObjectForKey(const std::string& key) {
    std::lock_guard<std::mutex> lk(impl_->m);
    // Nothing was set under this key, so the file needs no rewrite. A registered default for it
    // stays in force.
    if (impl_->values.erase(key) == 0) return;
    impl_->changed();
}

bool UserDefaults::synchronize() {
    std::lock_guard<std::mutex> lk(impl_->m);
    // With both flags clear, the last write was already flushed to the disk, so there is nothing
    // to do.
    if (!impl_->dirty && !impl_->unflushed) return true;
    try {
        impl_->write(true);
        return true;
    } catch (const std::exception& e) {
        // If only unflushed was set, the failed write may have left the file behind, so it is
        // marked for another try.
        impl_->dirty = true;
        Logger::shared().error(std::string("phone::UserDefaults: ") + e.what());
        return false;
    }
}

const std::string& UserDefaults::filePath() const { return impl_->path; }

}  // namespace phone
