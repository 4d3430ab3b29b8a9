#pragma once
// The migration step of an ObjectStore: runs inside the opening of a file whose stored schema
// version is lower than the configured one, in the same transaction (a failure leaves the file as
// it was). Before the step runs, tables of new record types exist and new properties exist as
// columns filled with the record's default values; after it, columns that the schema no longer
// declares are dropped and the indexes are made.
//
//   config.migration = [](phone::Migration& m, uint64_t oldVersion) {
//       if (oldVersion == 5)
//           m.enumerateObjects<ZRCardResult>([](const phone::MigrationObject& old, ZRCardResult& now) {
//               now.uploadStatus = 2;
//           });
//   };
//
// Migration covers scalar properties; links and lists keep their stored targets.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "phone/foundation/Json.h"
#include "phone/store/Object.h"
#include "phone/store/StoreValue.h"

namespace phone {

class ObjectStore;
class Schema;

// An old row as it was stored: values readable by property (column) name.
class MigrationObject {
public:
    bool has(const std::string& name) const { return values_.count(name) != 0; }
    // The stored value: integer, double, text, binary or null. Throws StoreError::InvalidQuery
    // for a name the old row does not have.
    Json operator[](const std::string& name) const;

private:
    friend class Migration;
    std::unordered_map<std::string, detail::Value> values_;
};

class Migration {
public:
    uint64_t oldSchemaVersion() const { return oldVersion_; }

    // Calls fn once for each stored row of T with the old row and the object as the new schema
    // reads it; changes to the object are written back.
    template <class T>
    void enumerateObjects(const std::function<void(const MigrationObject& old, T& now)>& fn) {
        enumerate(T::schema(), [&](const MigrationObject& old, Object& now) { fn(old, static_cast<T&>(now)); });
    }
    // Deletes the row of the object being enumerated.
    void deleteObject(const Object& now);
    // Moves the stored values of a property to its new name (call before enumerating the type).
    void renameProperty(const std::string& className, const std::string& oldName, const std::string& newName);
    // Deletes every row of a record type (also of a type that the code no longer declares).
    void deleteData(const std::string& className);

private:
    friend class ObjectStore;
    Migration(ObjectStore& store, uint64_t oldVersion) : store_(store), oldVersion_(oldVersion) {}
    void enumerate(const Schema& schema, const std::function<void(const MigrationObject&, Object&)>& fn);

    ObjectStore& store_;
    uint64_t oldVersion_;
    std::vector<const Object*> current_;
    std::vector<int64_t> currentRows_;
    std::vector<int64_t> toDelete_;
};

}  // namespace phone
