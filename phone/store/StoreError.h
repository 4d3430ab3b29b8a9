#pragma once
// Error codes of phone/store. Every synchronous failure throws phone::Exception with the domain
// "phone.store" and one of these codes; the message names the file, record type or property.
#include <string>

#include "phone/foundation/Error.h"

namespace phone {

inline constexpr const char* kStoreErrorDomain = "phone.store";

enum class StoreError : int {
    OpenFailed = 1,          // the file cannot be opened or created (missing folder, no access)
    Corrupt = 2,             // the file is not a database, or its pages are damaged
    Locked = 3,              // another connection holds the lock
    NotInWriteTransaction = 4,
    AlreadyInWriteTransaction = 5,
    DuplicatePrimaryKey = 6,
    InvalidatedObject = 7,   // the object was deleted, or its store was closed
    WrongStore = 8,          // the object belongs to another store
    InvalidQuery = 9,        // syntax, unknown property, type mismatch
    SchemaMismatch = 10,     // a schema change without a version bump
    InvalidSchema = 11,      // a record declaration is wrong
    SQLiteFailure = 12,      // any other SQLite error
    ModifiedOutsideWrite = 13,
    UnknownType = 14,        // record type not listed in the store's configuration
    FileNotFound = 15,
    MigrationFailed = 16,
    NotManaged = 17,         // the operation needs an object that is in the store
    OutOfRange = 18,         // an index past the end of a result list
    NewerVersion = 19,       // the file has a newer schema version than the code (it is left as it is)
};

[[noreturn]] inline void throwStoreError(StoreError code, const std::string& message) {
    throw Exception(kStoreErrorDomain, static_cast<int64_t>(code), message);
}

}  // namespace phone
