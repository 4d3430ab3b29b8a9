#pragma once
// Protected storage for credentials: JSON records by id, kept in one file readable by its owner
// only (0600) inside a folder only its owner can enter (0700). Main thread only.
//
// A folder or file with looser permissions is tightened before use; one that cannot be (another
// owner, a symbolic link, not a folder) is refused with phone::Exception. Record contents never
// appear in errors or logs. A damaged file is set aside as "<file>.corrupt" and the storage
// starts empty.
#include "phone/foundation/Json.h"

#include <optional>
#include <string>

namespace phone {

class ProtectedStorage {
public:
    // The app's storage: "Library/Protected" under AppFolders::dataRoot() at the time of each call.
    static ProtectedStorage& standard();
    // A storage in `folder` (created when missing).
    explicit ProtectedStorage(std::string folder);

    // Stores `record` under `id`, replacing any record there as a whole (atomic on disk).
    // Throws phone::Exception when it cannot.
    void save(const std::string& id, const Json& record);
    // The record stored under `id`; none when there is none. Throws phone::Exception when the
    // storage is refused.
    std::optional<Json> read(const std::string& id) const;
    // Deletes the record under `id`; nothing when there is none. Throws phone::Exception when
    // the storage cannot be written.
    void remove(const std::string& id);

    std::string folder() const;
    std::string filePath() const;

private:
    Json load() const;
    void store(const Json& all) const;
    std::string folder_;  // empty: follow the data root
};

}  // namespace phone
