#pragma once
// Persistent typed settings, kept as one JSON file (written atomically) in the app's
// Library/Preferences folder. Thread-safe.
//
// Getters read the stored value, else the registered default, else a zero value (false, 0, 0.0)
// or none. Numbers and texts convert as they would in a settings store: "1"/"YES"/"true" are
// true, "12" is 12, a number read as text is its decimal form.
#include "phone/foundation/Date.h"
#include "phone/foundation/Json.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace phone {

class UserDefaults {
public:
    using Data = std::vector<std::uint8_t>;

    // The shared store (file "UserDefaults.json" in AppFolders::preferences()).
    static UserDefaults& standard();
    // Re-points standard() at "UserDefaults.json" in `folder` (AppFolders::preferences() when
    // empty) and loads it, forgetting registered defaults (tests).
    static void resetStandard(const std::string& folder = std::string());

    // A store kept in `filePath`; loads it when it exists. A damaged file is set aside as
    // "<file>.corrupt" and the store starts empty (reported through the Logger).
    explicit UserDefaults(std::string filePath);
    ~UserDefaults();

    // Adds fallback values (a JSON object) used while a key has no stored value; not persisted.
    void registerDefaults(const Json& defaults);

    // The stored or registered value as JSON (dates as {"$date": seconds}, data as
    // {"$data": base64}); null when the key has none: the presence test.
    Json objectForKey(const std::string& key) const;
    bool boolForKey(const std::string& key) const;
    std::int64_t integerForKey(const std::string& key) const;
    double doubleForKey(const std::string& key) const;
    std::optional<std::string> stringForKey(const std::string& key) const;
    std::optional<Date> dateForKey(const std::string& key) const;
    std::optional<Data> dataForKey(const std::string& key) const;

    // Each setter stores the value and writes the file; a failed write is logged at error level
    // and retried by the next write or synchronize().
    void setObject(const std::string& key, const Json& value);  // null removes the key
    void setBool(const std::string& key, bool value);
    void setInteger(const std::string& key, std::int64_t value);
    void setDouble(const std::string& key, double value);
    void setString(const std::string& key, const std::string& value);
    void setDate(const std::string& key, Date value);
    void setData(const std::string& key, const Data& value);
    void removeObjectForKey(const std::string& key);

    // Writes unsaved changes and flushes the file to the disk. Answers false when the file cannot
    // be written (a full disk, a read-only folder): the failure is logged at error level, the
    // values stay in memory, and the next write or synchronize() tries again. Never throws, as
    // the platform's call, so that callers that only mean "save now" need no handler.
    bool synchronize();
    const std::string& filePath() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace phone
