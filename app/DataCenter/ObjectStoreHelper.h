#pragma once
// Two small helpers on the object database's classes.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "phone/store/ObjectStore.h"
#include "phone/store/Results.h"

class ObjectStoreHelper {
public:
    // The first record of type T in `database` that matches the predicate (bound arguments), or
    // nullptr; nullptr too without a database.
    template <class T, class... A>
    static std::shared_ptr<T> objectInDatabase(const std::shared_ptr<phone::ObjectStore>& database,
                                               const std::string& where, A&&... args) {
        if (!database) return nullptr;
        return database->objects<T>().where(where, std::forward<A>(args)...).first();
    }

    // The results in their order; nothing (not an empty list) when there are none.
    template <class T>
    static std::optional<std::vector<std::shared_ptr<T>>> toArray(const phone::Results<T>& results) {
        auto list = results.toVector();
        if (list.empty()) return std::nullopt;
        return list;
    }
};
