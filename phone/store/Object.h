#pragma once
// The base of every stored record.
//
// A record is a class with public members that derives from phone::Object, names itself with
// PHONE_RECORD and declares its schema (Schema.h). Create records with std::make_shared; a record
// is "unmanaged" until it is added to an ObjectStore, then "managed": the store keeps one object per
// row (two fetches give the same shared_ptr) and persists changes to its members at the end of each
// write transaction. A managed record that is deleted, or whose store is closed, is invalidated.
// Copying a record gives an unmanaged copy of its values.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "phone/store/StoreValue.h"

namespace phone {

// The tag of the constructor a store builds loaded objects with, when a record declares one
// (`explicit T(phone::RowLoad)`): for records whose default constructor does costly work (a new
// id, today's date) for members that every loaded row overwrites. Such a constructor must give
// every member that is not a stored column the value the default constructor gives it.
struct RowLoad {};

class ObjectStore;
class Schema;
class Object;

namespace detail {
// The row ids of each list of an object as last written or read. Most records have no list:
// those keep one null pointer, not an empty vector, in every object.
class ListSnapshot {
public:
    using Rows = std::vector<int64_t>;
    ListSnapshot() = default;
    ListSnapshot(const ListSnapshot& o) : lists_(o.lists_ ? std::make_unique<std::vector<Rows>>(*o.lists_) : nullptr) {}
    ListSnapshot& operator=(const ListSnapshot& o) {
        if (this != &o) lists_ = o.lists_ ? std::make_unique<std::vector<Rows>>(*o.lists_) : nullptr;
        return *this;
    }
    void assign(size_t n, const Rows& rows) {
        if (n == 0) lists_.reset();
        else if (lists_) lists_->assign(n, rows);
        else lists_ = std::make_unique<std::vector<Rows>>(n, rows);
    }
    size_t size() const { return lists_ ? lists_->size() : 0; }
    bool empty() const { return size() == 0; }
    void clear() { lists_.reset(); }
    Rows& operator[](size_t i) { return (*lists_)[i]; }
    const Rows& operator[](size_t i) const { return (*lists_)[i]; }

private:
    std::unique_ptr<std::vector<Rows>> lists_;
};

// What a store keeps on each object it manages; small, as a scan keeps one per match.
struct ObjectState {
    ObjectStore* store = nullptr;
    int64_t rowId = 0;
    // What the object is compared with to find changes: a 128-bit hash of the column values last
    // written to (or read from) the row (hasFingerprint false: not known, the object is written),
    // and the row ids of each list.
    uint64_t fingerprint[2] = {0, 0};
    ListSnapshot listSnapshot;
    bool invalidated = false;
    bool hasFingerprint = false;
};
struct ObjectAccess {
    static ObjectState& state(Object& o);
    static const ObjectState& state(const Object& o);
};
}  // namespace detail

class Object {
public:
    virtual ~Object() = default;

    // The declaration of the object's most-derived record type (provided by PHONE_RECORD).
    virtual const Schema& objectSchema() const = 0;

    // True once the object was deleted from its store, or its store was closed.
    bool isInvalidated() const { return state_.invalidated; }
    // True while the object belongs to a store and is valid.
    bool isManaged() const { return state_.store != nullptr; }
    // The store the object belongs to, or nullptr.
    ObjectStore* store() const { return state_.store; }

protected:
    Object() = default;
    Object(const Object&) {}
    Object& operator=(const Object&) { return *this; }

private:
    friend struct detail::ObjectAccess;
    detail::ObjectState state_;
};

namespace detail {
inline ObjectState& ObjectAccess::state(Object& o) { return o.state_; }
inline const ObjectState& ObjectAccess::state(const Object& o) { return o.state_; }
}  // namespace detail

}  // namespace phone

// Inside a record class: ties the object to its declaration. Leaves the class in public access.
#define PHONE_RECORD(Type)                                                              \
public:                                                                                 \
    const ::phone::Schema& objectSchema() const override { return Type::schema(); }
